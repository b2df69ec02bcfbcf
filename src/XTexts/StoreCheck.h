// Finds what is wrong with a store's texts: the problems a translator or the
// game's programmers would otherwise meet later (a text out of its group's
// limits, a missing translation, a header that does not compile, a
// translation that the next reload would not give back).
#pragma once

#include <string>
#include <vector>

#include "src/XTexts/XTexts.h"

struct StoreProblem {
    int text;          // the text's number in the store
    int language;      // index in ProjectLanguages, or -1 for every language
    std::string id;    // the text's identifier
    std::string what;  // one line, without line end
};

// Every problem of the store, text by text in store order and, within a
// text, the text's own problems first, then language by language.
std::vector<StoreProblem> CheckStore(const XTexts& store);

// The values of the store's language files as they stand on disk, checked
// for what loading changes silently (the ellipsis byte read as three full
// stops). One problem per value.
std::vector<StoreProblem> CheckLanguageFiles(const XTexts& store);

// Does this translation's line in a C header not compile, or mean something
// else than the text (HeaderProblems)?
bool TranslationBreaksHeader(const char* text);

// Does the text's line in some language's C header not compile, or mean
// something else than the text: its identifier is no C identifier, or a
// translation holds a header problem (HeaderProblems)?
bool BreaksHeader(const TextEntry& entry, int languageCount);

// The number of texts of the store whose header lines break.
int CountHeaderBreakers(const XTexts& store);
