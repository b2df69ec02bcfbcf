// The preview of a translation in its fit box: the text drawn with the game's
// own font (FreeType's pictures of an outline font's glyphs, or the BMFont
// page images), wrapped as the measurer wrapped it, at one screen pixel per
// game pixel, with the box's outline and what overflows it in red, as are
// the characters the font lacks (a red box where it has no glyph at all).
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include "src/Fit/FitMeasure.h"

// Draws text (Windows-1252), which measurer has just measured, with font.
wxImage DrawFitPreview(FitFont& font, const FitBox& box, const FitMeasurer& measurer,
                       const char* text);

// Reads BMFont page images through wx's image handlers, for the fit library.
void UseWxForFitPages();

// Shows one picture at its own size, or nothing.
class FitPreviewWindow : public wxWindow {
public:
    explicit FitPreviewWindow(wxWindow* parent);
    void SetImage(const wxImage& image);
    const wxImage& GetImage() const { return m_image; }

private:
    void OnPaint(wxPaintEvent& event);

    wxImage m_image;
    wxBitmap m_bitmap;
};
