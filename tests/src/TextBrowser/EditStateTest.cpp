// The lower control takes typing only while a text is selected: every way of
// leaving no text selected empties and disables it, every way of selecting a
// text shows and enables it.
#include <wx/toolbar.h>

#include <functional>

#include "tests/src/TextBrowser/EditingHarness.h"

namespace {

class EditStateTest : public EditingTest {
protected:
    void SetUp() override {
        Open({{"English", "English"}, {"Deutsch", "German"}}, {{"Menu", 0, 0}, {"Hud", 0, 0}},
             {{"TXT_START", 0, {"Start", "Los"}},
              {"TXT_QUIT", 0, {"Quit", "Ende"}},
              {"HUD_SCORE", 1, {"Score", "Punkte"}}});
    }
    void AnswerYes(int command) {
        wxString caption, message;
        wxTEST_DIALOG(Command(command), ExpectMessage(wxID_YES, &caption, &message));
    }
    void Filter(bool on) {
        ToggleTreeTool(XTreeCtrl::TOOL_FILTER, on);
        ProcessPending();
    }
};

TEST_F(EditStateTest, EditorIsEmptyAndDisabledWheneverNoTextIsSelected) {
    struct Path {
        const char* name;
        std::function<void()> run;
    };
    const Path paths[] = {
        {"reload", [&]() { Command(ID_TB_RELOAD); }},
        {"filter on", [&]() { Filter(true); }},
        {"filter off",
         [&]() {
             Filter(true);
             Select("TXT_QUIT");
             Filter(false);
         }},
        {"delete text", [&]() { AnswerYes(ID_TB_DELETE_TEXT); }},
        {"delete group",
         [&]() {
             Select("Menu");
             AnswerYes(ID_TB_DELETE_GROUP);
         }},
        {"move to", [&]() { Command(ID_TB_MOVE_TO_FIRST + 1); }},
        {"group selected", [&]() { Select("Hud"); }},
        {"root selected", [&]() { Select("Texts"); }},
        {"new text named",
         [&]() {
             Select("Hud");
             Command(ID_TB_NEW_TEXT);
             Enter("fresh");
         }},
        {"text selected", [&]() { Select("HUD_SCORE"); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Command(ID_TB_RELOAD);
        ASSERT_TRUE(Select("TXT_START"));
        ASSERT_EQ(EditValue(), "Start");
        path.run();
        ProcessPending();

        TextItemRef* selected = browser->GetSelectedRef();
        bool textSelected = selected != nullptr && !selected->IsGroup();
        EXPECT_EQ(browser->m_editText->IsEnabled(), textSelected);
        EXPECT_EQ(browser->m_editNotebook->IsEnabled(), textSelected);
        if (textSelected) {
            EXPECT_EQ(EditValue(), Cp1252ToWx(TranslationOf(selected->text, 0)));
        } else {
            EXPECT_EQ(EditValue(), "");
            EXPECT_EQ(RefValue(), "");
        }
        // What each path leaves selected: a reload and a move keep the text.
        bool expectText =
            std::string(path.name) == "filter on" || std::string(path.name) == "new text named" ||
            std::string(path.name) == "text selected" || std::string(path.name) == "reload" ||
            std::string(path.name) == "move to" || std::string(path.name) == "filter off";
        EXPECT_EQ(textSelected, expectText);
        // The next path starts from the files again, without being asked.
        browser->m_modified = false;
    }
}

// The search row's tools and a reload fill the tree anew: the open groups and
// the selected text stay where they still exist, and while the filter is on
// the tree keeps showing only the matches of the field.
TEST_F(EditStateTest, ToolsAndReloadKeepTheOpenGroupsAndTheSelectedText) {
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<wxString> menuTexts;  // what the group Menu shows after it
        bool hudClosed;                   // the group the user closed is still closed
    };
    const std::vector<wxString> all = {"TXT_START", "TXT_QUIT"};
    const Step steps[] = {
        {"search in text on", [&]() { SearchInText(true); }, all, true},
        {"search in text off", [&]() { SearchInText(false); }, all, true},
        {"filter on", [&]() { Filter(true); }, {"TXT_QUIT"}, false},
        {"reload while filtered", [&]() { Command(ID_TB_RELOAD); }, {"TXT_QUIT"}, false},
        // No translation holds the field's text: nothing matches.
        {"search in text while filtered", [&]() { SearchInText(true); }, {}, false},
        {"filter off",
         [&]() {
             SearchInText(false);
             Filter(false);
         },
         all, false},
    };
    ASSERT_TRUE(Select("TXT_QUIT"));
    tree()->Collapse(Find("Hud"));
    tree()->GetSearchField()->ChangeValue("TXT_Q");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ProcessPending();
        wxTreeItemId menu = Find("Menu");
        std::vector<wxString> shown;
        if (menu.IsOk())
            shown = Children(menu);
        EXPECT_EQ(shown, step.menuTexts);
        if (step.menuTexts.empty())
            continue;
        EXPECT_TRUE(tree()->IsExpanded(menu));
        if (step.hudClosed) {
            EXPECT_FALSE(tree()->IsExpanded(Find("Hud")));
        }
        EXPECT_EQ(tree()->GetItemText(tree()->GetSelection()), "TXT_QUIT");
    }
}

TEST_F(EditStateTest, NamedNewTextIsSelectedWithItsEditorFocused) {
    ASSERT_TRUE(Select("Hud"));
    Command(ID_TB_NEW_TEXT);
    Enter("fresh");
    ProcessPending();
    ASSERT_EQ(tree()->GetItemText(tree()->GetSelection()), "FRESH");
    EXPECT_TRUE(browser->m_editText->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), browser->m_editText);
    Type("Frisch");
    EXPECT_EQ(Stored("FRESH", 0), "Frisch");
}

TEST_F(EditStateTest, F2WithALabelEditorOpenOpensNoSecondOne) {
    ASSERT_TRUE(Select("TXT_QUIT"));
    PressKeyInTree(WXK_F2);
    wxTextCtrl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    PressKeyInTree(WXK_F2);
    EXPECT_EQ(Editor(), editor);
    Escape();
}

}  // namespace
