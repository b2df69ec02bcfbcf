// Consistency of a language's translations: texts whose reference translations
// are the same text should, as a rule, be translated the same way too ("Start"
// on a menu and on a pad prompt). Texts are grouped by their reference text
// once, through a hash of it, so the question costs the size of one group of
// twins, not a walk over the store.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "src/XTexts/StoreCheck.h"
#include "src/XTexts/XTexts.h"

class SameReferenceIndex {
public:
    // Groups the texts of store by their non-empty translation in language
    // reference; only texts that share it with another text are kept. The
    // store's texts must outlive the index, or Build must run again.
    void Build(const XTexts& store, int reference);
    void Clear();
    int Reference() const { return m_reference; }

    // The texts sharing entry's reference text (entry included, in store
    // order), or null when no other text shares it.
    const std::vector<const TextEntry*>* Twins(const TextEntry& entry) const;
    // The twins of entry translated in language, and differently from entry's
    // own non-empty translation, in store order. An empty translation is
    // untranslated, never inconsistent.
    std::vector<const TextEntry*> Differing(const TextEntry& entry, int language) const;
    // Is entry translated in language, and differently from a twin? The
    // answer of each set of twins is kept until ForgetTranslations: asking
    // for every text costs one walk over every set.
    bool IsInconsistent(const TextEntry& entry, int language) const;
    // The translations changed since the last IsInconsistent.
    void ForgetTranslations() { m_cachedLanguage = -1; }

private:
    int m_reference = -1;
    mutable int m_cachedLanguage = -1;
    mutable std::vector<signed char> m_setDiffers;  // per set: -1 unknown, 0, 1
    std::vector<std::vector<const TextEntry*>> m_sets;
    std::unordered_map<const TextEntry*, size_t> m_setOf;
};

// One problem per text and language (other than the first, the reference)
// whose translation differs from that of a text with the same reference
// text: "same English as ID2, translated differently", ID2 being the first
// such text in store order and "English" the first language's File value.
std::vector<StoreProblem> CheckConsistency(const XTexts& store);
