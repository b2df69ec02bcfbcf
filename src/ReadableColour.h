// Colours that keep their role (a grey for the reference text, a red for what
// needs the translator) and stay readable on the theme's background, light or
// dark: at least 4.5:1 contrast, as asked of body text.
#pragma once

#include <wx/colour.h>

class wxWindow;

constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double ContrastRatio(const wxColour& a, const wxColour& b);

// wanted when it reads well enough on background; otherwise wanted moved
// towards text (the theme's text colour) just far enough that it does.
wxColour ReadableOn(const wxColour& wanted, const wxColour& background, const wxColour& text);

// The theme's grey for secondary text, readable in a text control.
wxColour ReadableGrey();
// The red of the marks in a list or tree, readable on its background.
wxColour ReadableRed();
// The same red, readable on the background of an ordinary window.
wxColour ReadableRedOnWindow();
