// A game font as the fit checks measure it: an outline font (TrueType or
// OpenType, through FreeType and HarfBuzz) at a size in pixels, or a bitmap
// font in the BMFont text form. Positions are in 1/64 pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
};

// Opens the font file: a ".fnt" path as a BMFont text file, anything else as
// an outline font at sizePx pixels. Null with *problem (naming the file) when
// it cannot be used.
std::unique_ptr<FitFont> OpenFitFont(const std::string& path, uint32_t sizePx,
                                     std::string* problem);
