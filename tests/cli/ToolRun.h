// Running the command-line tool as a program, and snapshots of the folders it
// works in, for the tool's tests.
#pragma once

#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "tests/src/XTexts/StoreFixture.h"

struct ToolRun {
    int exit;  // -1 when the tool did not exit by itself (a signal)
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the tool in folder with the given arguments; shellPrefix (such as
// "ulimit -f 1; timeout 20") goes before the tool in the same shell.
inline ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args,
                       const std::string& shellPrefix = "") {
    TempDir capture;
    std::string command =
        "cd " + Quoted(folder) + " && " + shellPrefix + " " + Quoted(SCRIVANE_CLI_PATH);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " >" + Quoted(capture / "out") + " 2>" + Quoted(capture / "err");
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(capture / "out"),
            ReadBytes(capture / "err")};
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
