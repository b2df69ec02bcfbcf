/*
 * Groups a store's texts by identical reference text and reports those whose translations disagree
 * within a group. Build makes the groups once; the lookups then find an entry's group by the
 * entry's address, so Build must run first, and again once entries are replaced or reference texts
 * change. CheckConsistency builds its own index on language 0 and turns the groups into a list of
 * problems.
 */
#include "src/XTexts/Consistency.h"

#include <cstring>
#include <string_view>

#include "src/XTexts/LanguageList.h"

// m_setDiffers may keep old answers here: with m_cachedLanguage at -1, IsInconsistent refills it
// before reading it for a real language.
void SameReferenceIndex::Clear() {
    m_reference = -1;
    m_cachedLanguage = -1;
    m_sets.clear();
    m_setOf.clear();
}

void SameReferenceIndex::Build(const XTexts& store, int reference) {
    Clear();
    m_reference = reference;
    if (reference < 0)
        return;
    // Each distinct reference text is hashed once; the views point into the
    // store's own strings, which stay put while the index is built.
    std::unordered_map<std::string_view, size_t> firstSet;
    std::vector<std::vector<const TextEntry*>> sets;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        const char* text = node->data.Text(reference);
        if (text[0] == 0)
            continue;
        // sets.size() is the number a new set is about to get; a repeated text keeps its earlier
        // one. "Start", "Stop", "Start" land in sets 0, 1, 0.
        auto found = firstSet.emplace(std::string_view(text), sets.size());
        if (found.second)
            sets.emplace_back();
        sets[found.first->second].push_back(&node->data);
    }
    for (std::vector<const TextEntry*>& set : sets) {
        if (set.size() < 2)
            continue;
        // The set's final number is m_sets.size() before the push below. Dropping single texts
        // renumbers the rest: sets of 1, 3 and 2 texts leave the last two as 0 and 1.
        for (const TextEntry* entry : set)
            m_setOf.emplace(entry, m_sets.size());
        m_sets.push_back(std::move(set));
    }
}

// The result points into m_sets, so it is valid only until the next Build or Clear. A copy of an
// entry has another address and finds nothing.
const std::vector<const TextEntry*>* SameReferenceIndex::Twins(const TextEntry& entry) const {
    auto found = m_setOf.find(&entry);
    return found == m_setOf.end() ? nullptr : &m_sets[found->second];
}

std::vector<const TextEntry*> SameReferenceIndex::Differing(const TextEntry& entry,
                                                            int language) const {
    std::vector<const TextEntry*> differing;
    const std::vector<const TextEntry*>* twins = Twins(entry);
    const char* own = entry.Text(language);
    if (twins == nullptr || own[0] == 0 || language == m_reference)
        return differing;
    for (const TextEntry* twin : *twins) {
        const char* other = twin->Text(language);
        if (twin != &entry && other[0] != 0 && std::strcmp(other, own) != 0)
            differing.push_back(twin);
    }
    return differing;
}

namespace {

// Do two of the set's texts hold different non-empty translations in
// language? Then every translated one of them differs from another.
bool SetDiffers(const std::vector<const TextEntry*>& set, int language) {
    // Comparing with the first translated text is enough: if all equal it, they all equal each
    // other.
    const char* first = nullptr;
    for (const TextEntry* twin : set) {
        const char* text = twin->Text(language);
        if (text[0] == 0)
            continue;
        if (first == nullptr)
            first = text;
        else if (std::strcmp(first, text) != 0)
            return true;
    }
    return false;
}

}  // namespace

bool SameReferenceIndex::IsInconsistent(const TextEntry& entry, int language) const {
    auto found = m_setOf.find(&entry);
    if (found == m_setOf.end() || entry.Text(language)[0] == 0 || language == m_reference)
        return false;
    // Answers are held for one language at a time, so asking language by language is cheap, while
    // alternating languages walks the sets again.
    if (language != m_cachedLanguage) {
        m_cachedLanguage = language;
        m_setDiffers.assign(m_sets.size(), -1);
    }
    // A reference, so the answer worked out below is stored for the set's other texts.
    signed char& differs = m_setDiffers[found->second];
    if (differs < 0)
        differs = SetDiffers(m_sets[found->second], language) ? 1 : 0;
    return differs == 1;
}

std::vector<StoreProblem> CheckConsistency(const XTexts& store) {
    std::vector<StoreProblem> problems;
    if (GetLanguageCount() < 2)
        return problems;
    SameReferenceIndex index;
    index.Build(store, 0);
    std::unordered_map<const TextEntry*, int> numberOf;
    int number = 0;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next, number++)
        numberOf.emplace(&node->data, number);
    std::string sameAs = std::string("same ") + GetLanguageFile(0) + " as ";
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        const std::vector<const TextEntry*>* twins = index.Twins(node->data);
        // Each set of twins is looked at once, from its first text, in a
        // walk over the set per language: a thousand texts saying "OK" cost
        // a thousand steps, not a million.
        if (twins == nullptr || twins->front() != &node->data)
            continue;
        for (int lang = 1; lang < GetLanguageCount(); lang++) {
            // The first translated twin, and the first translated otherwise.
            const TextEntry* first = nullptr;
            const TextEntry* other = nullptr;
            for (const TextEntry* twin : *twins) {
                const char* text = twin->Text(lang);
                if (text[0] == 0)
                    continue;
                if (first == nullptr)
                    first = twin;
                else if (other == nullptr && std::strcmp(text, first->Text(lang)) != 0)
                    other = twin;
            }
            if (other == nullptr)
                continue;
            for (const TextEntry* twin : *twins) {
                const char* text = twin->Text(lang);
                if (text[0] == 0)
                    continue;
                // Each text names the first one that differs from it. With translations A, B, C,
                // A, the texts name the second, first, first and second.
                const TextEntry* named = std::strcmp(text, first->Text(lang)) == 0 ? other : first;
                problems.push_back({numberOf[twin], lang, twin->id.c_str(),
                                    sameAs + named->id.c_str() + ", translated differently"});
            }
        }
    }
    // Ordered by each set's first text, then language, then store order, so entry numbers need not
    // rise.
    return problems;
}
