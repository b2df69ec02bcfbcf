// Running the command-line tool, or any shell command, as a program from a
// test: exit status, stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/src/XTexts/StoreFixture.h"

struct ToolRun {
    int exit;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the shell command line in folder.
inline ToolRun RunShell(const std::string& folder, const std::string& commandLine) {
    TempDir capture;
    std::string command = "cd " + Quoted(folder) + " && " + commandLine + " >" +
                          Quoted(capture / "out") + " 2>" + Quoted(capture / "err") + " </dev/null";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(capture / "out"),
            ReadBytes(capture / "err")};
}

// Runs the tool in folder with the given arguments.
inline ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
    std::string command = Quoted(SCRIVANE_CLI_PATH);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    return RunShell(folder, command);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
