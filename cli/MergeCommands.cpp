#include "cli/MergeCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "cli/PlainTextFiles.h"
#include "cli/ProjectMembership.h"
#include "src/XTexts/FolderFile.h"
#include "src/XTexts/MergeFiles.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/TextDiff.h"

namespace fs = std::filesystem;

namespace {

int Unusable(const std::string& reason) {
    ReportUnusable(reason);
    return CLI_UNUSABLE;
}

// Reads every path into its file; "" or the first reason. A merge's inputs
// must be whole as the editor saves them.
std::string ReadAll(const std::vector<std::string>& paths, std::vector<FolderFile>& files,
                    bool mergeInputs = false) {
    files.assign(paths.size(), FolderFile());
    for (size_t i = 0; i < paths.size(); i++) {
        std::string reason =
            mergeInputs ? ReadMergeInput(paths[i], files[i]) : ReadFolderFile(paths[i], files[i]);
        if (!reason.empty())
            return reason;
    }
    return "";
}

// The merged file into output, or onto stdout when output is "".
std::string WriteResult(const FolderFile& merged, const std::string& output) {
    if (!output.empty())
        return WriteFolderFile(merged, output);
    std::string bytes;
    std::string reason = FolderFileBytes(merged, bytes);
    if (reason.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        reason = "the result could not be written to the standard output";
    return reason;
}

// "FILE (LANGUAGE) ": how conflict lines name the file merged and its
// language (a language file is named after its language's File value).
std::string ConflictPrefix(const std::string& name) {
    fs::path path(name);
    std::string language =
        path.filename() == "Languages.ini" ? "every language" : path.stem().string();
    return name + " (" + language + ") ";
}

// The project file of a file of its text folder, as the version-control
// client names it (Game/French.ini: Game.ini).
std::string ProjectOf(const std::string& name) {
    fs::path folder = fs::path(name).parent_path();
    return folder.empty() || folder.filename().empty() ? "PROJECT.ini" : folder.string() + ".ini";
}

// What a translation kept against a deletion needs: the client takes the
// other files from the deleting side, so the text may be gone from
// Languages.ini, and the next save would drop the kept line.
std::string KeptNote(const std::string& name) {
    return "; if Languages.ini no longer lists the text, restore it with \"scrivane-cli "
           "restore-kept " +
           ProjectOf(name) +
           "\" (or \"Restore as Texts\" when the editor opens the project) before a save "
           "removes the line";
}

// Merges the three files; conflicts go to stderr, each named after the
// file's name in the project. The process's exit status.
int Merge(const std::vector<FolderFile>& files, const std::string& output,
          const std::string& name) {
    MergeOutcome outcome;
    std::string reason = MergeFolderFiles(files[0], files[1], files[2], outcome);
    if (reason.empty())
        reason = WriteResult(outcome.merged, output);
    if (!reason.empty())
        return Unusable(reason);
    for (size_t kept : outcome.keptAgainstDeletion)
        outcome.conflicts[kept] += KeptNote(name);
    for (const std::string& conflict : outcome.conflicts)
        std::fprintf(stderr, "%s\n", ToTerminal(ConflictPrefix(name) + conflict).c_str());
    if (outcome.conflicts.empty())
        return CLI_OK;
    std::fprintf(stderr,
                 "scrivane-cli: %zu conflict%s in %s; each line says which side the result "
                 "keeps\n",
                 outcome.conflicts.size(), outcome.conflicts.size() == 1 ? "" : "s",
                 ToTerminal(name).c_str());
    return CLI_PROBLEMS;
}

// Hands the call over to the system's diff3; returns only when it cannot.
int RunSystemDiff3(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = "diff3";
    argv.push_back(program.data());
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execvp("diff3", argv.data());
    return Unusable("diff3 could not be started");
}

// name: the file's name in the project, which tells a plain text file.
std::string Diff(const std::string& oldPath, const std::string& newPath,
                 std::vector<std::string>& lines, const std::string& name) {
    if (IsPlainTextFile(name))
        return DiffPlainText(oldPath, newPath, lines);
    std::vector<FolderFile> files;
    std::string reason = ReadAll({oldPath, newPath}, files);
    return reason.empty() ? DiffFolderFiles(files[0], files[1], lines) : reason;
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::printf("%s\n", ToTerminal(line).c_str());
}

// The names of the .ini files in folder.
std::set<std::string> IniFiles(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator item(fs::path(folder), error), end; !error && item != end;
         item.increment(error)) {
        if (item->path().extension() == ".ini")
            names.insert(item->path().filename().string());
    }
    return names;
}

// Every .ini file of either folder, Languages.ini first; a file only one
// folder holds is compared with an empty one. The name of each file that
// changed, then its changes.
int DiffTextFolders(const std::string& oldFolder, const std::string& newFolder) {
    std::set<std::string> names = IniFiles(oldFolder), newNames = IniFiles(newFolder);
    names.insert(newNames.begin(), newNames.end());
    std::vector<std::string> order(names.begin(), names.end());
    std::stable_partition(order.begin(), order.end(),
                          [](const std::string& name) { return name == "Languages.ini"; });
    bool changed = false;
    for (const std::string& name : order) {
        std::string before = WithSlash(oldFolder) + name, after = WithSlash(newFolder) + name;
        std::error_code error;
        std::vector<std::string> lines;
        std::string reason = Diff(fs::exists(before, error) ? before : "/dev/null",
                                  fs::exists(after, error) ? after : "/dev/null", lines, name);
        if (!reason.empty())
            return Unusable(reason);
        if (!lines.empty())
            std::printf("%s\n", ToTerminal(name).c_str());
        PrintLines(lines);
        changed = changed || !lines.empty();
    }
    return changed ? CLI_PROBLEMS : CLI_OK;
}

}  // namespace

