/*
 * Turns a command line into one call of a command function and hands back that function's result
 * as the exit code. The words pass through fixed stages: a diff3-style call is split off first,
 * then the command is looked up, its options are separated from its operands, the operands are
 * counted, and the command is dispatched by name. A stage that refuses the input reports the
 * reason, prints usage and returns CLI_UNUSABLE, so no command starts on a half-understood line.
 */
#include "cli/Cli.h"

#include <cstdio>

#include "cli/Commands.h"
#include "cli/FitCommands.h"
#include "cli/MergeCommands.h"
#include "cli/SetupMerge.h"
#include "cli/SpellCommands.h"
#include "cli/Usage.h"

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// An argument that looks like an option but is none of ours; a file of such a
// name is reached as ./-name.
bool IsUnknownOption(const std::string& arg) {
    // A lone "-" is too short to count as an option and stays an operand.
    return arg.size() > 1 && arg[0] == '-' && !IsHelp(arg);
}

// Indexes operands without checking, so the caller must have matched their number to the command's
// argumentCount first.
int RunCommand(const CommandInfo& command, const std::vector<std::string>& operands,
               const CliOptions& options, const std::string& output) {
    std::string name = command.name;
    if (name == "merge-file") {
        auto path = options.find("--path");
        return CommandMergeFile(operands[0], operands[1], operands[2], output,
                                path == options.end() ? "" : path->second);
    }
    if (name == "setup-merge") {
        auto folder = options.find("--config-dir");
        return CommandSetupMerge(operands[0], folder == options.end() ? "" : folder->second);
    }
    if (name == "diff")
        return CommandDiff(operands[0], operands[1]);
    // "export-" is 7 characters long, so substr(7) leaves the format: "export-po" gives "po".
    if (name == "export-po" || name == "export-xliff" || name == "export-csv")
        return CommandExportTranslation(operands[0], operands[1], operands[2], name.substr(7),
                                        options);
    if (name == "import")
        return CommandImport(operands[0], operands[1], operands[2], options);
    if (name == "replace")
        return CommandReplace(operands[0], operands[1], operands[2], operands[3], options);
    if (name == "pseudo")
        return CommandPseudo(operands[0], operands[1], options);
    if (name == "new")
        return CommandNew(operands[0]);
    if (name == "restore-kept")
        return CommandRestoreKept(operands[0], options);
    if (name == "resave")
        return CommandResave(operands[0]);
    if (name == "export")
        return CommandExport(operands[0], operands[1]);
    // Tested before the plain check, so --spelling wins when --fit is given too.
    if (name == "check" && options.count("--spelling"))
        return CommandCheckSpelling(operands[0]);
    if (name == "check")
        return options.count("--fit") ? CommandCheckFit(operands[0]) : CommandCheck(operands[0]);
    if (name == "fit")
        return CommandFit(operands[0], operands[1], operands[2]);
    if (name == "charset")
        return CommandCharset(operands[0], operands[1], options);
    // Any name without a branch above ends here, so a new command needs its own branch.
    return CommandStats(operands[0]);
}

// Splits the arguments after the command into operands and the command's
// options ("--name VALUE", "--name=VALUE" or a flag). "" when they are
// usable, else the reason.
std::string SplitArguments(const CommandInfo& command, const std::vector<std::string>& args,
                           std::vector<std::string>& operands, CliOptions& options) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        if (!IsUnknownOption(arg)) {
            operands.push_back(arg);
            continue;
        }
        // Only the first '=' splits: "--path=a=b" gives the name "--path" and the value "a=b".
        // Without one, substr takes the whole word as the name.
        size_t equals = arg.find('=');
        std::string name = arg.substr(0, equals);
        bool takesValue = false;
        if (!HasOption(command, name, &takesValue))
            return "unknown option '" + arg + "'";
        if (!takesValue && equals != std::string::npos)
            return "option '" + name + "' takes no value";
        if (!takesValue) {
            options[name] = "";
        } else if (equals != std::string::npos) {
            options[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value even if it starts with a dash, and the loop then
            // skips it.
            options[name] = args[++i];
        } else {
            return "option '" + name + "' needs a value";
        }
    }
    return "";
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
    // Comes before the help and command lookups, so such a call is never read as a command name.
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
    std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string output;
    // Runs ahead of SplitArguments, which would look -o up among the command's declared options.
    if (std::string(command->name) == "merge-file" && !TakeOutputOption(rest, output)) {
        ReportUnusable("merge-file: -o expects a file name");
        PrintCommandUsage(*command);
        return CLI_UNUSABLE;
    }
    // Help is sought before options and operands are judged, so "diff --help" works with no
    // operands.
    for (const std::string& arg : rest) {
        if (IsHelp(arg)) {
            PrintCommandUsage(*command);
            return CLI_OK;
        }
    }
    std::vector<std::string> operands;
    CliOptions options;
    std::string reason = SplitArguments(*command, rest, operands, options);
    if (!reason.empty()) {
        ReportUnusable(std::string(command->name) + ": " + reason);
        PrintCommandUsage(*command);
        return CLI_UNUSABLE;
    }
    // Git runs an external diff program with seven arguments. This must precede the count test,
    // which accepts just one number of operands per command.
    if (std::string(command->name) == "diff" && operands.size() == 7)
        return CommandGitDiff(operands);
    if ((int)operands.size() != command->argumentCount) {
        ReportUnusable(std::string(command->name) + ": expects " + command->arguments);
        PrintCommandUsage(*command);
        return CLI_UNUSABLE;
    }
    return RunCommand(*command, operands, options, output);
}
