// The tree's popup menus and editing commands: naming, creating, deleting and
// moving groups and texts, driven through real events on a fixture project.
#include "tests/src/TextBrowser/EditingHarness.h"

namespace {

using TextList = std::vector<std::pair<std::string, int>>;

// Three groups; Menu holds three texts, Hud two, Data one.
class CommandsTest : public EditingTest {
protected:
    // Menu, Hud and Data get group indices 0, 1 and 2 from their order here, and each text names
    // its group by that index. The texts of the groups are interleaved, so store order and the
    // order under the tree's groups differ, and the tests below compare both.
    void SetUp() override {
        Open({{"English", "English"}}, {{"Menu", 0, 20}, {"Hud", 0, 0}, {"Data", 0, 0}},
             {{"TXT_START", 0, {"Start"}},
              {"HUD_SCORE", 1, {"Score"}},
              {"TXT_QUIT", 0, {"Quit"}},
              {"DATA_X", 2, {"X"}},
              {"TXT_LOAD", 0, {"Load"}},
              {"HUD_TIME", 1, {"Time"}}});
    }

    // Answers the question box of a delete, recording what it asked.
    void DeleteAnswering(int command, int answer) {
        // The macro runs the command and fails the test if the expected box does not come up. The
        // three members are overwritten by each answered box, so after a No followed by a Yes they
        // hold the second question.
        wxTEST_DIALOG(Command(command), ExpectMessage(answer, &caption, &message, &style));
    }

