// The translator's helpers driven by hand in the browser opened from Load
// Project: find and replace (Ctrl+H) with its preview, one undo step for all
// its changes, the reference copied into the editor (Ctrl+Shift+R and the
// editor's popup menu), texts with the same English translated differently,
// and the search row's tool that shows only the texts needing work.
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include "src/TextBrowser/ReplaceDialog.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// Where a notebook's tab is on the screen.
wxPoint TabOnScreen(wxNotebook* notebook, int page) {
    // The tab's place is taken from its label widget in GTK, so the notebook must already be on
    // the screen with its layout done.
    GtkNotebook* gtkNotebook = GTK_NOTEBOOK(notebook->GetHandle());
    GtkWidget* label =
        gtk_notebook_get_tab_label(gtkNotebook, gtk_notebook_get_nth_page(gtkNotebook, page));
    GtkWidget* top = gtk_widget_get_toplevel(label);
    GtkAllocation at;
    gtk_widget_get_allocation(label, &at);
    int x = 0, y = 0, originX = 0, originY = 0;
    // Turns the label's centre into a point relative to the top-level window; for a label 60 by 20
    // it starts from (30, 10). The origin of that window on the screen is added below.
    gtk_widget_translate_coordinates(label, top, at.width / 2, at.height / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return wxPoint(originX + x, originY + y);
}

class HelpersByHand : public RealInputTest {
protected:
    void SetUp() override {
        RealInputTest::SetUp();
        // The replace window has to be shown for real as well as the browser, because the tests
        // type and click in it.
        SetRealModalDialogs([](wxDialog* dialog) {
            return dynamic_cast<TextBrowser*>(dialog) != nullptr ||
                   dynamic_cast<ReplaceDialog*>(dialog) != nullptr;
        });
        // "Play" three times, translated two ways; Menu holds 12 characters.
        project.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 12}},
                      {{"MENU_PLAY", 0, {"Play", "Jouer"}},
                       {"PAD_PLAY", 0, {"Play", "Lancer"}},
                       {"HUD_PLAY", 0, {"Play", "Jouer"}},
                       {"MENU_QUIT", 0, {"Quit", "Quitter"}},
                       {"MENU_LONG", 0, {"Play now", "Jouer vite"}}});
    }

    // Opens the browser on French, edited against English, every group open
    // and text selected (the notebooks take no click without one).
    void OpenOnFrench(const char* text) {
        // The order matters: a text's row can be clicked once its group is open, and the tabs once
        // a text is selected.
        WaitForBrowser();
        ClickTool(ID_TB_EXPAND, "Expand");
        ClickItem(text);
        script.Do("click the French tab below",
                  [this]() { ClickAt(TabOnScreen(browser->m_editNotebook, 1)); });
        Expect("French is edited", [&]() {
            EXPECT_EQ(browser->m_editNotebook->GetSelection(), 1);
            // The reference stays on page 0, English, while page 1, French, is edited; the tests
            // compare the two.
            EXPECT_EQ(browser->m_refNotebook->GetSelection(), 0);
        });
    }
    void ClickSearchRowTool(int id, const std::string& what) {
        // Both arguments are copied, as the step runs after this method has returned. The tool's
        // place is looked up at that moment, when the row is laid out.
        script.Do("click the " + what + " tool", [this, id, what]() {
            wxRect rect = ToolOnScreen(browser->m_tree->GetToolBar(), id);
            EXPECT_FALSE(rect.IsEmpty()) << "the " << what << " tool is not shown";
            ClickAt(rect.GetPosition() + rect.GetSize() / 2);
        });
    }
    void ClickEditor() {
        script.Do("click the editor", [this]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    }
    void Press(const std::string& what, int key, int modifiers = wxMOD_NONE) {
        Keys(what, [key, modifiers](wxUIActionSimulator& sim) { sim.Char(key, modifiers); });
    }
    // Goes to whatever has the focus, so a click or a Tab has to come first unless the window has
    // just put the focus in the right field.
    void Type(const std::string& text) {
        Keys("type " + text, [text](wxUIActionSimulator& sim) { sim.Text(text.c_str()); });
    }
    void WaitForReplaceDialog() {
        script.Add("the find and replace window is shown", [this]() {
            // Looked up each time the window is opened, so the steps after it use the window now
            // on screen and not an earlier one that has closed.
            dialog = ShownDialog<ReplaceDialog>();
            return dialog != nullptr;
        });
        script.Pause(300);
    }
    std::string French(const char* id) const {
        for (auto* node = browser->m_store->m_entries.Head(); node; node = node->next) {
            if (node->data.id == id)
                return node->data.Text(1);
        }
        return "<none>";
    }
    // Needs a selected item, as the tree is asked for its label without a check.
    wxString Selected() const {
        return browser->m_tree->GetItemText(browser->m_tree->GetSelection());
    }
    bool Marked(const char* id) const {
        return browser->m_tree->GetItemTextColour(Item(id)).IsOk();
    }

    ReplaceDialog* dialog = nullptr;
};

