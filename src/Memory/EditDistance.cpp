#include "src/Memory/EditDistance.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kWordBits = 64;

// One row of the table at a time, giving up as soon as a whole row is above
// bound: every later row can only be as large.
size_t BoundedTableDistance(const std::string& a, const std::string& b, size_t bound) {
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

DistanceFrom::DistanceFrom(const std::string& text) : m_text(text) {
    if (m_text.size() > kWordBits)
        return;
    for (size_t i = 0; i < m_text.size(); i++)
        m_positions[(unsigned char)m_text[i]] |= uint64_t(1) << i;
}

size_t DistanceFrom::To(const std::string& other, size_t bound) const {
    size_t length = m_text.size();
    size_t lengthGap = length > other.size() ? length - other.size() : other.size() - length;
    if (lengthGap > bound)
        return bound + 1;
    if (length == 0)
        return other.size();
    if (length > kWordBits)
        return BoundedTableDistance(m_text, other, bound);
    // The columns of the table as vertical differences (+1 in plus, -1 in
    // minus, 0 elsewhere), all rows at once; distance follows the last row.
    uint64_t top = uint64_t(1) << (length - 1);
    uint64_t plus = length == kWordBits ? ~uint64_t(0) : (top << 1) - 1;
    uint64_t minus = 0;
    size_t distance = length;
    for (size_t j = 0; j < other.size(); j++) {
        uint64_t equal = m_positions[(unsigned char)other[j]];
        uint64_t verticalChange = equal | minus;
        uint64_t horizontalChange = (((equal & plus) + plus) ^ plus) | equal;
        uint64_t horizontalPlus = minus | ~(horizontalChange | plus);
        uint64_t horizontalMinus = plus & horizontalChange;
        if (horizontalPlus & top)
            distance++;
        else if (horizontalMinus & top)
            distance--;
        // The first row of the table grows by one per column.
        horizontalPlus = (horizontalPlus << 1) | 1;
        horizontalMinus <<= 1;
        plus = horizontalMinus | ~(verticalChange | horizontalPlus);
        minus = horizontalPlus & verticalChange;
        // What is left of other can lower the distance by one per byte at most.
        size_t left = other.size() - j - 1;
        if (distance > bound + left)
            return bound + 1;
    }
    return distance;
}

size_t PlainEditDistance(const std::string& a, const std::string& b) {
    return BoundedTableDistance(a, b, a.size() + b.size());
}
