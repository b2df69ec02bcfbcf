#include "cli/Cli.h"

#include <cstdio>

#include "cli/Commands.h"
#include "cli/MergeCommands.h"
#include "cli/Usage.h"

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// An argument that looks like an option but is none of ours; a file of such a
// name is reached as ./-name.
bool IsUnknownOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && !IsHelp(arg);
}

int RunCommand(const CommandInfo& command, const std::vector<std::string>& operands,
               const std::string& output) {
    std::string name = command.name;
    if (name == "merge-file")
        return CommandMergeFile(operands[0], operands[1], operands[2], output);
    if (name == "diff")
        return CommandDiff(operands[0], operands[1]);
    if (name == "new")
        return CommandNew(operands[0]);
    if (name == "resave")
        return CommandResave(operands[0]);
    if (name == "export")
        return CommandExport(operands[0], operands[1]);
    if (name == "check")
        return CommandCheck(operands[0]);
    return CommandStats(operands[0]);
}

}  // namespace

void ReportUnusable(const std::string& reason) {
    std::fprintf(stderr, "scrivane-cli: %s\n", reason.c_str());
}

int RunCli(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintUsage();
        return CLI_UNUSABLE;
    }
    if (IsDiff3Call(args))
        return RunDiff3(args);
    if (IsHelp(args[0])) {
        PrintUsage();
        return CLI_OK;
    }
    const CommandInfo* command = FindCommand(args[0]);
    if (command == nullptr) {
        ReportUnusable("unknown command '" + args[0] + "'");
        PrintUsage();
        return CLI_UNUSABLE;
    }
    std::vector<std::string> operands(args.begin() + 1, args.end());
    std::string output;
    if (std::string(command->name) == "merge-file" && !TakeOutputOption(operands, output)) {
        ReportUnusable("merge-file: -o expects a file name");
        PrintCommandUsage(*command);
        return CLI_UNUSABLE;
    }
    for (const std::string& operand : operands) {
        if (IsHelp(operand)) {
            PrintCommandUsage(*command);
            return CLI_OK;
        }
        if (IsUnknownOption(operand)) {
            ReportUnusable(std::string(command->name) + ": unknown option '" + operand + "'");
            PrintCommandUsage(*command);
            return CLI_UNUSABLE;
        }
    }
    if (std::string(command->name) == "diff" && operands.size() == 7)
        return CommandGitDiff(operands);
    if ((int)operands.size() != command->argumentCount) {
        ReportUnusable(std::string(command->name) + ": expects " + command->arguments);
        PrintCommandUsage(*command);
        return CLI_UNUSABLE;
    }
    return RunCommand(*command, operands, output);
}
