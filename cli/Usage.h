// The tool's usage texts, all written to stderr.
#pragma once

#include <string>

struct CommandInfo {
    const char* name;
    const char* arguments;  // as shown in the usage line
    int argumentCount;
    const char* description;
    // The options the command takes, space-separated; one that takes a value
    // is written with it: "--source=LANG --dry-run".
    const char* options = "";
};

// Whether command takes the option; *takesValue tells whether it needs a value.
bool HasOption(const CommandInfo& command, const std::string& name, bool* takesValue);

// The command of that name, or null.
const CommandInfo* FindCommand(const std::string& name);
void PrintUsage();
void PrintCommandUsage(const CommandInfo& command);
