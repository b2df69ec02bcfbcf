// Colours of a role (the reference text's grey, the red of marks) stay at
// 4.5:1 or more against the background they are drawn on, on light and dark
// themes alike.
#include <gtest/gtest.h>
#include <wx/settings.h>

#include "src/ReadableColour.h"

namespace {

TEST(ReadableColour, ContrastFollowsTheLuminanceRatio) {
    EXPECT_NEAR(ContrastRatio(*wxBLACK, *wxWHITE), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(*wxWHITE, *wxWHITE), 1.0, 0.01);
    // The grey of the issue: about 3:1 on white.
    EXPECT_NEAR(ContrastRatio(wxColour(146, 149, 149), *wxWHITE), 3.0, 0.1);
}

TEST(ReadableColour, AColourTooFaintIsMovedTowardsTheTextUntilItReads) {
    const wxColour darkBackground(36, 36, 36), lightBackground(255, 255, 255);
    struct Case {
        wxColour wanted, background, text;
        bool kept;  // already readable: unchanged
    } cases[] = {
        {wxColour(146, 149, 149), lightBackground, *wxBLACK, false},  // light grey
        {wxColour(192, 0, 0), lightBackground, *wxBLACK, true},       // red on white
        {wxColour(192, 0, 0), darkBackground, *wxWHITE, false},       // red on dark: 2.1:1
        {wxColour(146, 149, 149), darkBackground, *wxWHITE, true},
        {wxColour(90, 90, 90), darkBackground, wxColour(238, 238, 236), false},
    };
    for (const Case& c : cases) {
        wxColour readable = ReadableOn(c.wanted, c.background, c.text);
        SCOPED_TRACE(c.wanted.GetAsString(wxC2S_HTML_SYNTAX) + " on " +
                     c.background.GetAsString(wxC2S_HTML_SYNTAX));
        EXPECT_GE(ContrastRatio(readable, c.background), kReadableContrast);
        EXPECT_EQ(readable == c.wanted, c.kept);
    }
    // A red that must lighten on a dark background is still a red.
    wxColour red = ReadableOn(wxColour(192, 0, 0), darkBackground, *wxWHITE);
    EXPECT_GT(red.Red(), red.Green() + 40);
}

// Whatever theme the run has (GTK_THEME=Adwaita:dark shows the dark one).
TEST(ReadableColour, TheThemesColoursRead) {
    EXPECT_GE(ContrastRatio(ReadableGrey(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
              kReadableContrast);
    EXPECT_GE(ContrastRatio(ReadableRed(), wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX)),
              kReadableContrast);
    EXPECT_GE(
        ContrastRatio(ReadableRedOnWindow(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
        kReadableContrast);
}

}  // namespace
