/*
 * Draws a measured text as a picture, shows it in a small window, and reads font page images
 * through wx. DrawFitPreview takes the line breaks from the measurer and the glyphs from the font,
 * and blends them into a wxImage by their coverage. FitPreviewWindow keeps that image with a
 * bitmap of it for painting, and its minimum size is the room the surrounding sizer gives it. Font
 * measures are in 64ths of a pixel and are rounded only for placing pixels, while overflow is
 * judged on the unrounded values.
 */
#include "src/TextBrowser/FitPreview.h"

#include <wx/dcclient.h>
#include <wx/imagpng.h>
#include <wx/imagtga.h>

#include <algorithm>
#include <vector>

#include "Common/String/Cp1252.h"

namespace {

// Beyond these the picture shows the start of the text only: a preview
// larger than the screen helps nobody and costs time at every key.
constexpr int kMaxWidth = 2048;
constexpr uint32_t kMaxLines = 40;
// The outline lies one pixel outside the box, within this margin, so the margin cannot go below 1.
constexpr int kMargin = 4;

const unsigned char kPaper[3] = {255, 255, 255};
const unsigned char kInk[3] = {24, 24, 24};
const unsigned char kOverflow[3] = {215, 25, 25};
const unsigned char kOutline[3] = {70, 120, 200};

// Rounds 64ths to the nearest pixel for values from zero up: 95 gives 1, 96 (one and a half) gives
// 2.
int Pixels(int64_t sixtyFourths) {
    return (int)((sixtyFourths + 32) / 64);
}

// Pixels outside the image are skipped, so callers may draw glyphs that hang over an edge.
// Coverage runs from 0 (unchanged) to 255 (replaced): ink 24 on paper 255 at coverage 128 gives
// (255 * 127 + 24 * 128) / 255 = 139.
void Blend(wxImage& image, int x, int y, const unsigned char* colour, unsigned coverage) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight() || coverage == 0)
        return;
    unsigned char* pixel = image.GetData() + ((size_t)y * (size_t)image.GetWidth() + (size_t)x) * 3;
    for (int c = 0; c < 3; c++)
        pixel[c] = (unsigned char)((pixel[c] * (255 - coverage) + colour[c] * coverage) / 255);
}

void DrawGlyph(wxImage& image, const FitGlyphImage& glyph, int penX, int baseline,
               const unsigned char* colour) {
    int left = penX + glyph.left;
    // glyph.top counts upwards from the baseline while image rows count downwards, hence the
    // subtraction.
    int top = baseline - glyph.top;
    for (int row = 0; row < glyph.height; row++) {
        const uint8_t* coverage = &glyph.coverage[(size_t)row * (size_t)glyph.width];
        for (int column = 0; column < glyph.width; column++)
            Blend(image, left + column, top + row, colour, coverage[column]);
    }
}

// All four edges are inclusive. The corners are drawn twice, which changes nothing at full
// coverage.
void DrawBox(wxImage& image, int left, int top, int right, int bottom,
             const unsigned char* colour) {
    for (int x = left; x <= right; x++) {
        Blend(image, x, top, colour, 255);
        Blend(image, x, bottom, colour, 255);
    }
    for (int y = top; y <= bottom; y++) {
        Blend(image, left, y, colour, 255);
        Blend(image, right, y, colour, 255);
    }
}

bool ReadPageWithWx(const std::string& path, FitGlyphImage& page) {
    wxImage image;
    // The format is found among the registered image handlers, so UseWxForFitPages adds those for
    // PNG and TGA. On failure page is left as it was.
    if (!image.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_ANY) || !image.IsOk())
        return false;
    page.width = image.GetWidth();
    page.height = image.GetHeight();
    page.coverage.resize((size_t)page.width * (size_t)page.height);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    // Glyphs are in the alpha channel, unless it is the same everywhere (a
    // page of white glyphs on black, saved opaque): then in the brightness.
    if (alpha != nullptr) {
        auto [least, most] = std::minmax_element(alpha, alpha + page.coverage.size());
        if (*least == *most)
            alpha = nullptr;
    }
    for (size_t i = 0; i < page.coverage.size(); i++) {
        // The weights add up to 100, so white gives 255 and a grey keeps its value; pure red gives
        // 76.
        page.coverage[i] =
            alpha != nullptr
                ? alpha[i]
                : (uint8_t)((rgb[i * 3] * 30 + rgb[i * 3 + 1] * 59 + rgb[i * 3 + 2] * 11) / 100);
    }
    return true;
}

}  // namespace

