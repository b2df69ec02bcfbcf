// Text for the terminal: the project's Windows-1252 bytes as UTF-8.
#pragma once

#include <string>

std::string ToTerminal(const std::string& text);
