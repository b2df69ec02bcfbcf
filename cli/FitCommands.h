// The tool's fit commands: texts measured in their group's fit box with the
// game's fonts, and the characters a language uses.
#pragma once

#include <string>

#include "cli/Cli.h"

int CommandFit(const std::string& projectPath, const std::string& language, const std::string& id);
int CommandCheckFit(const std::string& projectPath);
int CommandCharset(const std::string& projectPath, const std::string& language,
                   const CliOptions& options);
