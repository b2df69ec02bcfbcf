// Running the command-line tool, or any shell command, as a program from a
// test: exit status, stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <map>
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

// Runs program in folder with the given arguments.
inline ToolRun RunProgram(const std::string& folder, const std::string& program,
                          const std::vector<std::string>& args) {
    std::string command = Quoted(program);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    return RunShell(folder, command);
}

// Runs the tool in folder with the given arguments.
inline ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
    return RunProgram(folder, SCRIVANE_CLI_PATH, args);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every file below folder with its bytes and modification time.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string key = item.path().string();
        if (item.is_directory()) {
            files[key] = "<dir>";
            continue;
        }
        auto time = fs::last_write_time(item.path()).time_since_epoch().count();
        files[key] = ReadBytes(key) + "@" + std::to_string(time);
    }
    return files;
}
