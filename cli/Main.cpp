#include <csignal>
#include <string>
#include <vector>

#include "PC/Process/LargeHeapPages.h"
#include "cli/Cli.h"

int main(int argc, char** argv) {
    UseLargeHeapPages(argv);
    // A write over the process's file-size limit fails like a full disk does
    // (the old file is kept, the command exits 2) instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCli(args);
}
