/*
 * Registers this executable as a merge program, either through git config calls or by rewriting
 * Subversion's config file. CommandSetupMerge picks the path; both build their command text from
 * ToolPath and print what was written only after the writing has succeeded. The Git path runs git
 * as a child process and depends on the current folder, while the Subversion path edits the text
 * in memory and swaps in a finished file.
 */
#include "cli/SetupMerge.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/Cli.h"

namespace fs = std::filesystem;

namespace {

int Unusable(const std::string& reason) {
    ReportUnusable(reason);
    return CLI_UNUSABLE;
}

// The tool's own path, so that the configuration works whatever PATH holds.
std::string ToolPath() {
    // Linux keeps a link to the running executable here; when it cannot be read, the bare name is
    // used and has to be found through PATH.
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("scrivane-cli") : self.string();
}

// A word of a command line as Git's shell reads it.
std::string ShellWord(const std::string& word) {
    if (word.find_first_of(" \t'\"\\$`") == std::string::npos)
        return word;
    // A single quote cannot appear inside single quotes, so the string is closed, an escaped quote
    // added and the string reopened: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs git with args (argv form, no shell); true when it exits with 0.
bool RunGit(const std::vector<std::string>& args) {
    // The pointers borrow from program and args, which both outlive the exec; the list must end in
    // a null pointer.
    std::vector<char*> argv;
    std::string program = "git";
    argv.push_back(program.data());
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        execvp("git", argv.data());
        _exit(127);
    }
    int status = 0;
    // child > 0 is tested before waitpid, because with the -1 of a failed fork it would wait for
    // any child. A git that cannot be started exits with 127 and so gives false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

int SetupGit() {
    std::string tool = ShellWord(ToolPath());
    // Git fills in %O, %A and %B with the base, ours and theirs files and %P with the path. The
    // result goes to %A because that is where Git reads it back.
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"merge.scrivane.name", "Scrivane text folder merge"},
        {"merge.scrivane.driver", tool + " merge-file %O %A %B -o %A --path %P"},
        {"diff.scrivane.command", tool + " diff"},
    };
    for (const auto& [name, value] : settings) {
        if (!RunGit({"config", name, value}))
            return Unusable("setup-merge: git config " + name +
                            " failed; run the command inside the working copy");
    }
    for (const auto& [name, value] : settings)
        std::printf("wrote git config %s \"%s\"\n", name.c_str(), value.c_str());
    std::printf(
        "commit a .gitattributes line for each text folder, for example:\n"
        "  Game/*.ini merge=scrivane diff=scrivane -text\n");
    return CLI_OK;
}

// Subversion's config with diff3-cmd set in [helpers]: an existing setting
// is replaced, a missing one goes right after the header, a missing section
// at the end.
std::string WithDiff3Command(const std::string& config, const std::string& setting) {
    std::vector<std::string> lines;
    std::istringstream in(config);
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    // lines.size() stands for no header found; the first [helpers] wins.
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); i++) {
        if (lines[i].rfind("[helpers]", 0) == 0)
            header = i;
    }
    if (header == lines.size()) {
        lines.push_back("[helpers]");
        lines.push_back(setting);
    } else {
        // The search stops at the next section, so a diff3-cmd elsewhere is left alone. With the
        // lines [helpers], editor-cmd = vi, [auth] it stops at [auth], and the setting is inserted
        // at index 1, before editor-cmd.
        size_t at = header + 1;
        while (at < lines.size() && lines[at].rfind("[", 0) != 0 &&
               lines[at].rfind("diff3-cmd", 0) != 0)
            at++;
        if (at < lines.size() && lines[at].rfind("diff3-cmd", 0) == 0)
            lines[at] = setting;
        else
            lines.insert(lines.begin() + (long)header + 1, setting);
    }
    std::string out;
    for (const std::string& text : lines)
        out += text + "\n";
    return out;
}

int SetupSvn(const std::string& configFolder) {
    std::string folder = configFolder;
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == 0)
            return Unusable("setup-merge: HOME is not set; name the folder with --config-dir");
        folder = std::string(home) + "/.subversion";
    }
    std::error_code error;
    fs::create_directories(fs::path(folder), error);
    std::string path = folder + "/config";
    std::string config;
    if (fs::exists(fs::path(path), error)) {
        if (!fs::is_regular_file(fs::path(path), error))
            return Unusable(path + ": is not a regular file");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        config = bytes.str();
    }
    std::string line = "diff3-cmd = " + ToolPath();
    std::string temporary = path + ".scrivane-new";
    {
        // The inner block closes the stream before the rename below, and the flush brings out
        // write errors while the old config is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << WithDiff3Command(config, line);
        if (!out.flush())
            return Unusable(path + ": could not be written");
    }
    fs::rename(fs::path(temporary), fs::path(path), error);
    if (error) {
        fs::remove(fs::path(temporary), error);
        return Unusable(path + ": could not be written");
    }
    std::printf("wrote \"%s\" in the [helpers] section of %s\n", line.c_str(), path.c_str());
    return CLI_OK;
}

}  // namespace

int CommandSetupMerge(const std::string& system, const std::string& configFolder) {
    if (system == "git")
        return SetupGit();
    if (system == "svn")
        return SetupSvn(configFolder);
    return Unusable("setup-merge: expects git or svn, not '" + system + "'");
}
