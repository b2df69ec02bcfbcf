// The browser's layout, tree, display and editing, driven through real widgets.
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

// Three languages, groups with and without limits, texts in a mixed order, and
// accented Windows-1252 bytes.
class StandardBrowserTest : public BrowserTest {
protected:
    void SetUp() override {
        // Groups are given as name, minimum and maximum length; texts as identifier, group index
        // and one translation per language. An empty string is an untranslated text, so DATA_X and
        // NOTE_A exist in English only. The French name is split after \xE7 because a hex escape
        // would otherwise swallow the following "a", itself a hex digit.
        Open({{"English", "English"},
              {"Fran\xE7"
               "ais",
               "French"},
              {"Deutsch", "German"}},
             {{"Menu", 0, 20}, {"Hud", 5, 10}, {"Data", 0, 0}, {"Notes", 3, 0}},
             {{"TXT_START", 0, {"Start", "D\xE9marrer", "Starten"}},
              {"HUD_SCORE", 1, {"Score", "Score", "Punkte"}},
              {"TXT_QUIT", 0, {"Quit", "Quitter", "Beenden"}},
              {"HUD_LONG", 1, {"Eleven char", "Onze carac", "Elf Zeichen"}},
              {"DATA_X", 2, {"caf\xE9 ni\xF1o gar\xE7on \x80 wait", "", ""}},
              {"NOTE_A", 3, {"A note that goes on and on", "", ""}}});
    }
};

TEST_F(StandardBrowserTest, ConstructionState) {
    EXPECT_EQ(browser->GetTitle(), "Scrivane - Game.ini");
    EXPECT_EQ(browser->GetId(), ID_TEXT_BROWSER);
    EXPECT_EQ(browser->GetEscapeId(), wxID_NONE);
    for (wxNotebook* notebook : {browser->m_refNotebook, browser->m_editNotebook}) {
        ASSERT_EQ(notebook->GetPageCount(), 3u);
        // Each tab counts its language's translated texts.
        EXPECT_EQ(notebook->GetPageText(0), "English 6/6");
        // Four of six: the French strings of DATA_X and NOTE_A are empty, and so are the German
        // ones. The expected name is UTF-8 here, while the fixture supplied it as a Windows-1252
        // byte.
        EXPECT_EQ(notebook->GetPageText(1), wxString::FromUTF8("Fran\xC3\xA7"
                                                               "ais 4/6"));
        EXPECT_EQ(notebook->GetPageText(2), "Deutsch 4/6");
        EXPECT_EQ(notebook->GetSelection(), 0);
    }
    // Without a selected text there is nothing to edit, so the whole edit notebook is disabled,
    // yet the text control itself stays editable for the first selection.
    EXPECT_FALSE(browser->m_editNotebook->IsEnabled());
    EXPECT_TRUE(browser->m_refText->GetValue().empty());
    EXPECT_TRUE(browser->m_editText->GetValue().empty());
    EXPECT_FALSE(browser->m_modified);
    EXPECT_FALSE(browser->m_newItemPending);
    EXPECT_EQ(browser->m_afterSave, nullptr);
    EXPECT_TRUE(browser->m_editText->IsEditable());
    EXPECT_FALSE(browser->m_refText->IsEditable());
    // The desktop's font, at its size and the remembered zoom.
    wxFont desktop = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (wxTextCtrl* control : {browser->m_editText, browser->m_refText}) {
        EXPECT_EQ(control->GetFont().GetFaceName(), desktop.GetFaceName());
        EXPECT_EQ(control->GetFont().GetPointSize(), desktop.GetPointSize() + browser->GetZoom());
    }
    EXPECT_EQ(browser->GetSize(), wxSize(650, 400));

    wxTreeItemId root = tree()->GetRootItem();
    // No selection and a selected root are both accepted; what matters is that no group or text
    // starts out selected.
    EXPECT_TRUE(!selectedAtConstruction.IsOk() || selectedAtConstruction == root);
    EXPECT_EQ(tree()->GetItemText(root), "Texts");
    EXPECT_TRUE(tree()->IsExpanded(root));
    // Groups are sorted by name, although the store holds them as Menu, Hud, Data, Notes.
    EXPECT_EQ(Children(root), (std::vector<wxString>{"Data", "Hud", "Menu", "Notes"}));
    // Texts are not sorted: they keep store order inside their group. Sorting would put TXT_QUIT
    // before TXT_START and HUD_LONG before HUD_SCORE.
    EXPECT_EQ(Children(Find("Menu")), (std::vector<wxString>{"TXT_START", "TXT_QUIT"}));
    EXPECT_EQ(Children(Find("Hud")), (std::vector<wxString>{"HUD_SCORE", "HUD_LONG"}));
    EXPECT_EQ(tree()->GetItemImage(Find("TXT_QUIT")), 2);
    EXPECT_EQ(tree()->GetItemImage(Find("Menu")), tree()->m_closedImage);
    EXPECT_EQ(tree()->GetItemImage(Find("Menu"), wxTreeItemIcon_Expanded), tree()->m_openImage);
}