    wxString caption, message;
    long style = 0;
};

// The popup is told apart by pointer: RightClick is compared with the browser's own menu objects,
// one for the root, one for groups and one for texts.
TEST_F(CommandsTest, PopupMenuFollowsTheClickedItemsKind) {
    EXPECT_EQ(RightClick("Texts"), browser->m_rootMenu);
    EXPECT_EQ(RightClick("Hud"), browser->m_groupMenu);
    EXPECT_EQ(RightClick("HUD_SCORE"), browser->m_textMenu);

    // Only the text's own group is disabled in "Move to..." (ids 11033 + index).
    wxMenu* moveTo = browser->m_moveToMenu;
    // The count has to be right before the checks by id mean anything, so a mismatch ends the test
    // here.
    ASSERT_EQ(moveTo->GetMenuItemCount(), 3u);
    EXPECT_TRUE(moveTo->IsEnabled(ID_TB_MOVE_TO_FIRST + 0));
    EXPECT_FALSE(moveTo->IsEnabled(ID_TB_MOVE_TO_FIRST + 1));
    EXPECT_TRUE(moveTo->IsEnabled(ID_TB_MOVE_TO_FIRST + 2));
    // This is the same pointer as before the click, so the submenu object must stay alive and be
    // updated in place. TXT_QUIT is in group 0, so the disabled entry moves from Hud to Menu.
    RightClick("TXT_QUIT");
    EXPECT_FALSE(moveTo->IsEnabled(ID_TB_MOVE_TO_FIRST + 0));
    EXPECT_TRUE(moveTo->IsEnabled(ID_TB_MOVE_TO_FIRST + 1));
}

TEST_F(CommandsTest, NoMenuWhileEditingOrWhenTheLengthCheckKeepsTheSelection) {
    ASSERT_TRUE(Select("TXT_START"));
    Command(ID_TB_RENAME_TEXT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(RightClick("TXT_START"), nullptr);
    // The label editor has to be closed first. While it is open it suppresses the menu by itself,
    // and the length check below would not be what is tested.
    Escape();

    // Menu has a maximum of 20: a longer lower-page value cannot be left.
    Type(wxString('x', 25));
    // The 25 typed characters alone exceed the maximum of 20, so the click on Hud may neither show
    // a menu nor move the selection away from TXT_START.
    EXPECT_EQ(RightClick("Hud"), nullptr);
    EXPECT_NE(browser->GetNotice().Find("out of characters range"), wxNOT_FOUND);
    EXPECT_EQ(tree()->GetSelection(), Find("TXT_START"));
    // The counter covers both halves of the test: neither refused click may have shown a menu,
    // even briefly.
    EXPECT_EQ(recorder->menusShown, 0);
}

// Letters become upper case, and the space, the exclamation mark and the minus each become an
// underscore, while the plus stays. A name already taken gets a suffix: HELLO_WORLD_ plus _00
// gives HELLO_WORLD__00 with two underscores. The cases depend on their order, since the second
// clashes only after the first has been stored.
TEST_F(CommandsTest, RenameNormalisesTheIdentifierInStoreAndLabel) {
    struct Case {
        const char* select;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"TXT_START", "hello world!", "HELLO_WORLD_"},
        {"TXT_QUIT", "hello world!", "HELLO_WORLD__00"},  // clashes with the first
        {"DATA_X", "a+b-c", "A+B_C"},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so that every rename has to set the flag itself and cannot pass
        // on the one left by the case before.
        browser->m_modified = false;
        ASSERT_TRUE(Select(c.select)) << c.select;
        Command(ID_TB_RENAME_TEXT);
        Enter(c.typed);
        EXPECT_NE(Entry(c.stored), nullptr) << c.typed;
        EXPECT_TRUE(Find(c.stored).IsOk()) << c.stored;
        EXPECT_FALSE(Find(c.select).IsOk()) << c.select;
        EXPECT_TRUE(browser->m_modified);
    }
    // The renamed text keeps its translation and is found by its new name.
    EXPECT_EQ(Stored("HELLO_WORLD_", 0), "Start");
}

// Both ways out of the editor run on one selection, so the cancelled rename must leave TXT_QUIT
// selected for the second command. The modified flag is checked once, after both.
TEST_F(CommandsTest, RenameCancelledOrEmptyKeepsTheName) {
    ASSERT_TRUE(Select("TXT_QUIT"));
    Command(ID_TB_RENAME_TEXT);
    Escape();
    Command(ID_TB_RENAME_TEXT);
    Enter("");
    EXPECT_TRUE(Find("TXT_QUIT").IsOk());
    EXPECT_NE(Entry("TXT_QUIT"), nullptr);
    EXPECT_FALSE(browser->m_modified);
}

// The editor offers plain ITEM in both rounds. The name is made unique only when the edit is
// confirmed, which is why the second round is shown ITEM but stores ITEM_00.
TEST_F(CommandsTest, NewTextTakesTheDefaultNameMadeUnique) {
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(Select("Hud"));
        Command(ID_TB_NEW_TEXT);
        // The flag is set from the command until the edit ends, and marks an item that is in the
        // tree but not yet confirmed.
        EXPECT_TRUE(browser->m_newItemPending);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->GetValue(), "ITEM");
        EnterUnchanged();
        EXPECT_FALSE(browser->m_newItemPending);
    }
    // New texts go to the end of the store with the group index of the selected group, here 1, and
    // the entries before them keep their order and indices.
    EXPECT_EQ(Texts(), (TextList{{"TXT_START", 0},
                                 {"HUD_SCORE", 1},
                                 {"TXT_QUIT", 0},
                                 {"DATA_X", 2},
                                 {"TXT_LOAD", 0},
                                 {"HUD_TIME", 1},
                                 {"ITEM", 1},
                                 {"ITEM_00", 1}}));
    EXPECT_EQ(TextsUnder("Hud"),
              (std::vector<wxString>{"HUD_SCORE", "HUD_TIME", "ITEM", "ITEM_00"}));
    EXPECT_TRUE(browser->m_modified);

    // The new text is a text like any other: it can be selected and edited.
    ASSERT_TRUE(Select("ITEM_00"));
    Type("new");
    EXPECT_EQ(Stored("ITEM_00", 0), "new");
}

// Escape and an empty name are both treated as giving up the new item, for groups and texts alike.
// The provisional tree item has to go, and the store must be as it was, with three groups and six
// texts.
TEST_F(CommandsTest, NewItemsCancelledOrEmptyLeaveNothing) {
    struct Case {
        int command;
        const char* parent;
        bool escape;
    } cases[] = {{ID_TB_NEW_GROUP, "Texts", true},
                 {ID_TB_NEW_GROUP, "Texts", false},
                 {ID_TB_NEW_TEXT, "Data", true},
                 {ID_TB_NEW_TEXT, "Data", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Select(c.parent));
        Command(c.command);
        ASSERT_NE(Editor(), nullptr);
        if (c.escape)
            Escape();
        else
            Enter("");
        EXPECT_FALSE(browser->m_newItemPending);
        EXPECT_FALSE(Find("GROUP").IsOk());
        EXPECT_FALSE(Find("ITEM").IsOk());
    }
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Menu", "Hud", "Data"}));
    EXPECT_EQ(store->m_entries.Count(), 6);
    EXPECT_FALSE(browser->m_modified);
}