wxImage DrawFitPreview(FitFont& font, const FitBox& box, const FitMeasurer& measurer,
                       const char* text) {
    // These are the lines of the measurer's last Measure. Their start and end are offsets into
    // text, so it must be the very text measured.
    const std::vector<FitLine>& lines = measurer.Lines();
    int lineHeight = std::max(1, Pixels(font.LineHeight()));
    int ascent = Pixels(font.Ascent());
    // In 64ths, like the line widths: in a 100 px box (6400) a glyph ending at 6401 overflows,
    // though it rounds to 100 px.
    int64_t limit = (int64_t)box.widthPx * 64;
    int64_t widest = 0;
    for (const FitLine& line : lines)
        widest = std::max(widest, line.width);
    // Without a limit the outline follows the text: as wide as its widest line and as high as its
    // lines, with one line for an empty text.
    int boxWidth = box.widthPx != 0 ? (int)box.widthPx : Pixels(widest);
    uint32_t boxLines =
        box.maxLines != 0 ? box.maxLines : (uint32_t)std::max<size_t>(lines.size(), 1);
    // Rows for the box or the text, whichever has more: a box of 2 lines with a text of 3 gives 3
    // rows, the outline around the first 2 and the third in red.
    uint32_t shownLines =
        std::min<uint32_t>(std::max<uint32_t>(boxLines, (uint32_t)lines.size()), kMaxLines);
    int width = std::min(kMaxWidth, std::max(boxWidth, Pixels(widest)) + 2 * kMargin);
    int height = (int)shownLines * lineHeight + 2 * kMargin;

    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), kPaper[0], kPaper[1], kPaper[2]);
    // For a 200 px box the outline is in columns 3 and 204, and the box itself covers 4 to 203.
    DrawBox(image, kMargin - 1, kMargin - 1, kMargin + boxWidth,
            kMargin + (int)std::min(boxLines, kMaxLines) * lineHeight, kOutline);

    std::vector<uint32_t> chars;
    std::vector<FitPlacedGlyph> glyphs;
    for (uint32_t index = 0; index < lines.size() && index < shownLines; index++) {
        const FitLine& line = lines[index];
        chars.clear();
        // One byte gives one character, so an index into chars is also the byte's offset from
        // line.start.
        for (size_t at = line.start; at < line.end; at++)
            chars.push_back(Cp1252ToUnicode((unsigned char)text[at]));
        font.Place(chars.data(), chars.size(), glyphs);
        bool lineOverflows = box.maxLines != 0 && index >= box.maxLines;
        // With a line height of 18 and an ascent of 14, the second line (index 1) has its baseline
        // at 4 + 18 + 14 = 36.
        int baseline = kMargin + (int)index * lineHeight + ascent;
        for (size_t g = 0; g < glyphs.size(); g++) {
            // A glyph is outside the box when its advance ends beyond it.
            int64_t end = g + 1 < glyphs.size() ? glyphs[g + 1].x : line.width;
            bool overflows = lineOverflows || (limit != 0 && end > limit);
            int penX = kMargin + Pixels(glyphs[g].x);
            bool missing = !font.HasChar(chars[glyphs[g].charIndex]);
            // A glyph with a picture is drawn even when the character is missing, but in red. One
            // without a picture whose character the font has, as a space may be, draws nothing.
            if (glyphs[g].image != nullptr)
                DrawGlyph(image, *glyphs[g].image, penX, baseline - Pixels(glyphs[g].y),
                          overflows || missing ? kOverflow : kInk);
            else if (missing)  // a red box where the font has nothing to draw
                DrawBox(image, penX, baseline - std::max(2, ascent * 3 / 4), penX + 4, baseline,
                        kOverflow);
        }
    }
    return image;
}

wxSize FitPreviewAhead(const FitFont& font, const FitBox& box) {
    // A box without a width limit has widthPx 0 and so gets no room ahead across.
    return wxSize((int)box.widthPx / 4, 2 * std::max(1, Pixels(font.LineHeight())));
}

void UseWxForFitPages() {
    // Looked up first, so that a second call adds no second handler. wxImage owns the handlers it
    // is given.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_TGA) == nullptr)
        wxImage::AddHandler(new wxTGAHandler);
    SetFitPageReader(ReadPageWithWx);
}

FitPreviewWindow::FitPreviewWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE, "fitPreview") {
    // With this style wx does not erase the background, so OnPaint has to cover the whole window
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FitPreviewWindow::OnPaint, this);
}

// Each direction grows on its own and never shrinks here. From no room, a 208x26 picture with
// 50x36 ahead takes 258x62; a 208x44 one then fits, and a 208x80 one raises only the height, to
// 116.
void FitPreviewWindow::SetImage(const wxImage& image, const wxSize& ahead) {
    m_image = image;
    m_bitmap = image.IsOk() ? wxBitmap(image) : wxBitmap();
    wxSize size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
    wxSize room = GetMinSize();
    // A minimum size not yet set reads as -1, which is raised to 0 before comparing.
    room.IncTo(wxSize(0, 0));
    if (size.x > room.x)
        room.x = size.x + ahead.x;
    if (size.y > room.y)
        room.y = size.y + ahead.y;
    if (GetMinSize() != room)
        SetMinSize(room);  // the bar lays itself out again
    Refresh(false);
}

void FitPreviewWindow::ForgetRoom() {
    // Only the minimum is reset: the window keeps its actual size until the next layout.
    SetMinSize(wxSize(0, 0));
}

void FitPreviewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    // The room is often larger than the picture, so what lies around it is painted in the parent's
    // colour.
    dc.Clear();
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0);
}
