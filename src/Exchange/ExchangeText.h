// What the exchange formats share: Windows-1252 bytes of the store as UTF-8
// text of the files and back (through the project's one conversion table),
// the language codes written into the files, and the rows one export lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XTexts;

// UTF-8 text as store bytes. False, with *why set, when the text is not valid
// UTF-8 or holds a character Windows-1252 has no place for.
bool Utf8ToCp1252(const std::string& utf8, std::string& out, std::string* why);

// The first character below 0x20 other than tab, line feed and carriage
// return in text, or 0: XML cannot hold one, and a project file would not
// keep it.
char ControlCharacter(const std::string& text);
// Why the store cannot keep text (Windows-1252 bytes as they are to be
// stored) so that it reads back as it is: a control character, or a
// backslash sequence the files' escaping reads back as a line break. ""
// when it can.
std::string StoreKeepProblem(const std::string& text);

// text with its ASCII letters in lower case.
std::string AsciiLower(std::string text);

// The language whose File value, Name or Prefix is name (ASCII letters
// compared without case); -1 when none is.
int FindLanguage(const std::string& name);
// The code written into the files for a language: the two-letter code of its
// Prefix when the Prefix is a known three-letter code, else the Prefix, else
// the File value.
std::string LanguageCode(int lang);
// Whether a code declared by a file (fr, fr-FR, fr_FR, fre) names lang.
bool DeclaresLanguage(const std::string& declared, int lang);

// One text as the exports list it; every text is UTF-8.
struct ExchangeRow {
    std::string id;
    std::string group;  // the group's name; "" for a text whose group index names no group
    bool inGroup = true;
    int groupIndex = -1;
    uint32_t min = 0;
    uint32_t max = 0;
    std::string source;
    std::string translation;
};

struct ExchangeDocument {
    std::string project;         // the project file's name without folder and extension
    std::string language;        // LanguageCode of the translated language
    std::string languageName;    // its Name, UTF-8
    std::string sourceLanguage;  // LanguageCode of the source language
    std::vector<ExchangeRow> rows;
};

// The texts of the store grouped as the headers list them (group by group,
// then the texts whose group index names no group), with translation lang
// and source text from language source.
ExchangeDocument BuildExchangeDocument(const XTexts& store, int lang, int source,
                                       const std::string& project);

// Why document cannot be written for translation, or "": identifiers that
// occur more than once (the import could not tell their texts apart, and
// gettext refuses such a file), or texts with control characters (which
// XML cannot hold and the import would refuse).
std::string ExportProblem(const ExchangeDocument& document);

// "group Menu", then ", min N" and ", max N" for the limits that are set.
std::string GroupComment(const ExchangeRow& row);
