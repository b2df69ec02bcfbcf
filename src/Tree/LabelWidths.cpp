#include "src/Tree/LabelWidths.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kBasicPlane = 0x10000;
// A character is measured as a run of this many copies, so that its advance
// is known to a fraction of a pixel and long labels do not add up rounding.
constexpr int kRunLength = 16;

}  // namespace

bool LabelWidths::Estimate(wxDC& dc, int fontSlot, const wxString& text, int& width, int& height) {
    FontSizes& font = m_fonts[fontSlot];
    if (text.empty()) {
        if (font.emptyHeight < 0) {
            wxCoord emptyWidth = 0;
            dc.GetTextExtent(wxString(), &emptyWidth, &font.emptyHeight);
        }
        width = 0;
        height = font.emptyHeight;
        return true;
    }
    double total = 0;
    int tallest = 0;
    for (wxUniChar c : text) {
        if (c.GetValue() >= kBasicPlane) {
            return false;
        }
        const CharSize& size = Measure(dc, font, c);
        total += size.advance;
        tallest = std::max(tallest, size.height);
    }
    width = static_cast<int>(std::lround(total));
    height = tallest;
    return true;
}

int LabelWidths::EstimateUtf8(wxDC& dc, int fontSlot, const char* bytes, size_t length) {
    FontSizes& font = m_fonts[fontSlot];
    double total = 0;
    // Every row of a refilled tree comes here: the page of the ASCII
    // characters is looked up once, not once per character.
    const Page* ascii = font.pages[0].get();
    for (size_t i = 0; i < length; i++) {
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            int width = 0;
            int height = 0;
            if (!Estimate(dc, fontSlot, wxString::FromUTF8(bytes, length), width, height))
                return -1;
            return width;
        }
        float advance = ascii != nullptr ? (*ascii)[byte].advance : -1;
        if (advance < 0) {
            advance = Measure(dc, font, wxUniChar(byte)).advance;
            ascii = font.pages[0].get();
        }
        total += advance;
    }
    return static_cast<int>(std::lround(total));
}

void LabelWidths::Reset() {
    for (FontSizes& font : m_fonts) {
        font = FontSizes();
    }
}

const LabelWidths::CharSize& LabelWidths::Measure(wxDC& dc, FontSizes& font, wxUniChar c) {
    std::unique_ptr<Page>& page = font.pages[c.GetValue() >> 8];
    if (!page) {
        page = std::make_unique<Page>();
    }
    CharSize& size = (*page)[c.GetValue() & 0xFF];
    if (size.advance < 0) {
        wxCoord runWidth = 0;
        wxCoord runHeight = 0;
        dc.GetTextExtent(wxString(kRunLength, c), &runWidth, &runHeight);
        size.advance = static_cast<float>(runWidth) / kRunLength;
        size.height = runHeight;
    }
    return size;
}
