// Reading ahead the translations a walk over many texts reads next. A text's
// translation lies three blocks away from the list that holds the text (the
// entry, its array of translations, the translation's characters), each a
// miss of the processor's caches for a store of 100,000 texts; asked for a
// few texts ahead, they arrive while the texts before are written out.
#pragma once

#include <cstddef>
#include <vector>

#include "Common/Core/Prefetch.h"
#include "src/XTexts/XTexts.h"

namespace text_prefetch {

// Called with each position i of a walk over texts, before text i is read:
// asks for the entry 12 texts ahead, the translation's string 8 ahead and
// the characters (and the identifier's) 4 ahead, each one from what the
// step before brought in.
inline void Ahead(const std::vector<const TextEntry*>& texts, size_t i, int lang) {
    const size_t count = texts.size();
    if (i + 12 < count)
        PrefetchForRead(texts[i + 12]);
    if (i + 8 < count && (size_t)lang < texts[i + 8]->texts.size())
        PrefetchForRead(&texts[i + 8]->texts[(size_t)lang]);
    if (i + 4 < count) {
        const TextEntry* entry = texts[i + 4];
        PrefetchForRead(entry->id.c_str());
        PrefetchForRead(entry->Text(lang));
    }
}

// The same for a walk that reads only the identifiers: the entry 8 texts
// ahead, the identifier's characters 4 ahead.
inline void IdAhead(const std::vector<const TextEntry*>& texts, size_t i) {
    const size_t count = texts.size();
    if (i + 8 < count)
        PrefetchForRead(texts[i + 8]);
    if (i + 4 < count)
        PrefetchForRead(texts[i + 4]->id.c_str());
}

}  // namespace text_prefetch
