/*
 * Moves a wanted colour towards the theme's text colour until its contrast with the background is
 * high enough. The theme helpers ask for the system colours on each call and keep nothing between
 * calls.
 */
#include "src/ReadableColour.h"

#include <wx/settings.h>

#include <cmath>
#include <utility>

namespace {

double Channel(unsigned char value) {
    double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& colour) {
    return 0.2126 * Channel(colour.Red()) + 0.7152 * Channel(colour.Green()) +
           0.0722 * Channel(colour.Blue());
}

unsigned char Mix(unsigned char from, unsigned char to, double share) {
    return (unsigned char)std::lround(from + (to - from) * share);
}

}  // namespace

double ContrastRatio(const wxColour& a, const wxColour& b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb)
        std::swap(la, lb);
    // The lighter luminance is on top, so argument order does not matter and the ratio is never
    // below 1. Black and white give 1.05 / 0.05 = 21.
    return (la + 0.05) / (lb + 0.05);
}

wxColour ReadableOn(const wxColour& wanted, const wxColour& background, const wxColour& text) {
    // The theme's own text colour is the furthest the colour may go.
    for (int step = 0; step <= 20; step++) {
        // Step 0 tests the wanted colour unchanged, step 20 the text colour itself. Red 192 moving
        // towards 0 is 182.4 at step 1, rounded to 182.
        double share = step / 20.0;
        wxColour mixed(Mix(wanted.Red(), text.Red(), share),
                       Mix(wanted.Green(), text.Green(), share),
                       Mix(wanted.Blue(), text.Blue(), share));
        if (ContrastRatio(mixed, background) >= kReadableContrast)
            return mixed;
    }
    // Even the text colour misses the threshold here, so the result may have less contrast than
    // kReadableContrast.
    return text;
}

wxColour ReadableGrey() {
    return ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT),
                      wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                      wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

wxColour ReadableRed() {
    return ReadableOn(wxColour(192, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX),
                      wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
}

wxColour ReadableRedOnWindow() {
    return ReadableOn(wxColour(192, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
                      wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
}
