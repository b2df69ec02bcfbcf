// Measuring a translation in its group's box: the text is wrapped as the game
// wraps it (at spaces, within the box width; a line break always breaks), then
// the longest line, the number of lines and the characters the font lacks
// are known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Fit/FitBoxes.h"
#include "src/Fit/FitFont.h"

struct FitLine {
    size_t start = 0;   // byte offsets in the text; end excludes the spaces
    size_t end = 0;     // a wrap or the text's end leaves hanging
    int64_t width = 0;  // 1/64 pixel
};

struct FitResult {
    uint32_t widthPx = 0;  // the longest line, rounded up to whole pixels
    uint32_t lines = 0;    // 0 for the empty text
    bool tooWide = false;  // a line is wider than the box
    bool tooManyLines = false;
    std::string missing;  // the characters the font lacks (Windows-1252, each once, ascending)

    bool Overflows() const { return tooWide || tooManyLines; }
    bool Fits() const { return !Overflows() && missing.empty(); }
};

// Measures texts with one font in one box; keeps its buffers between texts.
class FitMeasurer {
public:
    FitMeasurer(FitFont& font, const FitBox& box);

    // The text as the store holds it: Windows-1252, line breaks as "\n"
    // (a "\r\n" pair, or a lone "\r", is one break as well).
    FitResult Measure(const char* text);
    // The lines of the last text measured.
    const std::vector<FitLine>& Lines() const { return lines; }

private:
    void WrapParagraph(size_t start, size_t end);
    int64_t Width(size_t paragraphStart, size_t from, size_t to) const;
    bool HasByte(unsigned char byte);

    FitFont& font;
    int64_t limit;  // 1/64 pixel; 0: no limit
    uint32_t maxLines;
    std::vector<uint32_t> chars;
    std::vector<int64_t> pen;
    std::vector<FitLine> lines;
    int8_t hasByte[256];  // -1 unknown, else whether the font has the byte's character
};