TEST_F(CommandsTest, NewGroupConfirmedIsAddedAndTheFirstTextSelected) {
    RightClick("Texts");
    Command(ID_TB_NEW_GROUP);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetValue(), "GROUP");
    EnterUnchanged();
    // The new group is appended, so the existing groups keep their indices and no text has to be
    // renumbered.
    ASSERT_EQ(store->m_groups.Count(), 4);
    const TextGroup& added = store->m_groups.Tail()->data;
    EXPECT_STREQ(added.name.c_str(), "GROUP");
    EXPECT_EQ(added.min, 0u);
    EXPECT_EQ(added.max, 0u);
    // Rebuilt: the new group in alphabetical order, with its record.
    EXPECT_EQ(Children(tree()->GetRootItem()),
              (std::vector<wxString>{"Data", "GROUP", "Hud", "Menu"}));
    TextItemRef* ref = static_cast<TextItemRef*>(tree()->GetItemData(Find("GROUP")));
    ASSERT_NE(ref, nullptr);
    // The record holds the index in the store, 3, and not the position in the tree, where GROUP
    // comes second in the alphabet.
    EXPECT_EQ(ref->group, 3);
    // The first text is meant in store order. DATA_X stands under the topmost group of the sorted
    // tree, yet TXT_START is the one selected.
    EXPECT_EQ(tree()->GetSelection(), Find("TXT_START"));
    EXPECT_TRUE(browser->m_modified);
}

// Unlike text identifiers, group names are neither normalised nor made unique. The odd name has
// leading spaces, a comma, an equals sign, a hash and brackets, characters that carry meaning in
// files of sections and key=value lines.
TEST_F(CommandsTest, GroupNamesAreKeptAsTypedAndMayRepeat) {
    RightClick("Texts");
    Command(ID_TB_NEW_GROUP);
    Enter("Menu");
    // Hud is used for the rename because two groups are now called Menu and a search by label
    // would be ambiguous.
    ASSERT_TRUE(Select("Hud"));
    Command(ID_TB_RENAME_GROUP);
    Enter("  odd, name = #1 [x]");
    EXPECT_EQ(GroupNames(),
              (std::vector<std::string>{"Menu", "  odd, name = #1 [x]", "Data", "Menu"}));
    EXPECT_TRUE(Find("  odd, name = #1 [x]").IsOk());

    // Such a name survives the project's files, as typed.
    wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
    browser->ProcessWindowEvent(save);
    // A second store reads the folder afresh, so the comparison shows what reached the disk and
    // not what the browser holds in memory.
    XTexts reread(project.TextFolder().c_str(), true);
    std::vector<std::string> names;
    for (auto* node = reread.m_groups.Head(); node != nullptr; node = node->next)
        names.push_back(node->data.name.c_str());
    EXPECT_EQ(names, GroupNames());
    EXPECT_EQ(reread.m_entries.Count(), 6);
}

// The message names the character that cannot be stored. In the second case the euro sign is
// accepted, as Windows-1252 has it at 0x80, and the arrow U+2192 after it is the one reported.
TEST_F(CommandsTest, NamesTheFilesCannotHoldAreRefused) {
    struct Case {
        const char* select;
        int command;
        wxString typed;
        const char* said;
    } cases[] = {
        {"Hud", ID_TB_RENAME_GROUP, "two\nlines", "line break"},
        {"Hud", ID_TB_RENAME_GROUP, wxString::FromUTF8("\xE2\x82\xAC \xE2\x86\x92"), "U+2192"},
        {"HUD_SCORE", ID_TB_RENAME_TEXT, wxString::FromUTF8("score \xCE\xA9"), "U+03A9"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Select(c.select));
        Command(c.command);
        wxString boxCaption, boxMessage;
        // The box comes up while the edit is being ended, so Enter itself is the code that runs
        // under the expectation.
        wxTEST_DIALOG(Enter(c.typed), ExpectMessage(wxID_OK, &boxCaption, &boxMessage));
        EXPECT_EQ(boxCaption, "Invalid name");
        EXPECT_TRUE(boxMessage.Contains(c.said)) << boxMessage;
        EXPECT_TRUE(Find(c.select).IsOk());
    }
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Menu", "Hud", "Data"}));
    EXPECT_NE(Entry("HUD_SCORE"), nullptr);
    EXPECT_FALSE(browser->m_modified);

    // A Windows-1252 character that is not ASCII is kept in a group name.
    ASSERT_TRUE(Select("Hud"));
    Command(ID_TB_RENAME_GROUP);
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the d would otherwise become part of \xBC.
    Enter(
        wxString::FromUTF8("H\xC3\xBC"
                           "d \xE2\x82\xAC"));
    // The store holds one byte per character: the two UTF-8 bytes of the u with diaeresis become
    // 0xFC, and the three of the euro sign become 0x80.
    EXPECT_EQ(GroupNames()[1],
              "H\xFC"
              "d \x80");
}

