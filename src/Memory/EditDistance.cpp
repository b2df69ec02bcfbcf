#include "src/Memory/EditDistance.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kWordBits = 64;

// One row of the table at a time, giving up as soon as a whole row is above
// bound: every later row can only be as large.
size_t BoundedTableDistance(std::string_view a, std::string_view b, size_t bound) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        size_t diagonal = row[0];
        row[0] = i;
        size_t rowMin = row[0];
        for (size_t j = 1; j <= b.size(); j++) {
            size_t above = row[j];
            size_t substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({substitute, above + 1, row[j - 1] + 1});
            diagonal = above;
            rowMin = std::min(rowMin, row[j]);
        }
        if (rowMin > bound)
            return bound + 1;
    }
    return row[b.size()];
}

}  // namespace

DistanceFrom::DistanceFrom(const std::string& text)
    : m_text(text), m_blocks((text.size() + kWordBits - 1) / kWordBits) {
    m_positions.assign(256 * m_blocks, 0);
    for (size_t i = 0; i < m_text.size(); i++)
        m_positions[(unsigned char)m_text[i] * m_blocks + i / kWordBits] |= uint64_t(1)
                                                                            << (i % kWordBits);
}

size_t DistanceFrom::To(std::string_view other, size_t bound) const {
    size_t length = m_text.size();
    size_t lengthGap = length > other.size() ? length - other.size() : other.size() - length;
    if (lengthGap > bound)
        return bound + 1;
    if (length == 0)
        return other.size();
    // Per word of rows, the vertical steps of the current column: +1 rows in
    // plus, -1 rows in minus. The first column steps +1 everywhere.
    // On the stack for the usual texts of up to 256 bytes.
    uint64_t plusWords[4], minusWords[4];
    std::vector<uint64_t> plusLong, minusLong;
    uint64_t* plus = plusWords;
    uint64_t* minus = minusWords;
    if (m_blocks > 4) {
        plusLong.resize(m_blocks);
        minusLong.resize(m_blocks);
        plus = plusLong.data();
        minus = minusLong.data();
    }
    for (size_t b = 0; b < m_blocks; b++) {
        plus[b] = ~uint64_t(0);
        minus[b] = 0;
    }
    uint64_t lastRow = uint64_t(1) << ((length - 1) % kWordBits);
    uint64_t top = uint64_t(1) << (kWordBits - 1);
    size_t distance = length;
    for (size_t j = 0; j < other.size(); j++) {
        const uint64_t* equalRows = &m_positions[(unsigned char)other[j] * m_blocks];
        // The first row of the table grows by one per column.
        int carry = 1;
        for (size_t b = 0; b < m_blocks; b++) {
            uint64_t equal = equalRows[b];
            uint64_t carriedMinus = carry < 0 ? 1 : 0;
            uint64_t verticalChange = equal | minus[b];
            equal |= carriedMinus;
            uint64_t horizontalChange = (((equal & plus[b]) + plus[b]) ^ plus[b]) | equal;
            uint64_t horizontalPlus = minus[b] | ~(horizontalChange | plus[b]);
            uint64_t horizontalMinus = plus[b] & horizontalChange;
            uint64_t high = b + 1 == m_blocks ? lastRow : top;
            int out = (horizontalPlus & high) ? 1 : (horizontalMinus & high) ? -1 : 0;
            horizontalPlus = (horizontalPlus << 1) | (carry > 0 ? 1 : 0);
            horizontalMinus = (horizontalMinus << 1) | carriedMinus;
            plus[b] = horizontalMinus | ~(verticalChange | horizontalPlus);
            minus[b] = horizontalPlus & verticalChange;
            carry = out;
        }
        distance = (size_t)((long)distance + carry);
        // What is left of other can lower the distance by one per byte at most.
        size_t left = other.size() - j - 1;
        if (distance > bound + left)
            return bound + 1;
    }
    return distance;
}

size_t PlainEditDistance(std::string_view a, std::string_view b) {
    return BoundedTableDistance(a, b, a.size() + b.size());
}