TEST_F(StandardBrowserTest, ToolbarAndPopupMenus) {
    struct Tool {
        int id;
        const char* label;
        const char* help;
    } tools[] = {{ID_TB_SAVE, "Save", "Save (Ctrl+S)"},
                 {ID_TB_RELOAD, "Reload", "Reload (F5)"},
                 {ID_TB_EXPAND, "Expand", "Expand"},
                 {ID_TB_COLLAPSE, "Collapse", "Collapse"},
                 {ID_TB_COMMIT, "", "Commit"},
                 {ID_TB_UPDATE, "", "Update"},
                 {ID_TB_CHARMAP, "", "Char Map"},
                 {ID_TB_FIND_REPLACE, "Find and Replace", "Find and Replace (Ctrl+H)"}};
    // Starts below the first valid position, so that a tool at position 0 passes. Since each
    // position must exceed the one before, the table above also fixes the order of the tools.
    int lastPosition = -1;
    for (const Tool& tool : tools) {
        const wxToolBarToolBase* found = browser->m_toolBar->FindById(tool.id);
        ASSERT_NE(found, nullptr) << tool.id;
        EXPECT_EQ(found->GetLabel(), tool.label);
        EXPECT_EQ(found->GetShortHelp(), tool.help);
        EXPECT_TRUE(found->IsEnabled());
        int position = browser->m_toolBar->GetToolPos(tool.id);
        EXPECT_GT(position, lastPosition);
        lastPosition = position;
    }
    // The seven tools and three separators of the window, then the helpers' one.
    EXPECT_EQ(browser->m_toolBar->GetToolsCount(), 11u);
    EXPECT_TRUE(browser->m_toolBar->FindById(ID_TB_SAVE)->GetDisabledBitmap().IsOk());

    EXPECT_EQ(browser->m_rootMenu->GetMenuItemCount(), 1u);
    EXPECT_EQ(browser->m_rootMenu->GetLabel(ID_TB_NEW_GROUP), "New Group");
    EXPECT_EQ(browser->m_groupMenu->GetMenuItemCount(), 3u);  // no "Property" without the flag
    EXPECT_EQ(browser->m_groupMenu->FindItem(ID_TB_PROPERTY_GROUP), nullptr);
    EXPECT_EQ(browser->m_textMenu->GetMenuItemCount(), 3u);
    // Found by position, not by id, so the check also pins the submenu as the third and last
    // entry.
    wxMenuItem* moveTo = browser->m_textMenu->FindItemByPosition(2);
    EXPECT_EQ(moveTo->GetId(), ID_TB_MOVE_TO);
    EXPECT_EQ(moveTo->GetItemLabel(), "Move to...");
    ASSERT_EQ(moveTo->GetSubMenu(), browser->m_moveToMenu);
    // In store order, with the ids of their indexes.
    const char* groups[] = {"Menu", "Hud", "Data", "Notes"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(browser->m_moveToMenu->GetLabel(ID_TB_MOVE_TO_FIRST + i), groups[i]);
}

TEST_F(BrowserTest, PropertyEntryFollowsTheStoreFlagAtConstruction) {
    Open(TwoLanguages(), {{"Menu", 0, 0}}, {}, true);
    // Must hold before the next line, which dereferences the entry at position 3: the flag appends
    // it after the three entries that are there without it.
    ASSERT_NE(browser->m_groupMenu->FindItem(ID_TB_PROPERTY_GROUP), nullptr);
    EXPECT_EQ(browser->m_groupMenu->FindItemByPosition(3)->GetItemLabel(), "Property");
}

TEST_F(BrowserTest, MoveToEntriesShowGroupNamesAsTyped) {
    // In a menu label "&" marks the mnemonic and a tab starts the accelerator. Unescaped, this
    // name would lose its "&" and have "Team" taken for a shortcut.
    Open(TwoLanguages(), {{"R&D\tTeam", 0, 0}, {"Menu", 0, 0}}, {});
    wxMenuItem* entry = browser->m_moveToMenu->FindItem(ID_TB_MOVE_TO_FIRST);
    ASSERT_NE(entry, nullptr);
    // The label text comes back with the mnemonic markup resolved, so the "&" survives only if it
    // was escaped; the tab is expected as a space.
    EXPECT_EQ(entry->GetItemLabelText(), "R&D Team");
    EXPECT_FALSE(entry->GetAccel());
}

TEST_F(BrowserTest, OneLanguageGivesOnePageEach) {
    Open({{"English", "English"}}, {{"Menu", 0, 0}}, {{"TXT_A", 0, {"A"}}});
    EXPECT_EQ(browser->m_refNotebook->GetPageCount(), 1u);
    EXPECT_EQ(browser->m_editNotebook->GetSelection(), 0);
    ASSERT_TRUE(Select("TXT_A"));
    EXPECT_EQ(EditValue(), "A");
    EXPECT_EQ(RefValue(), "A");
}

TEST_F(StandardBrowserTest, SelectingATextShowsBothTranslationsWithoutChangingAnything) {
    // The reference page is chosen before the selection, so selecting a text has to fill each side
    // in its own page's language: English for editing, French for reference.
    browser->m_refNotebook->SetSelection(1);
    ASSERT_TRUE(Select("TXT_START"));
    EXPECT_TRUE(browser->m_editNotebook->IsEnabled());
    EXPECT_TRUE(browser->m_editText->IsEnabled());
    EXPECT_EQ(EditValue(), "Start");
    EXPECT_EQ(RefValue(), wxString::FromUTF8("D\xC3\xA9marrer"));

    browser->m_editNotebook->SetSelection(2);
    EXPECT_EQ(EditValue(), "Starten");
    // One edit control serves all three pages and is moved to the page that is shown. Code that
    // holds the control must not assume a fixed parent.
    EXPECT_EQ(browser->m_editText->GetParent(), browser->m_editNotebook->GetPage(2));
    EXPECT_FALSE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_START", 2), "Starten");

    // A group has no translation to show, and nothing can be typed for it.
    ASSERT_TRUE(Select("Menu"));
    EXPECT_FALSE(browser->m_editNotebook->IsEnabled());
    EXPECT_TRUE(EditValue().empty());
    EXPECT_TRUE(RefValue().empty());
    // Turning a page refills the control, here with nothing. If that refill counted as typing, it
    // would overwrite the text selected before the group, which the last check rules out.
    browser->m_editNotebook->SetSelection(0);
    EXPECT_TRUE(EditValue().empty());
    EXPECT_FALSE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_START", 0), "Start");
}

TEST_F(StandardBrowserTest, TypingStoresAtOnceAndClearingStoresTheEmptyText) {
    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("!");
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit!");
    EXPECT_TRUE(browser->m_modified);

    // The same content again changes nothing.
    browser->m_modified = false;
    // A text event sent by hand while the control still holds "Quit!". The handler has to compare
    // the content with the store, since the event alone does not prove an edit.
    wxCommandEvent same(wxEVT_TEXT, ID_TB_EDIT_TEXT);
    same.SetEventObject(browser->m_editText);
    browser->m_editText->GetEventHandler()->ProcessEvent(same);
    EXPECT_FALSE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit!");

    // Emptied by hand, the text is untranslated again: the screen and the
    // store agree.
    browser->m_editText->Clear();
    EXPECT_TRUE(EditValue().empty());
    EXPECT_EQ(Stored("TXT_QUIT", 0), "");
    EXPECT_TRUE(browser->m_modified);

    // Showing texts changes nothing.
    browser->m_modified = false;
    // Leaving and coming back fills the control twice, the second time with the emptied text.
    // Neither may set the flag cleared above.
    ASSERT_TRUE(Select("TXT_START"));
    ASSERT_TRUE(Select("TXT_QUIT"));
    EXPECT_EQ(EditValue(), "");
    EXPECT_FALSE(browser->m_modified);
    // Clearing affected the English translation only; the other languages of the same text keep
    // theirs.
    EXPECT_EQ(Stored("TXT_QUIT", 1), "Quitter");
}

TEST_F(StandardBrowserTest, ReferenceMirrorsTheEditPageOnlyOnTheSameLanguage) {
    // Both notebooks start on page 0, so the two sides show the same language and typing must
    // appear in the reference at once.
    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("X");
    EXPECT_EQ(RefValue(), "QuitX");

    // From here the sides differ: "Y" goes into the English text, giving "QuitXY", while the
    // reference keeps showing the French one.
    browser->m_refNotebook->SetSelection(1);
    EXPECT_EQ(RefValue(), "Quitter");
    Type("Y");
    EXPECT_EQ(RefValue(), "Quitter");
    EXPECT_EQ(Stored("TXT_QUIT", 0), "QuitXY");
}

TEST_F(StandardBrowserTest, LengthCheckKeepsATextOutOfItsGroupRange) {
    ASSERT_TRUE(Select("HUD_SCORE"));  // "Score": 5 characters, group min 5 max 10
    // Leaving with exactly 5 characters succeeds, so the minimum is inclusive.
    ASSERT_TRUE(Select("TXT_QUIT"));
    ASSERT_TRUE(Select("HUD_SCORE"));

    // Removes the final "e", leaving "Scor", one below the minimum. The short value may stand
    // while it is being edited; the range is tested when the selection is about to move.
    browser->m_editText->Remove(4, 5);  // 4 characters
    // Refused without a message box (any box would fail the test): the
    // reason is in the notice bar.
    EXPECT_FALSE(Select("TXT_QUIT"));
    EXPECT_EQ(tree()->GetSelection(), Find("HUD_SCORE"));
    EXPECT_EQ(browser->GetNotice(),
              "Input text is out of characters range for group 'Hud': Min. 5 characters, Max. 10 "
              "characters");

    // "Scor" plus "eBoard" is exactly 10, the inclusive maximum, so the next selection succeeds.
    Type("eBoard");  // 10 characters
    EXPECT_EQ(EditValue(), "ScoreBoard");
    EXPECT_TRUE(Select("TXT_QUIT"));

    // Eleven characters can only come from the store; shown whole, never cut.
    ASSERT_TRUE(Select("HUD_LONG"));
    EXPECT_EQ(EditValue(), "Eleven char");
    // The check looks at the current length, not at whether the text was edited: 11 characters
    // exceed the maximum of 10 even though nothing was typed.
    EXPECT_FALSE(Select("TXT_QUIT"));
    EXPECT_EQ(Stored("HUD_LONG", 0), "Eleven char");
    browser->m_editText->Remove(0, 1);  // shortening is always possible
    EXPECT_TRUE(Select("TXT_QUIT"));
    EXPECT_EQ(Stored("HUD_LONG", 0), "leven char");
}

TEST_F(StandardBrowserTest, MaximumZeroMeansNoUpperLimit) {
    // Min 0, max 0: even the empty value passes.
    ASSERT_TRUE(Select("DATA_X"));
    browser->m_editText->Clear();
    EXPECT_TRUE(Select("TXT_QUIT"));

    // Min 3, max 0: long values pass, short ones do not.
    ASSERT_TRUE(Select("NOTE_A"));
    Type(wxString('x', 200));
    // The stored note has 26 characters, and the 200 added ones all stay.
    EXPECT_EQ(EditValue().length(), 226u);
    EXPECT_TRUE(Select("TXT_QUIT"));
    ASSERT_TRUE(Select("NOTE_A"));
    // Keeps the first two characters, "A ", one short of the minimum of 3. The notice then prints
    // the maximum as the plain 0 the group holds.
    browser->m_editText->Remove(2, browser->m_editText->GetLastPosition());
    EXPECT_FALSE(Select("TXT_QUIT"));
    EXPECT_NE(browser->GetNotice().Find("Min. 3 characters, Max. 0 characters"), wxNOT_FOUND);
}

TEST_F(StandardBrowserTest, GroupMaximumStopsRealKeystrokes) {
    ASSERT_TRUE(Select("HUD_SCORE"));  // "Score", group maximum 10
    // Simulated keys go to whichever window has the focus, and land at the insertion point.
    // Pending events are processed first so that the focus change has taken effect before the keys
    // are sent.
    browser->m_editText->SetFocus();
    browser->m_editText->SetInsertionPointEnd();
    ProcessPending();
    wxUIActionSimulator keyboard;
    // Five of the nine letters fit: "Score" plus "Board" makes 10, and "game" is dropped.
    keyboard.Text("Boardgame");
    ProcessPending();
    EXPECT_EQ(EditValue(), "ScoreBoard");
    EXPECT_EQ(Stored("HUD_SCORE", 0), "ScoreBoard");
    EXPECT_TRUE(browser->m_modified);
}

TEST_F(StandardBrowserTest, GroupMaximumHoldsForEveryInputButNeverCutsStoredText) {
    // A paste or an input method reaches the control without a key event.
    ASSERT_TRUE(Select("HUD_SCORE"));
    Type("Board");
    EXPECT_EQ(EditValue(), "ScoreBoard");
    Type("XY");
    // The store is right immediately, before pending events run: the refused 12 characters never
    // reach it. The control is compared only after those events, when it has been put back.
    EXPECT_EQ(Stored("HUD_SCORE", 0), "ScoreBoard");
    ProcessPending();
    EXPECT_EQ(EditValue(), "ScoreBoard");

    ASSERT_TRUE(Select("HUD_LONG"));
    EXPECT_EQ(EditValue(), "Eleven char");
    Type("Z");
    ProcessPending();
    // The refusal restores the previous 11 characters instead of trimming to the limit of 10,
    // which would lose stored text.
    EXPECT_EQ(EditValue(), "Eleven char");
    EXPECT_EQ(Stored("HUD_LONG", 0), "Eleven char");
    // Input over the maximum is refused silently; the notice bar is used for the range message on
    // leaving and for foreign characters.
    EXPECT_TRUE(browser->GetNotice().empty());
}

TEST_F(StandardBrowserTest, Windows1252TextIsShownAndForeignCharactersAreRefused) {
    // Loading turns the ellipsis byte into three full stops; held in memory it
    // is shown as the character.
    SetTranslation(Entry("DATA_X"), 0, "caf\xE9 ni\xF1o gar\xE7on \x80 wait\x85");
    ASSERT_TRUE(Select("DATA_X"));
    EXPECT_EQ(EditValue(), wxString::FromUTF8("caf\xC3\xA9 ni\xC3\xB1o gar\xC3\xA7on "
                                              "\xE2\x82\xAC wait\xE2\x80\xA6"));
    const std::string stored = "caf\xE9 ni\xF1o gar\xE7on \x80 wait\x85";
    // Showing the text converts it to Unicode, and that must not write anything back: the bytes
    // stay as they were and the browser stays unmodified.
    EXPECT_EQ(Stored("DATA_X", 0), stored);
    EXPECT_FALSE(browser->m_modified);

    // Typed: the key never reaches the control.
    wxKeyEvent key(wxEVT_CHAR);
    // The event is built by hand because such a key may not exist on the keyboard layout; with no
    // key code, the handler has only the Unicode value to judge by.
    key.m_uniChar = 0x0100;  // not in Windows-1252
    key.m_keyCode = WXK_NONE;
    key.SetEventObject(browser->m_editText);
    browser->m_editText->GetEventHandler()->ProcessEvent(key);
    EXPECT_NE(browser->GetNotice().Find("U+0100"), wxNOT_FOUND);
    EXPECT_EQ(Stored("DATA_X", 0), stored);

    // Pasted: taken back right after.
    Type(wxString::FromUTF8("\xE4\xB8\xAD"));  // U+4E2D
    EXPECT_EQ(Stored("DATA_X", 0), stored);
    ProcessPending();
    // Windows-1252 uses one byte per character, so the number of characters shown equals the
    // number of bytes stored.
    EXPECT_EQ(EditValue().length(), stored.size());
    EXPECT_FALSE(browser->m_modified);
    EXPECT_NE(browser->GetNotice().Find("U+4E2D"), wxNOT_FOUND);
    ASSERT_TRUE(Select("TXT_QUIT"));  // leaving the text dismisses the notice
    EXPECT_TRUE(browser->GetNotice().empty());
    ASSERT_TRUE(Select("DATA_X"));

    Type(wxString::FromUTF8(" \xC3\xA9\xE2\x80\x9C"));  // " é“" are all in Windows-1252
    // U+00E9 is stored as byte E9 and U+201C as byte 93, so accepted characters outside ASCII
    // still take one byte each.
    EXPECT_EQ(Stored("DATA_X", 0), stored + " \xE9\x93");
    EXPECT_TRUE(browser->m_modified);
}

TEST_F(StandardBrowserTest, FilterByIdentifierAndByTranslation) {
    wxTreeItemId first = TextBrowser::FillTree(tree(), "quit");
    // The fill returns the first matching text, not its group, and an invalid item when nothing
    // matches. Here lower-case "quit" finds TXT_QUIT, so case is ignored.
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(tree()->GetItemText(first), "TXT_QUIT");
    // Groups without a match are left out of the filtered tree.
    EXPECT_EQ(Children(tree()->GetRootItem()), (std::vector<wxString>{"Menu"}));
    EXPECT_EQ(Children(Find("Menu")), (std::vector<wxString>{"TXT_QUIT"}));
    EXPECT_EQ(browser->m_moveToMenu->GetMenuItemCount(), 4u);  // every group stays listed

    first = TextBrowser::FillTree(tree(), "HUD_");
    EXPECT_EQ(tree()->GetItemText(first), "HUD_SCORE");
    EXPECT_EQ(Children(Find("Hud")), (std::vector<wxString>{"HUD_SCORE", "HUD_LONG"}));

    EXPECT_FALSE(TextBrowser::FillTree(tree(), "nothing like it").IsOk());
    EXPECT_TRUE(Children(tree()->GetRootItem()).empty());

    // By translation, in the edit page's language.
    SearchInText(true);
    ASSERT_TRUE(tree()->IsSearchInText());
    // The language is read when the tree is filled: "Punkte" is found with the German page
    // showing, and the same filter fails once the English page is back.
    browser->m_editNotebook->SetSelection(2);
    first = TextBrowser::FillTree(tree(), "PUNKTE");
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(tree()->GetItemText(first), "HUD_SCORE");
    EXPECT_EQ(Children(tree()->GetRootItem()), (std::vector<wxString>{"Hud"}));
    browser->m_editNotebook->SetSelection(0);
    EXPECT_FALSE(TextBrowser::FillTree(tree(), "punkte").IsOk());
    // Accented letters match their capitals.
    first = TextBrowser::FillTree(tree(), "CAF\xC9");
    // Byte C9 is the capital of E9, so the filter matches "caf\xE9" in DATA_X; folding only ASCII
    // letters would miss it.
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(tree()->GetItemText(first), "DATA_X");
}

TEST_F(StandardBrowserTest, MatchTranslationFindsTheTextByItsLabel) {
    wxTreeItemId start = Find("TXT_START");
    EXPECT_TRUE(TextBrowser::MatchTranslation("tar", start, browser));
    // "marrer" occurs only in the French translation, so it fails on the English page and matches
    // after the page is turned.
    EXPECT_FALSE(TextBrowser::MatchTranslation("marrer", start, browser));
    browser->m_editNotebook->SetSelection(1);
    EXPECT_TRUE(TextBrowser::MatchTranslation("MARRER", start, browser));
    // A group's label belongs to no text, so the lookup finds nothing and the answer is false.
    EXPECT_FALSE(TextBrowser::MatchTranslation("x", Find("Menu"), browser));

    // The index follows renames once told the store changed.
    Entry("TXT_START")->id = "TXT_BEGIN";
    browser->InvalidateTextIndex();
    // The item is looked up by its label, which is still TXT_START, a name the rebuilt index no
    // longer holds. A rename therefore needs both steps: invalidate the index and relabel the
    // item.
    EXPECT_FALSE(TextBrowser::MatchTranslation("marrer", start, browser));
    tree()->SetItemText(start, "TXT_BEGIN");
    EXPECT_TRUE(TextBrowser::MatchTranslation("marrer", start, browser));
}

TEST_F(StandardBrowserTest, ExpandAndCollapseActOnEveryGroup) {
    wxCommandEvent expand(wxEVT_MENU, ID_TB_EXPAND);
    browser->GetEventHandler()->ProcessEvent(expand);
    for (const wxString& group : Children(tree()->GetRootItem()))
        EXPECT_TRUE(tree()->IsExpanded(Find(group))) << group;
    wxCommandEvent collapse(wxEVT_MENU, ID_TB_COLLAPSE);
    browser->GetEventHandler()->ProcessEvent(collapse);
    for (const wxString& group : Children(tree()->GetRootItem()))
        EXPECT_FALSE(tree()->IsExpanded(Find(group))) << group;
    // Collapsing stops at the groups; a collapsed root would hide them too.
    EXPECT_TRUE(tree()->IsExpanded(tree()->GetRootItem()));
}

TEST_F(BrowserTest, TextsWithoutAGroupStayVisibleAndEditable) {
    Open(TwoLanguages(), {{"Menu", 5, 10}},
         {{"TXT_OK", 0, {"Hello", "Salut"}}, {"LOST", 7, {"L", "P"}}});
    wxTreeItemId holder = Find("(no group)");
    ASSERT_TRUE(holder.IsOk());
    // LOST names group 7, but only one group exists. The tree gathers such texts under an extra
    // entry placed after the real groups.
    EXPECT_EQ(Children(tree()->GetRootItem()), (std::vector<wxString>{"Menu", "(no group)"}));
    ASSERT_TRUE(Select("LOST"));
    EXPECT_EQ(EditValue(), "L");
    Type("ost");
    EXPECT_EQ(Stored("LOST", 0), "Lost");
    EXPECT_TRUE(Select("TXT_OK"));  // no limits to test: no message
    // The extra entry exists in the tree only: editing the text must not replace its unknown group
    // number.
    EXPECT_EQ(Entry("LOST")->groupID, 7);
}

TEST_F(BrowserTest, ProjectWithoutLanguages) {
    Open({}, {{"Menu", 0, 0}}, {{"TXT_A", 0, {}}});
    EXPECT_EQ(browser->m_refNotebook->GetPageCount(), 0u);
    EXPECT_EQ(browser->m_editNotebook->GetPageCount(), 0u);
    // The text has no translations at all, so selecting, matching and filtering must each cope
    // without a language page and without reading a translation that is not there.
    ASSERT_TRUE(Select("TXT_A"));
    EXPECT_TRUE(EditValue().empty());
    SearchInText(true);
    EXPECT_FALSE(TextBrowser::MatchTranslation("a", Find("TXT_A"), browser));
    EXPECT_FALSE(TextBrowser::FillTree(tree(), "a").IsOk());
    EXPECT_FALSE(browser->m_modified);
}

}  // namespace
