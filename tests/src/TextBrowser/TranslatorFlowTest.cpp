// A translator's pass through the texts with the keyboard, in the browser shown
// modally by "Load Project": Enter, F8, Ctrl+Enter, Ctrl+S, Ctrl+Z and Esc,
// with real keystrokes. Any message box would fail the test (only the browser
// may run a modal loop here).
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "src/TextGroupProperty.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// Plays a translator's keystrokes and clicks against the modal browser and compares what the tree
// shows, what the store holds and what reaches the disk. Each test writes a small project, queues
// its steps, and LoadAndRun then opens the browser and plays them in order. The step lambdas
// therefore run later than the lines around them and may refer to the test's locals, which live
// until LoadAndRun returns. The click on OK is queued last because it ends the modal loop. Checks
// after LoadAndRun can only look at the script and the saved files.
class TranslatorFlow : public RealInputTest {
protected:
    // The tree labels a text with its id, so the result compares directly with the ids given to
    // project.Write. It needs a selected item, hence the click or key before it in the tests.
    wxString Selected() const {
        return browser->m_tree->GetItemText(browser->m_tree->GetSelection());
    }
    // Walks the store's linked list from the head to the first entry with this id. Language 0 is
    // the first language passed to project.Write.
    std::string Stored(const char* id, int language = 0) const {
        for (auto* node = browser->m_store->m_entries.Head(); node; node = node->next) {
            if (node->data.id == id)
                return node->data.Text(language);
        }
        // Differs from "", so an entry that is gone cannot pass for a text stored empty.
        return "<none>";
    }
    void Press(const std::string& what, int key, int modifiers = wxMOD_NONE) {
        // Key and modifiers are captured by value because the step runs after Press has returned.
        Keys(what, [key, modifiers](wxUIActionSimulator& sim) { sim.Char(key, modifiers); });
    }
    void Type(const std::string& text) {
        // The lambda keeps its own copy of the text, since the argument is gone by the time the
        // keys are sent.
        Keys("type " + text, [text](wxUIActionSimulator& sim) { sim.Text(text.c_str()); });
    }
    std::string LanguageFile() const {
        // Reads the file anew on each call, so it shows only what has been saved so far, not what
        // the editor or the store holds.
        return ProjectFixture::ReadFile(project.TextFolder() + "English.ini");
    }
};

