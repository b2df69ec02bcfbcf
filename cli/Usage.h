// The tool's usage texts, all written to stderr.
#pragma once

#include <string>

struct CommandInfo {
    const char* name;
    const char* arguments;  // as shown in the usage line
    int argumentCount;
    const char* description;
};

// The command of that name, or null.
const CommandInfo* FindCommand(const std::string& name);
void PrintUsage();
void PrintCommandUsage(const CommandInfo& command);
