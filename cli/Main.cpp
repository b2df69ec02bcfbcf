#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "PC/Process/LargeHeapPages.h"
#include "cli/Cli.h"

int main(int argc, char** argv) {
    UseLargeHeapPages(argv);
    // A write over the process's file-size limit fails like a full disk does
    // (the old file is kept, the command exits 2) instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // A failure no command foresaw still ends the tool with its unusable-input
    // status and a line, never with an abort (files are written whole or not
    // at all, and unwinding discards a write in progress).
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return RunCli(args);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "scrivane-cli: out of memory; the command stopped\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "scrivane-cli: %s; the command stopped\n", failure.what());
    }
    return 2;
}
