// The edit distance (Levenshtein: insertions, deletions and substitutions of
// one byte, each costing 1) between two texts, the measure behind the
// suggestions' score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The distance from one fixed text to many others, with a bit-parallel
// algorithm: a column of the classic table is held as its steps up or down,
// 64 rows to a machine word, and a whole column is computed in a few word
// operations per 64 rows. A comparison is cut short once the distance is
// known to exceed the bound.
class DistanceFrom {
public:
    explicit DistanceFrom(const std::string& text);

    // The distance to other, or any value above bound once it is sure to
    // exceed bound.
    size_t To(std::string_view other, size_t bound) const;

private:
    std::string m_text;
    size_t m_blocks = 0;  // words of 64 rows
    // Per byte value and word: the rows where the byte occurs in m_text,
    // m_positions[byte * m_blocks + word].
    std::vector<uint64_t> m_positions;
};

// The distance computed the plain way, with the whole table: the yardstick.
size_t PlainEditDistance(std::string_view a, std::string_view b);
