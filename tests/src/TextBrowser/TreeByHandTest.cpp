// The browser's tree in a person's hands: dragging a text onto another group,
// and what the tree keeps over the move.
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// Drives the browser with simulated mouse and keyboard input. The test body first queues named
// steps in the script, and LoadAndRun then plays them, so the lambdas read the browser pointer
// only when their step runs. What was saved is checked on disk after the run.
class TreeByHand : public RealInputTest {};

TEST_F(TreeByHand, DraggingATextOntoAnotherGroupMovesItAsMoveToDoes) {
    // The third value of a text is its group's index: TXT_QUIT starts in 0 (Menu) and should end
    // in 2 (Help).
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}, {"Hud", 0, 0}, {"Help", 0, 0}},
                  {{"TXT_START", 0, {"Start"}},
                   {"TXT_QUIT", 0, {"Quit"}},
                   {"HUD_SCORE", 1, {"Score"}},
                   {"HELP_KEYS", 2, {"Keys"}}});
    WaitForBrowser();
    // Open the groups by their buttons' keys: Right on each group.
    ClickItem("Menu");
    Keys("open Menu", [](wxUIActionSimulator& sim) { sim.Char(WXK_RIGHT); });
    ClickItem("Help");
    // Help has to be open too, because the drag aims at HELP_KEYS, a row inside it.
    Keys("open Help", [](wxUIActionSimulator& sim) { sim.Char(WXK_RIGHT); });
    script.Do(
        "drag TXT_QUIT onto the text of Help",
        [this]() {
            XTreeCtrl* tree = browser->m_tree;
            wxUIActionSimulator().MouseDragDrop(TreeItemOnScreen(tree, Item("TXT_QUIT")),
                                                TreeItemOnScreen(tree, Item("HELP_KEYS")));
        },
        600);
    // The moved record is the condition here; the tree is examined in the next step, once the move
    // has happened.
    script.Add("moved into Help", [this]() {
        TextEntry* entry = browser->FindTextById("TXT_QUIT");
        return entry != nullptr && entry->groupID == 2;
    });
    script.Add("as Move to leaves it", [this]() {
        XTreeCtrl* tree = browser->m_tree;
        EXPECT_TRUE(browser->m_modified);
        EXPECT_EQ(tree->GetItemText(tree->GetItemParent(Item("TXT_QUIT"))), "Help");
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "TXT_QUIT");
        // The groups open before the move are open after it.
        EXPECT_TRUE(tree->IsExpanded(Item("Menu")));
        EXPECT_TRUE(tree->IsExpanded(Item("Help")));
        // Hud was never opened, so this rules out a move that simply expands every group.
        EXPECT_FALSE(tree->IsExpanded(Item("Hud")));
        return true;
    });
    script.Do(
        "drop a text on its own group: nothing moves",
        [this]() {
            XTreeCtrl* tree = browser->m_tree;
            // This drop lands on a group's own label, where the first one landed on a text.
            wxUIActionSimulator().MouseDragDrop(TreeItemOnScreen(tree, Item("TXT_START")),
                                                TreeItemOnScreen(tree, Item("Menu")));
        },
        600);
    script.Add("still in Menu", [this]() {
        EXPECT_EQ(browser->FindTextById("TXT_START")->groupID, 0);
        return true;
    });
    ClickTool(ID_TB_SAVE, "Save");
    // The move set the flag, so its clearing shows that the save went through.
    script.Add("saved", [this]() { return !browser->m_modified; });
    ClickButton(wxID_OK, 0);
    LoadAndRun();

    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    std::string index = ProjectFixture::ReadFile(project.TextFolder() + "Languages.ini");
    // The 2 after the equals sign is Help's index.
    EXPECT_NE(index.find("1GRP,13=2\r\n"), std::string::npos) << index;
}

}  // namespace
