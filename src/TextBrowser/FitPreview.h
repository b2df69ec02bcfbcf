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

// The room a preview takes ahead when it grows: two lines more, and a
// quarter of the box across.
wxSize FitPreviewAhead(const FitFont& font, const FitBox& box);

// Reads BMFont page images through wx's image handlers, for the fit library.
void UseWxForFitPages();

// Shows one picture, or nothing. The window keeps the room it took while the
// same box is shown, and takes room ahead when a picture outgrows it: a page
// laid out again at each key that adds a line would cost more than the key.
class FitPreviewWindow : public wxWindow {
public:
    explicit FitPreviewWindow(wxWindow* parent);
    // Shows image; when it outgrows the room, the room grows to it plus
    // ahead (pixels across, down).
    void SetImage(const wxImage& image, const wxSize& ahead = wxSize(0, 0));
    // Another box is shown next: the room is taken anew.
    void ForgetRoom();
    const wxImage& GetImage() const { return m_image; }

private:
    void OnPaint(wxPaintEvent& event);

    wxImage m_image;
    wxBitmap m_bitmap;
};
