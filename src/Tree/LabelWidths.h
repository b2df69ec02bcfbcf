// Label sizes worked out from each character's advance, measured once per
// character and font. Measuring a label through the text engine costs some
// microseconds; a tree of 100,000 expanded rows needs every row's width only
// for its scroll range, so rows off screen take this estimate and are
// measured exactly when they are drawn or hit. The estimate leaves out
// kerning and shaping, so it may differ from the exact width by a pixel or
// two on a long label.
#pragma once

#include <wx/string.h>

#include <array>
#include <memory>

class wxDC;

class LabelWidths {
public:
    // Sets the estimate of text, in the font selected into dc, into width and
    // height, and returns true; returns false for a text it cannot estimate
    // (characters beyond the basic plane), which the caller measures itself.
    // fontSlot tells apart the fonts estimated (normal and bold).
    bool Estimate(wxDC& dc, int fontSlot, const wxString& text, int& width, int& height);
    // The width estimate of a UTF-8 label; labels of plain ASCII are estimated
    // from their bytes without making a string first. Returns -1 when the
    // label holds a character it cannot estimate.
    int EstimateUtf8(wxDC& dc, int fontSlot, const char* bytes, size_t length);
    // Forgets every advance (the font or the screen's resolution changed).
    void Reset();

    static constexpr int kFontSlots = 2;

private:
    struct CharSize {
        float advance = -1;  // below zero: not measured yet
        int height = 0;
    };
    // Sizes by code point in pages of 256, made when a character of the page
    // is first seen: labels use a few pages of the basic plane.
    using Page = std::array<CharSize, 256>;
    struct FontSizes {
        std::array<std::unique_ptr<Page>, 256> pages;
        int emptyHeight = -1;  // the height of an empty label
    };
    const CharSize& Measure(wxDC& dc, FontSizes& font, wxUniChar c);

    FontSizes m_fonts[kFontSlots];
};
