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
    int exit;  // -1 when the program did not exit by itself (a signal)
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

// Runs program in folder with the given arguments; shellPrefix (such as
// "ulimit -f 1;" or "timeout 20") goes before the program in the same shell.
inline ToolRun RunProgram(const std::string& folder, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::string& shellPrefix = "") {
    std::string command = shellPrefix + " " + Quoted(program);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    return RunShell(folder, command);
}

// Runs the tool in folder with the given arguments (and shell prefix).
inline ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args,
                       const std::string& shellPrefix = "") {
    return RunProgram(folder, SCRIVANE_CLI_PATH, args, shellPrefix);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every entry below folder: a regular file with its bytes, permission bits
// and modification time ("bytes@mode@time"), a folder as "<dir>", a link as
// where it points, anything else (a FIFO, a device) as "<special>" without
// opening it. Links to folders are not followed.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string key = item.path().string();
        fs::file_status status = item.symlink_status();
        if (fs::is_symlink(status)) {
            files[key] = "<link to " + fs::read_symlink(item.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            files[key] = "<dir>";
        } else if (fs::is_regular_file(status)) {
            auto time = fs::last_write_time(item.path()).time_since_epoch().count();
            files[key] = ReadBytes(key) + "@" + std::to_string((int)status.permissions()) + "@" +
                         std::to_string(time);
        } else {
            files[key] = "<special>";
        }
    }
    return files;
}

// The bytes of a regular file's Snapshot entry, without its mode and time.
inline std::string SnapshotBytes(const std::string& entry) {
    return entry.substr(0, entry.rfind('@', entry.rfind('@') - 1));
}
