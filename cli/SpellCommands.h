// The tool's spell checking: every translation checked with its language's
// dictionary and the project's word list.
#pragma once

#include <string>

int CommandCheckSpelling(const std::string& projectPath);
