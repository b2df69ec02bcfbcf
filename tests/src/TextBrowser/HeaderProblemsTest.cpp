// Texts whose header line will not compile, or will mean something else, are
// said when the user saves, F8 stops at them, and a rename that makes one is
// warned about at once. The header export itself is left as it is.
#include "tests/src/TextBrowser/EditingHarness.h"

namespace {

class HeaderProblemsTest : public EditingTest {};

TEST_F(HeaderProblemsTest, SaveCountsThemF8StopsAtThemAndARenameIsWarned) {
    Open({{"English", "English"}}, {{"Menu", 0, 0}},
         {{"TXT_FINE", 0, {"Fine"}},
          {"MY ID", 0, {"Spaced"}},
          {"TXT_OK", 0, {"Okay"}},
          {"TXT_TAB", 0, {"A\\tB"}},
          {"TXT_LAST", 0, {"Last"}}});
    Command(ID_TB_SAVE);
    EXPECT_EQ(browser->GetStatus(), "Saved 5 texts; 2 will break the C header (F8 shows them)");

    std::vector<wxString> stops;
    for (int i = 0; i < 3; i++) {
        Command(ID_TB_NEXT_TO_TRANSLATE);
        stops.push_back(tree()->GetItemText(tree()->GetSelection()));
    }
    EXPECT_EQ(stops, (std::vector<wxString>{"MY ID", "TXT_TAB", "MY ID"}));
    EXPECT_NE(browser->GetNotice().Find("identifier holds ' '"), wxNOT_FOUND);

    ASSERT_TRUE(Select("TXT_OK"));
    Command(ID_TB_RENAME_TEXT);
    Enter("2nd");
    EXPECT_EQ(browser->GetNotice(),
              "Warning: 2ND: identifier starts with a digit: the header's macro name will not "
              "compile");
    EXPECT_TRUE(tree()->GetItemTextColour(Find("2ND")).IsOk());
    Command(ID_TB_SAVE);
    EXPECT_EQ(browser->GetStatus(), "Saved 5 texts; 3 will break the C header (F8 shows them)");
}

}  // namespace
