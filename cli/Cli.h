// scrivane-cli: creates, re-saves, exports, checks and counts projects without
// a display, through the same store code as the editor.
#pragma once

#include <map>
#include <string>
#include <vector>

enum CliExit { CLI_OK = 0, CLI_PROBLEMS = 1, CLI_UNUSABLE = 2 };

int RunCli(const std::vector<std::string>& args);

// A command's options by name ("--source"), with their values ("" for a flag).
using CliOptions = std::map<std::string, std::string>;

// The tool's one-line reason for an unusable input, on stderr.
void ReportUnusable(const std::string& reason);
