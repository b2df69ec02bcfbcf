/*
 * Converts a text to code points, splits it at line breaks and wraps each paragraph by words, then
 * compares the lines with the box. The font measures a paragraph once, and line widths are
 * differences between its pen positions. The buffers and the table of known bytes are kept between
 * calls, so the font must outlive the measurer and Lines() changes with each Measure.
 */
#include "src/Fit/FitMeasure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Common/String/Cp1252.h"

namespace {

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

FitMeasurer::FitMeasurer(FitFont& font, const FitBox& box)
    : font(font), limit((int64_t)box.widthPx * 64), maxLines(box.maxLines) {
    // Filling with -1 sets every byte to 0xFF, which is -1 in each int8_t.
    std::memset(hasByte, -1, sizeof(hasByte));
}

bool FitMeasurer::HasByte(unsigned char byte) {
    if (hasByte[byte] < 0)
        hasByte[byte] = font.HasChar(Cp1252ToUnicode(byte)) ? 1 : 0;
    return hasByte[byte] != 0;
}

FitResult FitMeasurer::Measure(const char* text) {
    FitResult result;
    lines.clear();
    size_t length = std::strlen(text);
    chars.resize(length);
    pen.resize(length);
    bool missing[256] = {};
    for (size_t i = 0; i < length; i++) {
        auto byte = (unsigned char)text[i];
        chars[i] = Cp1252ToUnicode(byte);
        if (!IsBreak(text[i]) && !HasByte(byte))
            missing[byte] = true;
    }
    // Going through the table rather than the text gives each character once and in order. Byte 0
    // cannot occur, as it ends the text.
    for (int byte = 1; byte < 256; byte++) {
        if (missing[byte])
            result.missing += (char)byte;
    }
    size_t paragraph = 0;
    // i reaches length so that the end closes the last paragraph. "a\n" therefore gives two lines,
    // the second empty, while the empty text gives none.
    for (size_t i = 0; length != 0 && i <= length; i++) {
        if (i < length && !IsBreak(text[i]))
            continue;
        WrapParagraph(paragraph, i);
        if (i + 1 < length && text[i] == '\r' && text[i + 1] == '\n')
            i++;
        paragraph = i + 1;
    }
    int64_t widest = 0;
    for (const FitLine& line : lines) {
        widest = std::max(widest, line.width);
        if (limit != 0 && line.width > limit)
            result.tooWide = true;
    }
    // Rounded up: 640 gives 10 pixels, 641 gives 11.
    result.widthPx = (uint32_t)std::min<int64_t>((widest + 63) / 64, UINT32_MAX);
    result.lines = (uint32_t)lines.size();
    if (maxLines != 0 && result.lines > maxLines)
        result.tooManyLines = true;
    return result;
}

// The width of chars[from, to) of the paragraph that starts at paragraphStart.
int64_t FitMeasurer::Width(size_t paragraphStart, size_t from, size_t to) const {
    if (to == from)
        return 0;
    // With pens 640, 1280 and 1600, the characters 1 to 2 are 1600 - 640 = 960 wide. At the
    // paragraph's start nothing is subtracted, as pens count from there.
    return pen[to - 1] - (from == paragraphStart ? 0 : pen[from - 1]);
}

// Greedy wrapping: each line takes words while they fit (the first word of a
// line always, even when it alone is too wide). Spaces at a wrap, and at the
// paragraph's end, hang outside the box; spaces that start the paragraph are
// the translator's and count.
void FitMeasurer::WrapParagraph(size_t start, size_t end) {
    font.Measure(chars.data() + start, end - start, pen.data() + start);
    auto skipSpaces = [&](size_t pos) {
        while (pos < end && chars[pos] == ' ')
            pos++;
        return pos;
    };
    size_t lineStart = start;
    bool first = true;
    while (true) {
        size_t lineEnd = lineStart;
        size_t pos = lineStart;
        while (true) {
            size_t wordStart = skipSpaces(pos);
            if (wordStart == end)
                break;
            size_t wordEnd = wordStart;
            while (wordEnd < end && chars[wordEnd] != ' ')
                wordEnd++;
            // In a box of 100 pixels the limit is 6400: a first word ending at 3840 is taken, and
            // a second ending at 6720 goes to the next line.
            if (lineEnd != lineStart && limit != 0 && Width(start, lineStart, wordEnd) > limit)
                break;
            lineEnd = wordEnd;
            pos = wordEnd;
        }
        if (lineEnd == lineStart && !first)
            break;
        // An empty or all-space paragraph still gives one line, of width 0.
        lines.push_back({lineStart, lineEnd, Width(start, lineStart, lineEnd)});
        first = false;
        lineStart = skipSpaces(lineEnd);
        if (lineStart == end)
            break;
    }
}
