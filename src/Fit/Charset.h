// The characters a language uses, for the builders of bitmap fonts and
// atlases: every character of its translations, line breaks and other
// control characters left out.
#pragma once

#include <string>

class XTexts;

// The characters as Windows-1252 bytes, each once, ascending.
std::string LanguageCharset(const XTexts& store, int lang);

// The characters of now that were not in before (both as LanguageCharset gives them).
std::string AddedChars(const std::string& before, const std::string& now);
