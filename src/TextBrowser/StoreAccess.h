// The few reads and writes of the store's records the browser makes, in one
// place, with the guards the browser relies on: a language index outside the
// entry's translations reads as the empty text and is never written.
#pragma once

#include "src/XTexts/XTexts.h"

inline const char* TranslationOf(const TextEntry* entry, int language) {
    if (entry == nullptr || language < 0 || (size_t)language >= entry->texts.size())
        return "";
    return entry->texts[(size_t)language].c_str();
}

inline void SetTranslation(TextEntry* entry, int language, const char* value) {
    if (entry == nullptr || language < 0 || (size_t)language >= entry->texts.size())
        return;
    entry->texts[(size_t)language] = value;
}

// The translation record itself, or null when the entry has none for language.
inline const RString* TranslationRecord(const TextEntry* entry, int language) {
    if (entry == nullptr || language < 0 || (size_t)language >= entry->texts.size())
        return nullptr;
    return &entry->texts[(size_t)language];
}

// Does text (null: the empty text) contain search, ignoring case as the
// library's search does? The empty search text is contained in every text.
inline bool ContainsIgnoringCase(const RString* text, const char* search) {
    if (search == nullptr || search[0] == 0)
        return true;
    return text != nullptr && text->Find(search, 0) >= 0;
}
