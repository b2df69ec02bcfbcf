// The project as a translation memory: an index over one language's texts
// (the reference translations) that finds, for a text, the others whose
// reference is the same or close to it.
//
// The score of two different texts is 100 * (1 - d / n), rounded down, where
// d is their edit distance in bytes and n the length of the longer: "Press %s
// to skip" against "Press %s to stop" scores 87. Only scores of kMinScore or
// more are found. Byte pairs (bigrams) keep the search fast: two texts within
// distance d share at least n - 1 - 2d of them, so a text sharing too few
// cannot reach the score and is never compared in full.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Common/String/PackedTexts.h"

constexpr int kMinScore = 70;

struct MemoryMatch {
    size_t index;  // of the text in the order the index was built from
    int score;     // 100 for the same reference, else kMinScore..99
};

class MemoryIndex {
public:
    // Indexes texts (their order is kept: ties go to the earlier text).
    // Returns early, leaving an index that finds nothing, when cancel is set.
    explicit MemoryIndex(PackedTexts texts, const std::atomic<bool>* cancel = nullptr);
    // The index of identical texts looks into the index's own texts: a copy
    // or move would leave it looking into another's.
    MemoryIndex(const MemoryIndex&) = delete;
    MemoryIndex& operator=(const MemoryIndex&) = delete;

    size_t Size() const { return m_texts.size(); }
    std::string_view Text(size_t index) const { return m_texts[index]; }

    // Up to limit texts like text, best first: the same text (score 100) in
    // index order, then the close ones by falling score, ties in index order.
    // A text that accept refuses (the text itself, one with nothing to offer)
    // is passed over and takes no place. The empty text matches nothing.
    std::vector<MemoryMatch> Find(const std::string& text, size_t limit,
                                  const std::function<bool(size_t)>& accept) const;

private:
    struct Posting {
        uint32_t text;
        uint32_t count;  // how often the pair occurs in that text
    };
    PackedTexts m_texts;  // never changed once indexed
    // The texts by their whole content, as views of m_texts: a second copy of
    // every text would cost as much memory again as the texts themselves.
    std::unordered_multimap<std::string_view, uint32_t> m_same;
    // The texts holding each byte pair: m_postings[m_starts[pair] ..
    // m_starts[pair + 1]), pair = first byte * 256 + second.
    std::vector<uint32_t> m_starts;
    std::vector<Posting> m_postings;
};

// The score of two texts, as Find gives it (0 when neither has any byte).
int SimilarityScore(const std::string& a, const std::string& b);
