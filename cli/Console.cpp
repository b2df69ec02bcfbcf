/*
 * Re-encodes by way of a wxWidgets string; a NUL byte ends the text.
 */
#include "cli/Console.h"

#include "src/Encoding.h"

std::string ToTerminal(const std::string& text) {
    return std::string(Cp1252ToWx(text.c_str()).utf8_str());
}