TEST_F(CommandsTest, F2OpensTheEditorExceptOnTheRoot) {
    ASSERT_TRUE(Select("HUD_TIME"));
    PressKeyInTree(WXK_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetValue(), "HUD_TIME");
    Escape();

    // The root is selected and both routes to the editor are tried, the key and the menu command,
    // since each has to refuse it.
    tree()->SelectItem(tree()->GetRootItem());
    PressKeyInTree(WXK_F2);
    EXPECT_EQ(Editor(), nullptr);
    Command(ID_TB_RENAME_GROUP);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(CommandsTest, DeleteGroupAsksWithTheCountAndKeepsLaterGroupsTexts) {
    ASSERT_TRUE(Select("Menu"));
    DeleteAnswering(ID_TB_DELETE_GROUP, wxID_NO);
    EXPECT_EQ(store->m_groups.Count(), 3);
    EXPECT_FALSE(browser->m_modified);

    ASSERT_TRUE(Select("Menu"));
    // Deleting group 0 moves the later groups down by one, and their texts must follow: Hud goes
    // from 1 to 0 and Data from 2 to 1. A text left with its old index would turn up in the wrong
    // group or in none.
    DeleteAnswering(ID_TB_DELETE_GROUP, wxID_YES);
    EXPECT_EQ(caption, "Childs detected");
    EXPECT_EQ(message,
              "Menu group contains 3 texts.\nDo you want to delete the group with all related "
              "texts?");
    // The mask includes wxCANCEL but the expected value does not, so the box must offer Yes and No
    // without a Cancel button.
    EXPECT_EQ(style & (wxYES_NO | wxCANCEL | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Hud", "Data"}));
    EXPECT_EQ(Texts(), (TextList{{"HUD_SCORE", 0}, {"DATA_X", 1}, {"HUD_TIME", 0}}));
    EXPECT_EQ(Children(tree()->GetRootItem()), (std::vector<wxString>{"Data", "Hud"}));
    EXPECT_EQ(TextsUnder("Hud"), (std::vector<wxString>{"HUD_SCORE", "HUD_TIME"}));
    EXPECT_EQ(TextsUnder("Data"), (std::vector<wxString>{"DATA_X"}));
    EXPECT_FALSE(IsTextSelected());
    EXPECT_TRUE(browser->m_modified);
}

// Data is the last group, so no index lies above it and the remaining texts keep theirs.
TEST_F(CommandsTest, DeletingTheLastGroupChangesNoOtherText) {
    ASSERT_TRUE(Select("Data"));
    DeleteAnswering(ID_TB_DELETE_GROUP, wxID_YES);
    EXPECT_EQ(message,
              "Data group contains 1 texts.\nDo you want to delete the group with all related "
              "texts?");
    EXPECT_EQ(Texts(), (TextList{{"TXT_START", 0},
                                 {"HUD_SCORE", 1},
                                 {"TXT_QUIT", 0},
                                 {"TXT_LOAD", 0},
                                 {"HUD_TIME", 1}}));

    // An empty group goes without a question.
    RightClick("Texts");
    Command(ID_TB_NEW_GROUP);
    Enter("Empty");
    ASSERT_TRUE(Select("Empty"));
    // No box is expected here, so the command runs without the dialog macro.
    Command(ID_TB_DELETE_GROUP);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Menu", "Hud"}));
}

TEST_F(CommandsTest, DeleteGroupWithAFilterDeletesTheHiddenTextsToo) {
    // ChangeValue sends no text event and ToggleTool below sends no tool event. The filter
    // therefore starts only with the event built by hand, whose integer of 1 says that the tool is
    // switched on.
    tree()->GetSearchField()->ChangeValue("QUIT");
    wxToolBar* tools = tree()->GetToolBar();
    tools->ToggleTool(XTreeCtrl::TOOL_FILTER, true);
    wxCommandEvent filter(wxEVT_TOOL, XTreeCtrl::TOOL_FILTER);
    filter.SetInt(1);
    tools->GetEventHandler()->ProcessEvent(filter);
    // Makes sure that the filter really hides two of Menu's three texts, without which the rest
    // would prove nothing.
    ASSERT_EQ(TextsUnder("Menu"), (std::vector<wxString>{"TXT_QUIT"}));

    ASSERT_TRUE(Select("Menu"));
    DeleteAnswering(ID_TB_DELETE_GROUP, wxID_YES);
    // The question counts the texts in the store, 3, and not the single one the tree shows, so the
    // user is told of the hidden ones as well.
    EXPECT_TRUE(message.StartsWith("Menu group contains 3 texts."));
    EXPECT_EQ(Texts(), (TextList{{"HUD_SCORE", 0}, {"DATA_X", 1}, {"HUD_TIME", 0}}));
}

TEST_F(CommandsTest, DeleteTextAsksAndSelectsItsGroup) {
    ASSERT_TRUE(Select("TXT_QUIT"));
    DeleteAnswering(ID_TB_DELETE_TEXT, wxID_NO);
    EXPECT_NE(Entry("TXT_QUIT"), nullptr);

    // Nothing is selected anew after the No, so a declined delete must leave TXT_QUIT selected.
    DeleteAnswering(ID_TB_DELETE_TEXT, wxID_YES);
    EXPECT_EQ(caption, "Delete text");
    EXPECT_EQ(message, "Are you sure you want to delete text 'TXT_QUIT'?");
    EXPECT_EQ(Entry("TXT_QUIT"), nullptr);
    EXPECT_EQ(TextsUnder("Menu"), (std::vector<wxString>{"TXT_START", "TXT_LOAD"}));
    EXPECT_EQ(tree()->GetSelection(), Find("Menu"));
    EXPECT_TRUE(browser->m_modified);
    // The translation search no longer finds the deleted text.
    EXPECT_EQ(browser->FindTextById("TXT_QUIT"), nullptr);
}

TEST_F(CommandsTest, MoveToPutsTheTextInTheChosenGroup) {
    ASSERT_EQ(RightClick("TXT_QUIT"), browser->m_textMenu);
    // The command id carries the group's index in the store as its distance from the first id.
    Command(ID_TB_MOVE_TO_FIRST + 2);  // Data
    // Only the group index changes. The entry stays third in the store, ahead of DATA_X, and so
    // comes first under Data.
    EXPECT_EQ(Entry("TXT_QUIT")->groupID, 2);
    // Texts are listed in store order.
    EXPECT_EQ(TextsUnder("Data"), (std::vector<wxString>{"TXT_QUIT", "DATA_X"}));
    EXPECT_EQ(TextsUnder("Menu"), (std::vector<wxString>{"TXT_START", "TXT_LOAD"}));
    EXPECT_TRUE(browser->m_modified);

    // The rebuilt menu now disables Data for it.
    RightClick("TXT_QUIT");
    EXPECT_FALSE(browser->m_moveToMenu->IsEnabled(ID_TB_MOVE_TO_FIRST + 2));
    EXPECT_TRUE(browser->m_moveToMenu->IsEnabled(ID_TB_MOVE_TO_FIRST + 0));
}

// Texts whose group index names no group are listed under their own item,
// which can be deleted with them but not renamed or given texts.
TEST_F(EditingTest, TextsWithoutAGroupCanOnlyBeDeleted) {
    // There is one group, index 0, so index 7 points past the list and LOST is the text without a
    // group.
    Open({{"English", "English"}}, {{"Menu", 0, 0}}, {{"TXT_A", 0, {"A"}}, {"LOST", 7, {"L"}}});
    ASSERT_EQ(RightClick("(no group)"), browser->m_groupMenu);
    EXPECT_FALSE(browser->m_groupMenu->IsEnabled(ID_TB_NEW_TEXT));
    EXPECT_FALSE(browser->m_groupMenu->IsEnabled(ID_TB_RENAME_GROUP));
    EXPECT_TRUE(browser->m_groupMenu->IsEnabled(ID_TB_DELETE_GROUP));
    PressKeyInTree(WXK_F2);
    EXPECT_EQ(Editor(), nullptr);

    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_DELETE_GROUP), ExpectMessage(wxID_YES, &caption, &message));
    EXPECT_TRUE(message.StartsWith("(no group) group contains 1 texts."));
    EXPECT_EQ(store->m_entries.Count(), 1);
    // Removing the item for lost texts removes no real group, so no index may be shifted down and
    // TXT_A stays in group 0.
    EXPECT_EQ(Entry("TXT_A")->groupID, 0);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Menu"}));

    // A real group's menu is whole again.
    RightClick("Menu");
    // Both kinds of item share one menu object, so the entries disabled for the item without a
    // group have to be enabled again for the next real one.
    EXPECT_TRUE(browser->m_groupMenu->IsEnabled(ID_TB_NEW_TEXT));
    EXPECT_TRUE(browser->m_groupMenu->IsEnabled(ID_TB_RENAME_GROUP));
}

}  // namespace
