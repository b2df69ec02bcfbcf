// The tool's commands; each returns the process's exit status (CliExit).
#pragma once

#include <string>

int CommandNew(const std::string& projectPath);
int CommandResave(const std::string& projectPath);
int CommandExport(const std::string& projectPath, const std::string& folder);
int CommandCheck(const std::string& projectPath);
int CommandStats(const std::string& projectPath);
