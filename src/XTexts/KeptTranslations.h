// Translations kept for texts that Languages.ini no longer lists. When one
// side of a merge deletes a text and the other edits its translation, the
// merge tool keeps the edit in that language file, but the version-control
// client takes Languages.ini and the other files from the deleting side. The
// store then reads the edit as a stray key, which the next save would drop;
// restoring makes it a text again, beside the text it stood beside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XTexts;

struct RestoredText {
    std::string id;
    int32_t group = 0;           // its groupID
    std::vector<int> languages;  // the languages whose file held a translation
};

// A stray key that stays stray: the save removes its line.
struct UnrestoredKey {
    std::string path;
    uint32_t line = 0;
    std::string id;
    std::string why;
};

struct RestoreReport {
    std::vector<RestoredText> restored;  // in the order they were restored
    std::vector<UnrestoredKey> unrestored;
};

// How many stray keys of the store's language files name no text (what
// XTexts::RestoreKeptTranslations tries to restore).
size_t CountStrayKeys(const XTexts& store);

// What a restore did, one line each, in the store's bytes:
// `ID: restored in group "G" (translated in French)`, then
// `FILE:LINE: "ID" not restored: why`.
std::vector<std::string> RestoreLines(const XTexts& store, const RestoreReport& report);