TEST_F(TranslatorFlow, EnterInTheTreeGoesToTheEditorAndCtrlSSaves) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start"}}, {"TXT_QUIT", 0, {"Quit"}}});
    WaitForBrowser();
    Expect("the tree has the focus", [&]() { EXPECT_EQ(wxWindow::FindFocus(), browser->m_tree); });
    // The click selects the group but leaves it closed; the next Enter is what opens it.
    ClickItem("Menu");
    Press("Enter on a group", WXK_RETURN);
    Expect("the group opened, the browser stays", [&]() {
        EXPECT_TRUE(browser->m_tree->IsExpanded(Item("Menu")));
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
    });
    Press("Enter again", WXK_RETURN);
    Expect("the group closed", [&]() { EXPECT_FALSE(browser->m_tree->IsExpanded(Item("Menu"))); });
    Press("Enter to open it again", WXK_RETURN);
    // Down reaches a text only because the group was opened again just before. The first one is
    // TXT_START, as written in the project, although TXT_QUIT would come first by alphabet.
    Press("Down to the first text", WXK_DOWN);
    Press("Enter on the text", WXK_RETURN);
    Expect("the editor has the focus, the caret at the end", [&]() {
        EXPECT_EQ(Selected(), "TXT_START");
        EXPECT_EQ(wxWindow::FindFocus(), browser->m_editText);
        // With the caret at the end, the typed " Game" is appended and gives "Start Game";
        // anywhere else it would split the word.
        EXPECT_EQ(browser->m_editText->GetInsertionPoint(), browser->m_editText->GetLastPosition());
    });
    Type(" Game");
    Expect("the text changed, the browser stays open", [&]() {
        EXPECT_EQ(Stored("TXT_START"), "Start Game");
        // Enter and the typed keys must not reach the dialog's default button, which would close
        // the browser.
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
        EXPECT_TRUE(browser->m_modified);
    });
    Press("Ctrl+S", 'S', wxMOD_CONTROL);
    Expect("saved", [&]() {
        EXPECT_FALSE(browser->m_modified);
        EXPECT_NE(LanguageFile().find("TXT_START,35=Start Game\r\n"), std::string::npos);
        // Both texts of the project are counted, although only TXT_START was changed.
        EXPECT_TRUE(browser->GetStatus().StartsWith("Saved 2 texts;")) << browser->GetStatus();
    });
    // A change after the save, so that the status "Saved 2 texts;" has become out of date.
    Type("!");
    Expect("the status of the save went with the next change",
           [&]() { EXPECT_EQ(browser->GetStatus(), ""); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    // A step that is never fulfilled leaves the script unfinished, and Current then names it in
    // the failure message.
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

TEST_F(TranslatorFlow, F8AndCtrlEnterLeaveTheFocusInTheEditorOfTheNextText) {
    // TXT_B and TXT_C start empty, so what is typed into them is their whole text wherever the
    // caret stands.
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}},
                  {{"TXT_A", 0, {"Aye"}}, {"TXT_B", 0, {""}}, {"TXT_C", 0, {""}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_A");
    // F8 is pressed right after a click in the tree, Ctrl+Enter further down while typing in the
    // editor. Both have to end in the editor of the next text, or the word typed after them would
    // go astray.
    Press("F8", WXK_F8);
    Type("Bee");
    Expect("typed into the next text", [&]() {
        EXPECT_EQ(Selected(), "TXT_B");
        EXPECT_EQ(Stored("TXT_B"), "Bee");
        // Shows that the word went into TXT_B alone and that the move did not carry it back to the
        // text just left.
        EXPECT_EQ(Stored("TXT_A"), "Aye");
    });
    Press("Ctrl+Enter", WXK_RETURN, wxMOD_CONTROL);
    Type("Sea");
    Expect("typed into the one after", [&]() {
        EXPECT_EQ(Selected(), "TXT_C");
        EXPECT_EQ(Stored("TXT_B"), "Bee");
        EXPECT_EQ(Stored("TXT_C"), "Sea");
        // The tab counts the texts that are not empty: 1 of 3 at the start, then "Bee" and "Sea"
        // make it 3 of 3.
        EXPECT_EQ(browser->m_editNotebook->GetPageText(0), "English 3/3");
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // There was no Ctrl+S in this test, so the line is in the file because closing with OK saves.
    EXPECT_NE(LanguageFile().find("TXT_C,35=Sea\r\n"), std::string::npos);
}

TEST_F(TranslatorFlow, AClearedTranslationIsSavedEmptyAndCtrlZBringsItBack) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start"}}, {"TXT_QUIT", 0, {"Quit"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    // Moves the focus from the tree into the editor; the select-all and delete that follow are
    // meant for the text, not for the tree.
    Press("Enter", WXK_RETURN);
    Keys("select all and delete", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Char(WXK_BACK);
    });
    Expect("stored empty, counted and marked", [&]() {
        EXPECT_EQ(Stored("TXT_START"), "");
        EXPECT_TRUE(browser->m_modified);
        // TXT_START no longer counts once it is empty, which leaves TXT_QUIT as the 1 of 2.
        EXPECT_EQ(browser->m_editNotebook->GetPageText(0), "English 1/2");
        // An item without a colour of its own returns an invalid colour, so IsOk tells whether the
        // text is marked.
        EXPECT_TRUE(browser->m_tree->GetItemTextColour(Item("TXT_START")).IsOk());
    });
    Press("Ctrl+S", 'S', wxMOD_CONTROL);
    Expect("written empty", [&]() {
        EXPECT_FALSE(browser->m_modified);
        // The key stays in the file with nothing after the equals sign; the entry is not dropped.
        EXPECT_NE(LanguageFile().find("TXT_START,35=\r\n"), std::string::npos);
    });
    // Leaving the text and coming back makes the editor load it anew, which the next check needs.
    ClickItem("TXT_QUIT");
    ScreenshotStep("cleared-text-marked");
    ClickItem("TXT_START");
    Expect("still empty when shown again", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "");
        EXPECT_FALSE(browser->m_modified);  // showing a text changes nothing
    });
    // The click in the tree took the focus, so Enter returns to the editor before Ctrl+Z is
    // pressed.
    Press("Enter", WXK_RETURN);
    Press("Ctrl+Z", 'Z', wxMOD_CONTROL);
    // The undo reaches back past the save and past the visit to TXT_QUIT. Count and mark follow
    // it: 2 of 2, and no colour left on the item.
    Expect("back", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Start");
        EXPECT_EQ(Stored("TXT_START"), "Start");
        EXPECT_EQ(browser->m_editNotebook->GetPageText(0), "English 2/2");
        EXPECT_FALSE(browser->m_tree->GetItemTextColour(Item("TXT_START")).IsOk());
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // The earlier Ctrl+S had written the text empty, so this line comes from the save on OK after
    // the undo.
    EXPECT_NE(LanguageFile().find("TXT_START,35=Start\r\n"), std::string::npos);
}

TEST_F(TranslatorFlow, OneCtrlZUndoesATypedWord) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}}, {{"TXT_START", 0, {"Start"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    Press("Enter", WXK_RETURN);
    Type(" the Game");
    Expect("typed", [&]() { EXPECT_EQ(Stored("TXT_START"), "Start the Game"); });
    // Typing " the Game" counts as two steps, each a word with the space before it: the first undo
    // takes " Game", the second " the". No trailing space is left behind.
    Press("Ctrl+Z", 'Z', wxMOD_CONTROL);
    Expect("one word back", [&]() {
        EXPECT_EQ(Stored("TXT_START"), "Start the");
        EXPECT_EQ(browser->m_editText->GetValue(), "Start the");
    });
    Press("Ctrl+Z", 'Z', wxMOD_CONTROL);
    Expect("another", [&]() { EXPECT_EQ(Stored("TXT_START"), "Start"); });
    // Redo returns one word, not the whole typed run.
    Press("Ctrl+Y", 'Y', wxMOD_CONTROL);
    Expect("redone", [&]() { EXPECT_EQ(Stored("TXT_START"), "Start the"); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// The move out of a text outside its group's limits is refused, and the user
// is told in the notice bar; Esc brings back the last text within the limits.
TEST_F(TranslatorFlow, LeavingAnOutOfRangeTextShowsTheNoticeAndKeepsTheSelection) {
    // The numbers after a group's name are its minimum and maximum; the one after a text's id is
    // the index of its group. SHORT_A thus has to keep to 3 to 6 characters, while TXT_B belongs
    // to the second group, Menu.
    project.Write({{"English", "English"}}, {{"Short", 3, 6}, {"Menu", 0, 0}},
                  {{"SHORT_A", 0, {"abcd"}}, {"TXT_B", 1, {"Bee"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("SHORT_A");
    Press("Enter", WXK_RETURN);
    // Three of the four characters go, which leaves "a": 1 character where 3 are needed.
    Keys("make it too short", [](wxUIActionSimulator& sim) {
        sim.Char(WXK_BACK);
        sim.Char(WXK_BACK);
        sim.Char(WXK_BACK);
    });
    ClickItem("TXT_B");
    Expect("refused and told, without a box", [&]() {
        // The selection has to stay on the faulty text, so that the editor and the tree still
        // speak of the same entry.
        EXPECT_EQ(Selected(), "SHORT_A");
        EXPECT_EQ(browser->GetNotice(),
                  "Input text is out of characters range for group 'Short': Min. 3 characters, "
                  "Max. 6 characters");
        EXPECT_TRUE(browser->EditCounterWarns());
    });
    ScreenshotStep("out-of-range-notice");
    // The keyboard takes another way out of the text than the mouse, and the limits must hold for
    // both.
    Press("F8", WXK_F8);
    Expect("F8 refused too", [&]() { EXPECT_EQ(Selected(), "SHORT_A"); });
    // Puts the focus in the editor for certain after the refused click in the tree, so that Esc is
    // handled there.
    script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    Press("Esc", WXK_ESCAPE);
    Expect("back within the limits, the notice gone", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "abcd");
        EXPECT_EQ(Stored("SHORT_A"), "abcd");
        EXPECT_EQ(browser->GetNotice(), "");
        // In the editor Esc only restores the text; it must not close the dialog as Cancel would.
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
    });
    // The same click as before, now with 4 characters in SHORT_A, shows that only the limits had
    // held the move back.
    ClickItem("TXT_B");
    Expect("the move is taken", [&]() { EXPECT_EQ(Selected(), "TXT_B"); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

TEST_F(TranslatorFlow, FixingTheTextTakesTheNoticeAwayAndASearchWithoutMatchSaysSo) {
    // The maximum of 0 sets no upper limit: the text is accepted below with three characters.
    project.Write({{"English", "English"}}, {{"Short", 3, 0}},
                  {{"SHORT_A", 0, {"abcd"}}, {"SHORT_B", 0, {"Bee"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("SHORT_A");
    Press("Enter", WXK_RETURN);
    // "abcd" becomes "ab", one character below the minimum of 3.
    Keys("make it too short", [](wxUIActionSimulator& sim) {
        sim.Char(WXK_BACK);
        sim.Char(WXK_BACK);
    });
    ClickItem("SHORT_B");
    Expect("told", [&]() { EXPECT_NE(browser->GetNotice().Find("Min. 3"), wxNOT_FOUND); });
    script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    Keys("lengthen", [](wxUIActionSimulator& sim) {
        // The click put the caret wherever the middle of the editor is; Ctrl+End makes the "x"
        // land at the end.
        sim.Char(WXK_END, wxMOD_CONTROL);
        sim.Text("x");
    });
    // "abx" has exactly 3 characters, so the minimum itself is allowed. The notice goes while
    // typing, without a further attempt to leave the text.
    Expect("the notice went with the fault", [&]() { EXPECT_EQ(browser->GetNotice(), ""); });
    script.Do("click the search field",
              [&]() { ClickAt(CentreOnScreen(browser->m_tree->GetSearchField())); });
    Type("NOWHERE");
    Expect("not found", [&]() {
        EXPECT_TRUE(browser->m_tree->IsSearchNotFound());
        EXPECT_EQ(browser->GetNotice(), "not found");
    });
    Keys("select all and type SHORT_B", [](wxUIActionSimulator& sim) {
        // Selecting all first makes the new search replace NOWHERE; otherwise it would be appended
        // and still match nothing.
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("SHORT_B");
    });
    Expect("found again", [&]() {
        EXPECT_FALSE(browser->m_tree->IsSearchNotFound());
        EXPECT_EQ(browser->GetNotice(), "");
        // The search itself selects the match, without a click. SHORT_A can be left now because
        // its text is within the limits again.
        EXPECT_EQ(Selected(), "SHORT_B");
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

TEST_F(TranslatorFlow, ZoomKeysGrowTheTextAndTheZoomIsRemembered) {
    project.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start the game", "Commencer la partie"}}});
    // Sizes are compared with the desktop's own font, so the test does not depend on the machine's
    // settings.
    int desktopSize = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    Press("Enter", WXK_RETURN);
    Expect("the desktop's font", [&]() {
        EXPECT_EQ(browser->m_editText->GetFont().GetPointSize(), desktopSize);
        EXPECT_EQ(browser->m_refText->GetFont().GetPointSize(), desktopSize);
    });
    // Three steps up and one down leave a zoom of 2, which checks both directions at once.
    for (int i = 0; i < 3; i++)
        Press("Ctrl+Plus", '+', wxMOD_CONTROL);
    Press("Ctrl+Minus", '-', wxMOD_CONTROL);
    Expect("two points larger", [&]() {
        EXPECT_EQ(browser->GetZoom(), 2);
        EXPECT_EQ(browser->m_editText->GetFont().GetPointSize(), desktopSize + 2);
        // The reference text above grows along with the editor, though only the editor has the
        // focus.
        EXPECT_EQ(browser->m_refText->GetFont().GetPointSize(), desktopSize + 2);
    });
    ScreenshotStep("zoomed-editor");
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    ProcessPending();  // the browser goes, and its layout is kept

    // Queues a second run on the same script; the next LoadAndRun opens a browser that has to take
    // its zoom from the kept layout.
    WaitForBrowser();
    Expect("remembered", [&]() {
        EXPECT_EQ(browser->GetZoom(), 2);
        EXPECT_EQ(browser->m_editText->GetFont().GetPointSize(), desktopSize + 2);
    });
    // No text has been clicked in this run, so the key has to work without the editor having been
    // entered.
    Press("Ctrl+0", '0', wxMOD_CONTROL);
    Expect("back to the desktop's size", [&]() {
        EXPECT_EQ(browser->GetZoom(), 0);
        EXPECT_EQ(browser->m_editText->GetFont().GetPointSize(), desktopSize);
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// A value typed into the group properties is taken as a form takes it: on Tab,
// or when the user goes back to the browser; a minimum above the maximum is
// refused in the grid.
TEST_F(TranslatorFlow, TabInThePropertiesGridCommitsTheValue) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start the game"}}, {"TXT_QUIT", 0, {"Quit"}}});
    // Filled in by OpenGroupProperties below. Steps that use it have to come after that one.
    TextGroupProperty* properties = nullptr;
    // A click into the value column of the grid's row named name.
    auto clickValueOf = [&](const char* name) {
        wxPropertyGrid* grid = properties->m_grid;
        wxPGProperty* property = grid->GetProperty(name);
        // The row's rectangle ignores scrolling, so the point goes through CalcScrolledPosition
        // before it becomes a screen position. Twelve pixels right of the splitter is inside the
        // value column, and half the height is the middle of the row.
        wxRect rect = grid->GetPropertyRect(property, property);
        ClickAt(grid->ClientToScreen(grid->CalcScrolledPosition(
            wxPoint(grid->GetSplitterPosition() + 12, rect.y + rect.height / 2))));
    };
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    OpenGroupProperties("Menu", &properties);
    script.Do("click Max Characters", [&]() { clickValueOf("Max Characters"); });
    Keys("type 10 and Tab", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("10");
        sim.Char(WXK_TAB);
    });
    // "Start the game" has 14 characters, above the new maximum of 10, while "Quit" has 4. The
    // marks follow the commit without the text being selected or edited.
    Expect("taken, and the long text is marked at once", [&]() {
        EXPECT_EQ(browser->m_store->m_groups[0].max, 10u);
        EXPECT_TRUE(browser->m_modified);
        EXPECT_TRUE(browser->m_tree->GetItemTextColour(Item("TXT_START")).IsOk());
        EXPECT_FALSE(browser->m_tree->GetItemTextColour(Item("TXT_QUIT")).IsOk());
    });
    script.Do("click Max Characters again", [&]() { clickValueOf("Max Characters"); });
    // No Tab this time: the 9 is still being edited in the grid when the click on the browser's
    // tree follows.
    Keys("type 9", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("9");
    });
    // A click on another text of the group in the browser's tree.
    ClickItem("TXT_QUIT");
    Expect("taken when the user went back to the browser", [&]() {
        EXPECT_EQ(browser->m_store->m_groups[0].max, 9u);
        EXPECT_EQ(properties->m_grid->GetPropertyValueAsULongLong("Max Characters"), 9u);
    });
    // A minimum of 20 would stand above the maximum of 9 set just before.
    script.Do("click Min Characters", [&]() { clickValueOf("Min Characters"); });
    Keys("type 20 and Tab", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("20");
        sim.Char(WXK_TAB);
    });
    Expect("refused in the grid", [&]() {
        // Neither limit may change on a refusal: the old minimum of 0 stays and the maximum is not
        // raised to fit.
        EXPECT_EQ(browser->m_store->m_groups[0].min, 0u);
        EXPECT_EQ(browser->m_store->m_groups[0].max, 9u);
        EXPECT_NE(properties->GetError().Find("above the maximum"), wxNOT_FOUND);
    });
    Press("Esc", WXK_ESCAPE);
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // The groups' limits are saved in Languages.ini, not in the file of a language; the last
    // accepted maximum, 9, has to arrive there.
    EXPECT_NE(
        ProjectFixture::ReadFile(project.TextFolder() + "Languages.ini").find("Max_0,9=9\r\n"),
        std::string::npos);
}

}  // namespace