TEST_F(HelpersByHand, ReplaceCheckedRowsAsOneUndoStep) {
    // Starts on a text the replacement doesn't touch, so the undo later shows that the step can be
    // taken back from the editor of another text.
    OpenOnFrench("MENU_QUIT");
    ClickEditor();
    Press("Ctrl+H", 'H', wxMOD_CONTROL);
    WaitForReplaceDialog();
    Expect("the find field has the focus", [&]() {
        EXPECT_EQ(wxWindow::FindFocus(), dialog->m_find);
        EXPECT_EQ(dialog->GetTitle(), "Find and Replace in French");
    });
    // In lower case, yet it finds "Jouer": the search ignores case. PAD_PLAY says "Lancer" and
    // stays out of the plan, which leaves three rows in store order.
    Type("jouer");
    Press("Tab to the replace field", WXK_TAB);
    Type("Commencer");
    Expect("the preview: the text over the limit red and unchecked", [&]() {
        const std::vector<PlannedChange>& plan = dialog->Plan();
        ASSERT_EQ(plan.size(), 3u);
        EXPECT_EQ(plan[0].id, "MENU_PLAY");
        EXPECT_EQ(plan[1].id, "HUD_PLAY");
        EXPECT_EQ(plan[2].id, "MENU_LONG");
        EXPECT_EQ(plan[2].after, "Commencer vite");
        // "Commencer vite" has 14 characters and Menu holds 12, so the row is flagged and starts
        // unchecked. "Commencer" has 9 and fits.
        EXPECT_TRUE(plan[2].Flagged());
        EXPECT_TRUE(dialog->IsChecked(0) && dialog->IsChecked(1) && !dialog->IsChecked(2));
        EXPECT_EQ(dialog->m_preview->GetItemText(2, 2), "Commencer vite");
    });
    ScreenshotStep("replace-dialog");
    // Row 1 is HUD_PLAY. The check box is at the left edge of the row, so the point is taken from
    // the row's height, not its width.
    script.Do("click the checkbox of HUD_PLAY", [this]() {
        wxRect row;
        ASSERT_TRUE(dialog->m_preview->GetItemRect(1, row));
        ClickAt(dialog->m_preview->ClientToScreen(
            wxPoint(row.x + row.height / 2 + 2, row.y + row.height / 2)));
    });
    Expect("HUD_PLAY unchecked", [&]() { EXPECT_FALSE(dialog->IsChecked(1)); });
    // A click away from the check box gives the row the focus without toggling it; otherwise the
    // Space below would leave it unchecked.
    script.Do("click the identifier of HUD_PLAY", [this]() {
        wxRect row;
        ASSERT_TRUE(dialog->m_preview->GetItemRect(1, row));
        ClickAt(dialog->m_preview->ClientToScreen(wxPoint(row.x + 80, row.y + row.height / 2)));
    });
    Press("Space checks the row", WXK_SPACE);
    Expect("HUD_PLAY checked", [&]() { EXPECT_TRUE(dialog->IsChecked(1)); });
    Press("Space unchecks it", WXK_SPACE);
    Expect("HUD_PLAY unchecked again", [&]() { EXPECT_FALSE(dialog->IsChecked(1)); });
    script.Do("click Replace checked", [this]() {
        ClickAt(CentreOnScreen(dialog->FindWindow(ReplaceDialog::ID_REPLACE_CHECKED)));
    });
    Expect("only the checked row changed, unsaved", [&]() {
        // Asks for a shown window instead of using the dialog pointer, which belongs to a window
        // that has closed.
        EXPECT_EQ(ShownDialog<ReplaceDialog>(), nullptr);
        EXPECT_EQ(French("MENU_PLAY"), "Commencer");
        // It matched but was unchecked, so it keeps its translation, as does MENU_LONG, which was
        // never checked.
        EXPECT_EQ(French("HUD_PLAY"), "Jouer");
        EXPECT_EQ(French("MENU_LONG"), "Jouer vite");
        EXPECT_EQ(French("PAD_PLAY"), "Lancer");
        EXPECT_EQ(French("MENU_QUIT"), "Quitter");
        EXPECT_TRUE(browser->m_modified);
        EXPECT_TRUE(browser->GetTitle().EndsWith(" *"));
    });
    // Back in the editor of MENU_QUIT, the replacement is undone whole.
    ClickEditor();
    // One Ctrl+Z takes back the whole replacement. MENU_QUIT had no edit of its own, so it must
    // stay as it was.
    Press("Ctrl+Z", 'Z', wxMOD_CONTROL);
    Expect("undone", [&]() {
        EXPECT_EQ(French("MENU_PLAY"), "Jouer");
        EXPECT_EQ(French("MENU_QUIT"), "Quitter");
    });
    // Redone so that the replacement is still there when OK writes the files, which are read at
    // the end.
    Press("Ctrl+Y", 'Y', wxMOD_CONTROL);
    Expect("redone", [&]() { EXPECT_EQ(French("MENU_PLAY"), "Commencer"); });
    Press("Ctrl+H", 'H', wxMOD_CONTROL);
    WaitForReplaceDialog();
    Type("Quitter");
    Press("Tab", WXK_TAB);
    Type("Sortir");
    // The fields are filled in, so there is a change to make, but closing the window this way must
    // not apply it.
    Press("Esc closes it", WXK_ESCAPE);
    Expect("closed without a change", [&]() {
        EXPECT_EQ(ShownDialog<ReplaceDialog>(), nullptr);
        EXPECT_EQ(French("MENU_QUIT"), "Quitter");
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    std::string file = ProjectFixture::ReadFile(project.TextFolder() + "French.ini");
    EXPECT_NE(file.find("MENU_PLAY,35=Commencer\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("HUD_PLAY,35=Jouer\r\n"), std::string::npos) << file;
}

TEST_F(HelpersByHand, CtrlShiftRAndThePopupMenuCopyTheReference) {
    OpenOnFrench("MENU_QUIT");
    ClickEditor();
    Press("Ctrl+Shift+R", 'R', wxMOD_CONTROL | wxMOD_SHIFT);
    Expect("the English text in the editor", [&]() {
        // The reference replaces the whole content of the editor and reaches the store at once.
        EXPECT_EQ(browser->m_editText->GetValue(), "Quit");
        EXPECT_EQ(French("MENU_QUIT"), "Quit");
    });
    Press("Ctrl+Z", 'Z', wxMOD_CONTROL);
    // Replacing the text counts as one edit, so a single undo brings back "Quitter" in both the
    // editor and the store.
    Expect("one undo step takes it back", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Quitter");
        EXPECT_EQ(French("MENU_QUIT"), "Quitter");
    });
    script.Do("right click in the editor",
              [this]() { ClickAt(CentreOnScreen(browser->m_editText), wxMOUSE_BTN_RIGHT); });
    ScreenshotStep("editor-popup");
    // The command is the menu's last entry: Up from the top goes to it.
    Press("Up to the last entry", WXK_UP);
    Press("Enter", WXK_RETURN);
    // The undo had restored "Quitter", so "Quit" here can only come from the menu's command.
    Expect("copied through the menu", [&]() { EXPECT_EQ(French("MENU_QUIT"), "Quit"); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    std::string file = ProjectFixture::ReadFile(project.TextFolder() + "French.ini");
    EXPECT_NE(file.find("MENU_QUIT,35=Quit\r\n"), std::string::npos) << file;
}

TEST_F(HelpersByHand, TextsTranslatedDifferentlyAreMarkedAndTheWorkFilterShowsThem) {
    OpenOnFrench("PAD_PLAY");
    Expect("marked, and the notice names the others", [&]() {
        // The three share the English "Play". MENU_PLAY and HUD_PLAY agree with each other, but
        // they are marked too, because PAD_PLAY differs from them.
        for (const char* id : {"MENU_PLAY", "PAD_PLAY", "HUD_PLAY"})
            EXPECT_TRUE(Marked(id)) << id;
        EXPECT_FALSE(Marked("MENU_QUIT"));
        // Its English is "Play now", which is not the same as "Play", though it starts alike.
        EXPECT_FALSE(Marked("MENU_LONG"));
        // The notice names the others in store order and leaves out the selected text.
        EXPECT_NE(browser->GetNotice().Find(
                      "same English as MENU_PLAY, HUD_PLAY, translated differently"),
                  wxNOT_FOUND)
            << browser->GetNotice();
    });
    ClickSearchRowTool(XTreeCtrl::TOOL_OWNER_FILTER, "texts needing work");
    Expect("only the texts needing work, the selection kept", [&]() {
        EXPECT_TRUE(browser->IsWorkFilterOn());
        EXPECT_TRUE(Item("MENU_PLAY").IsOk() && Item("HUD_PLAY").IsOk());
        // A filtered text has no item in the tree, so looking it up gives an invalid one.
        EXPECT_FALSE(Item("MENU_QUIT").IsOk());
        EXPECT_FALSE(Item("MENU_LONG").IsOk());
        EXPECT_EQ(Selected(), "PAD_PLAY");
    });
    ScreenshotStep("work-filter");
    // With the search field's filter: both apply.
    ClickSearchRowTool(XTreeCtrl::TOOL_FILTER, "filter");
    script.Do("click the search field",
              [this]() { ClickAt(CentreOnScreen(browser->m_tree->GetSearchField())); });
    // Matches MENU_PLAY, MENU_QUIT and MENU_LONG, of which MENU_PLAY alone needs work. HUD_PLAY
    // needs work but doesn't match.
    Type("MENU");
    Expect("the needing work among the matches", [&]() {
        EXPECT_TRUE(Item("MENU_PLAY").IsOk());
        EXPECT_FALSE(Item("HUD_PLAY").IsOk());
        EXPECT_FALSE(Item("MENU_QUIT").IsOk());
    });
    // The search filter goes first, as HUD_PLAY has no row to click while it is on.
    ClickSearchRowTool(XTreeCtrl::TOOL_FILTER, "filter");
    ClickItem("HUD_PLAY");
    ClickSearchRowTool(XTreeCtrl::TOOL_OWNER_FILTER, "texts needing work");
    Expect("every text again, the selection kept", [&]() {
        EXPECT_FALSE(browser->IsWorkFilterOn());
        EXPECT_TRUE(Item("MENU_QUIT").IsOk() && Item("MENU_LONG").IsOk());
        EXPECT_EQ(Selected(), "HUD_PLAY");
    });
    // Translated alike, the three are no longer marked.
    ClickItem("PAD_PLAY");
    ClickEditor();
    Keys("type Jouer over Lancer", [](wxUIActionSimulator& sim) {
        // Selects "Lancer" so that the typing replaces it.
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("Jouer");
    });
    // Only PAD_PLAY was edited, but the marks of the two others depended on it, so they must go as
    // well.
    Expect("no text marked", [&]() {
        for (const char* id : {"MENU_PLAY", "PAD_PLAY", "HUD_PLAY"})
            EXPECT_FALSE(Marked(id)) << id;
        EXPECT_EQ(browser->GetNotice().Find("translated differently"), wxNOT_FOUND);
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

}  // namespace
