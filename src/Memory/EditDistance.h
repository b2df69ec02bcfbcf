// The edit distance (Levenshtein: insertions, deletions and substitutions of
// one byte, each costing 1) between two texts, the measure behind the
// suggestions' score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The distance from one fixed text to many others. Texts of up to 64 bytes
// are compared with a bit-parallel algorithm (one machine word per column of
// the classic table), longer ones with the table itself, cut short once the
// distance is known to exceed the bound.
class DistanceFrom {
public:
    explicit DistanceFrom(const std::string& text);

    // The distance to other, or any value above bound once it is sure to
    // exceed bound.
    size_t To(const std::string& other, size_t bound) const;

private:
    std::string m_text;
    uint64_t m_positions[256] = {};  // per byte value: where it occurs in m_text
};

// The distance computed the plain way, with the whole table: the yardstick.
size_t PlainEditDistance(const std::string& a, const std::string& b);
