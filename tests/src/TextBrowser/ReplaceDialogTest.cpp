// The find and replace window refuses a find or replace text the project
// cannot hold, instead of reading it as nothing (which would delete every
// match).
#include <wx/button.h>
#include <wx/stattext.h>

#include "src/TextBrowser/ReplaceDialog.h"
#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

class ReplaceDialogTest : public BrowserTest {};

TEST_F(ReplaceDialogTest, ATextTheProjectCannotHoldPlansNothing) {
    Open(TwoLanguages(), {{"Menu", 0, 0}},
         {{"MENU_PLAY", 0, {"Play", "Jouer"}}, {"MENU_QUIT", 0, {"Quit", "Quitter"}}});
    ReplaceDialog dialog(browser, store, 1, "French");
    auto* summary = static_cast<wxStaticText*>(dialog.FindWindow("summary"));
    wxWindow* replaceAll = dialog.FindWindow(ReplaceDialog::ID_REPLACE_ALL);
    struct Case {
        wxString find;
        wxString replacement;
        size_t changes;
        const char* summary;  // a part of it
    };
    const Case cases[] = {
        {"jouer", "Lancer", 1, "1 text to change"},
        {"jouer", L"Lancer \u4E2D", 0, "(U+4E2D) cannot be stored"},
        {L"\u4E2D", "", 0, "(U+4E2D) cannot be stored"},
        {"", "x", 0, "0 texts to change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find + " -> " + c.replacement);
        dialog.m_find->SetValue(c.find);
        dialog.m_replace->SetValue(c.replacement);
        EXPECT_EQ(dialog.Plan().size(), c.changes);
        EXPECT_EQ(replaceAll->IsEnabled(), c.changes != 0);
        EXPECT_NE(summary->GetLabel().Find(c.summary), wxNOT_FOUND) << summary->GetLabel();
    }
}

}  // namespace
