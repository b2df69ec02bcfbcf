// A game font as the fit checks measure it: an outline font (TrueType or
// OpenType, through FreeType and HarfBuzz) at a size in pixels, or a bitmap
// font in the BMFont text form. Positions are in 1/64 pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A glyph's picture as coverage (0: none, 255: full), one byte per pixel,
// rows top down; left and top place it from the pen on the baseline (top:
// pixels above the baseline).
struct FitGlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// One glyph of a line laid out for drawing: the character it starts at, its
// pen position (1/64 pixel, from the line's start) and its picture (null
// when the font has none for it).
struct FitPlacedGlyph {
    size_t charIndex = 0;
    int64_t x = 0;
    int64_t y = 0;  // 1/64 pixel, upwards
    const FitGlyphImage* image = nullptr;
};

// Bitmap fonts keep their pictures in page images, which this library does
// not decode: the windows give it a reader (an image as coverage, from its
// alpha channel, or its brightness when it has none). Without one, bitmap
// fonts measure but draw nothing.
typedef bool (*FitPageReader)(const std::string& path, FitGlyphImage& page);
void SetFitPageReader(FitPageReader reader);
FitPageReader GetFitPageReader();

class FitFont {
public:
    virtual ~FitFont() = default;
    // The pen position after each character of one line of text (code
    // points, no line breaks): penAfter[i] is the width of chars[0..i],
    // kerning and shaping included. A character the font lacks advances as
    // the font's stand-in glyph does (none for a bitmap font).
    virtual void Measure(const uint32_t* chars, size_t count, int64_t* penAfter) = 0;
    // Whether the font has a glyph for the character.
    virtual bool HasChar(uint32_t codePoint) const = 0;

    // For drawing: the distance from one line's baseline to the next, and
    // from a line's top to its baseline, in 1/64 pixel.
    virtual int64_t LineHeight() const = 0;
    virtual int64_t Ascent() const = 0;
    // The glyphs of one line of text, at the positions Measure gives: a
    // glyph's pen position plus its advance ends where Measure's pen does.
    virtual void Place(const uint32_t* chars, size_t count,
                       std::vector<FitPlacedGlyph>& glyphs) = 0;
};

// Opens the font file: a ".fnt" path as a BMFont text file, anything else as
// an outline font at sizePx pixels. Null with *problem (naming the file) when
// it cannot be used.
std::unique_ptr<FitFont> OpenFitFont(const std::string& path, uint32_t sizePx,
                                     std::string* problem);