int CommandMergeFile(const std::string& base, const std::string& ours, const std::string& theirs,
                     const std::string& output, const std::string& name) {
    std::string named = name.empty() ? ours : name;
    if (IsPlainTextFile(named))
        return MergePlainText(base, ours, theirs, output, named);
    std::vector<FolderFile> files;
    std::string reason = ReadAll({base, ours, theirs}, files, true);
    if (!reason.empty())
        return Unusable(reason);
    return Merge(files, output, named);
}

int CommandDiff(const std::string& oldPath, const std::string& newPath) {
    std::error_code error;
    bool oldFolder = fs::is_directory(fs::path(oldPath), error);
    if (oldFolder != fs::is_directory(fs::path(newPath), error))
        return Unusable("diff: OLD and NEW must both be files or both be text folders");
    if (oldFolder)
        return DiffTextFolders(oldPath, newPath);
    std::vector<std::string> lines;
    std::string reason =
        Diff(oldPath, newPath, lines, IsPlainTextFile(oldPath) ? oldPath : newPath);
    if (!reason.empty())
        return Unusable(reason);
    PrintLines(lines);
    return lines.empty() ? CLI_OK : CLI_PROBLEMS;
}

int CommandGitDiff(const std::vector<std::string>& operands) {
    std::vector<std::string> lines;
    std::string reason = Diff(operands[1], operands[4], lines, operands[0]);
    if (!reason.empty())
        return Unusable(reason);
    std::printf("%s\n", ToTerminal(operands[0]).c_str());
    PrintLines(lines);
    return CLI_OK;
}

bool TakeOutputOption(std::vector<std::string>& operands, std::string& output) {
    for (size_t i = 0; i < operands.size(); i++) {
        if (operands[i] != "-o")
            continue;
        if (i + 1 >= operands.size() || operands[i + 1].empty())
            return false;
        output = operands[i + 1];
        operands.erase(operands.begin() + (long)i, operands.begin() + (long)i + 2);
        return true;
    }
    return true;
}

bool IsDiff3Call(const std::vector<std::string>& args) {
    bool option = !args.empty() && args[0].size() > 1 && args[0][0] == '-' && args[0] != "-h";
    return option && (std::find(args.begin(), args.end(), "-m") != args.end() ||
                      std::find(args.begin(), args.end(), "--merge") != args.end());
}

int RunDiff3(const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    bool merged = false;
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "-L")
            i++;  // a label, for the conflict markers this merge never writes
        else if (args[i] == "-m" || args[i] == "--merge")
            merged = true;
        else if (args[i].empty() || args[i][0] != '-')
            operands.push_back(args[i]);
    }
    // Only a project's own files are merged by meaning; any other file, even
    // one that looks like them, keeps diff3's line merge.
    std::string working = merged && operands.size() == 3 ? WorkingProjectFile(operands[0]) : "";
    if (working.empty())
        return RunSystemDiff3(args);
    std::vector<FolderFile> files;
    std::string reason = ReadAll({operands[1], operands[0], operands[2]}, files, true);
    if (!reason.empty())
        return Unusable(reason);
    std::error_code error;
    std::string name = fs::proximate(fs::path(working), error).string();
    return Merge(files, "", error ? working : name);
}
