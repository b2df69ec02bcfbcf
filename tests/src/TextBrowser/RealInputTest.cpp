// The editor in a person's hands: the browser shown modally by "Load Project",
// driven by real mouse clicks and keystrokes.
#include <sys/stat.h>
#include <wx/propgrid/propgrid.h>

#include <fstream>

#include "src/TextBrowser/TextBrowserTools.h"
#include "src/TextGroupProperty.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// The value cell of a row of the grid, on the screen.
wxPoint ValueCellOnScreen(wxPropertyGrid* grid, const char* row) {
    wxPGProperty* property = grid->GetProperty(row);
    // The rectangle is in the grid's logical coordinates, which ignore scrolling. It therefore
    // goes through CalcScrolledPosition before it becomes a screen point.
    wxRect rect = grid->GetPropertyRect(property, property);
    // A few pixels right of the splitter lies in the value column; a press on the splitter itself
    // would start dragging it.
    int x = grid->GetSplitterPosition() + 12;
    return grid->ClientToScreen(grid->CalcScrolledPosition(wxPoint(x, rect.y + rect.height / 2)));
}

class GroupPropertiesByHand : public RealInputTest {};

// The calls up to LoadAndRun only queue steps. They run inside the browser's modal loop, and the
// checks after LoadAndRun see what is left once the browser has closed.
TEST_F(GroupPropertiesByHand, ClickTypeAndEnterSetTheLimitAndSaveWritesIt) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 10}, {"Hud", 0, 0}},
                  {{"TXT_START", 0, {"Start"}}, {"HUD_SCORE", 1, {"Score"}}});
    // Still null while the steps are queued and filled in when the window shows, so the steps
    // capture it by reference. It outlives them because LoadAndRun returns only after the browser
    // has closed.
    TextGroupProperty* properties = nullptr;
    WaitForBrowser();
    OpenGroupProperties("Menu", &properties);
    script.Do("click Max Characters",
              [&]() { ClickAt(ValueCellOnScreen(properties->m_grid, "Max Characters")); });
    Keys("type 12 and Enter", [](wxUIActionSimulator& sim) {
        // Selects the old 10 first, so that the typed 12 replaces it instead of being added to it.
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("12");
        sim.Char(WXK_RETURN);
    });
    // Returning the comparison makes this a wait: the step is tried again on each tick until the
    // limit arrives or the script times out.
    script.Add("limit in the group", [&]() {
        EXPECT_TRUE(browser->IsModal());
        return browser->m_store->m_groups[0].max == 12u;
    });
    // Only the maximum may have changed, and the grid must show the same value as the group.
    script.Add("checks", [&]() {
        EXPECT_EQ(browser->m_store->m_groups[0].min, 0u);
        EXPECT_TRUE(browser->m_modified);
        EXPECT_EQ(properties->m_grid->GetPropertyValueAsULongLong("Max Characters"), 12u);
        return true;
    });
    // Enter again over the property window: it is not the browser's.
    Keys("Enter over the property window", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    // Gives a browser that wrongly took the Enter as its OK time to close before the next step
    // looks.
    script.Pause(300);
    script.Add("browser still open", [&]() {
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
        return true;
    });
    // Esc drops a cell edit, and only that.
    Keys("type 7 and Esc", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("7");
        sim.Char(WXK_ESCAPE);
    });
    script.Add("edit dropped", [&]() {
        // The limit is still 12 and not the 7 that was typed, so Esc ended the cell edit without
        // closing either window.
        EXPECT_EQ(browser->m_store->m_groups[0].max, 12u);
        EXPECT_TRUE(properties->IsShown());
        EXPECT_TRUE(browser->IsModal());
        return true;
    });
    ClickTool(ID_TB_SAVE, "Save");
    // The modified flag falls when the save is done; closing before that could bring up a question
    // the script does not answer.
    script.Add("saved", [&]() { return !browser->m_modified; });
    // This must be the last step, without a pause: the browser closes on it, and a queued pause
    // would leave the script unfinished.
    ClickButton(wxID_OK, 0);
    LoadAndRun();

    // A step that times out records its own failure and sets the script to finished. This catches
    // the other case, a browser that closed with steps left.
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // Menu is group 0, hence Max_0. The line end is part of the search, so that 120 would not pass
    // for 12.
    EXPECT_NE(
        ProjectFixture::ReadFile(project.TextFolder() + "Languages.ini").find("Max_0,9=12\r\n"),
        std::string::npos);
}

}  // namespace

namespace {

class ClosingByHand : public RealInputTest {
protected:
    void TearDown() override {
        // The setting outlives the test, while the script it names is deleted with the fixture's
        // folder.
        WriteSetting(kSettingVersionControlClient, kSettingVersionControlClient.fallback);
        RealInputTest::TearDown();
    }
};

// A slow client gives the test a span of time in which OK, Enter and the close box must all be
// refused. Once the client has ended, the same OK has to work.
TEST_F(ClosingByHand, OkWhileTheClientRunsLeavesTheBrowserOpenAndClosableAfterwards) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}}, {{"TXT_START", 0, {"Start"}}});
    // The client creates these two files as it starts and as it ends, which lets the steps follow
    // it from outside.
    const std::string started = project.folder + "/started";
    const std::string ended = project.folder + "/ended";
    const std::string client = project.folder + "/slow-client.sh";
    {
        // The inner block closes the stream, so the script is completely on disk before it is made
        // executable and run.
        std::ofstream out(client);
        // The two seconds must outlast the click on OK and the Enter, each followed by a pause of
        // 250 ms, and the checks after them.
        out << "#!/bin/sh\ntouch '" << started << "'\nsleep 2\ntouch '" << ended << "'\n";
    }
    chmod(client.c_str(), 0755);
    // The single quotes keep the path one word for the shell. The script ignores the arguments
    // that the placeholders add.
    WriteSetting(kSettingVersionControlClient, "'" + client + "' {command} {path}");

    WaitForBrowser();
    ClickTool(ID_TB_COMMIT, "Commit");
    // Without this wait OK could be clicked before the client runs, when nothing yet forbids
    // closing.
    script.Add("client running", [&]() { return ProjectFixture::Exists(started); });
    // Keeps the usual pause, unlike the last click below, because this one must not end the
    // browser.
    ClickButton(wxID_OK);
    Keys("Enter", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    script.Add("still open", [&]() {
        // Checks the premise first: had the client already ended, an open browser would prove
        // nothing.
        EXPECT_FALSE(ProjectFixture::Exists(ended)) << "the client ended too soon for the test";
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
        EXPECT_TRUE(browser->IsWaitingForProgram());
        EXPECT_EQ(browser->GetNotice(), kProgramWaitNotice);
        // Close returns false when the window vetoes the close event.
        EXPECT_FALSE(browser->Close());  // the close box
        return true;
    });
    // Waits for the browser to notice the end, which may come later than the file the client
    // leaves.
    script.Add("client ended", [&]() { return !browser->IsWaitingForProgram(); });
    script.Add("open, and no longer saying so", [&]() {
        EXPECT_TRUE(ProjectFixture::Exists(ended));
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
        EXPECT_TRUE(browser->GetNotice().empty());
        return true;
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();

    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    EXPECT_EQ(window->m_store, nullptr);  // the project was released: the command returned
}

}  // namespace

namespace {

class ToolsByHand : public RealInputTest {};

// Every tool of both toolbars is on screen at the default size, has its
// tooltip, and has a name for the overflow menu of a narrower pane.
TEST_F(ToolsByHand, EveryToolIsShownAtTheDefaultSizeWithItsName) {
    project.Write({{"English", "English"}, {"Deutsch", "German"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start", "Start"}}});
    WaitForBrowser();
    script.Add("tools", [&]() {
        // How many tools fit depends on the width, so the size is pinned before any tool is looked
        // for.
        EXPECT_EQ(browser->GetSize(), wxSize(650, 400));
        for (wxToolBar* toolbar : {browser->m_toolBar, browser->m_tree->GetToolBar()}) {
            int tools = 0;
            for (size_t pos = 0; pos < toolbar->GetToolsCount(); pos++) {
                const wxToolBarToolBase* tool = toolbar->GetToolByPos((int)pos);
                // Separators take up a position in the toolbar but have neither a tooltip nor a
                // label.
                if (tool->IsSeparator())
                    continue;
                tools++;
                EXPECT_FALSE(ToolOnScreen(toolbar, tool->GetId()).IsEmpty())
                    << tool->GetShortHelp() << " is not shown";
                EXPECT_FALSE(tool->GetShortHelp().empty()) << "tool at " << pos;
                GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar->GTKGetToolbar(), (int)pos);
                // Reads the label from the GTK button itself. The cast relies on separators having
                // been skipped, since they are not tool buttons.
                const char* name = gtk_tool_button_get_label(GTK_TOOL_BUTTON(item));
                EXPECT_TRUE(name != nullptr && name[0] != 0) << "tool at " << pos;
            }
            // The loop cannot notice a tool that is gone altogether; the totals do.
            EXPECT_EQ(tools, toolbar == browser->m_toolBar ? 9 : 5);
        }
        wxString shot;
        // A picture is saved only when the environment variable is set, and its value is the file
        // name.
        if (wxGetEnv("SCRIVANE_SCREENSHOT", &shot))
            SaveScreenshot(shot);
        return true;
    });
    ClickButton(wxID_CANCEL, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

}  // namespace

namespace {

// The click helpers only queue steps. Selected, View and Marked read the tree at once, so they
// belong inside a step, when the browser is open.
class SearchByHand : public RealInputTest {
protected:
    wxString Selected() const {
        return browser->m_tree->GetItemText(browser->m_tree->GetSelection());
    }
    void ClickSearchField() {
        script.Do("click search field",
                  [this]() { ClickAt(CentreOnScreen(browser->m_tree->GetSearchField())); });
    }
    void ClickSearchRowTool(int id, const std::string& what) {
        script.Do("click the " + what + " tool", [this, id, what]() {
            wxRect rect = ToolOnScreen(browser->m_tree->GetToolBar(), id);
            EXPECT_FALSE(rect.IsEmpty()) << "the " << what << " tool is not shown";
            ClickAt(rect.GetPosition() + rect.GetSize() / 2);
        });
    }
    void ClickFilterTool() { ClickSearchRowTool(XTreeCtrl::TOOL_FILTER, "filter"); }
    // What the tree shows: the open groups, then the selected element.
    std::string View() const {
        // With Menu open, Hud closed and TXT_QUIT selected this gives "Menu open, TXT_QUIT": a
        // closed group adds nothing. One comparison thus covers both groups and the selection.
        std::string view;
        for (const char* group : {"Menu", "Hud"})
            view += browser->m_tree->IsExpanded(Item(group)) ? std::string(group) + " open, " : "";
        return view + Selected().ToStdString();
    }
    bool Marked(const char* id) const {
        // A valid colour is the mark, as an unmarked item has none of its own. The text must be in
        // the tree at that moment.
        return browser->m_tree->GetItemTextColour(Item(id)).IsOk();
    }
};

// Texts that need the translator are marked as the tree is made: when the
// browser opens and when a filter typed by hand makes it again.
TEST_F(SearchByHand, MarksStandInTheFirstTreeAndInAFilteredOne) {
    // Two texts lack English and none lacks French, so the marks also show which language was
    // examined.
    project.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start", "Jouer"}},
                   {"TXT_QUIT", 0, {"", "Quitter"}},
                   {"OPT_SOUND", 0, {"", "Son"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    Expect("marked on opening", [&]() {
        EXPECT_EQ(browser->m_editNotebook->GetSelection(), 0);  // English is edited
        EXPECT_TRUE(Marked("TXT_QUIT"));
        EXPECT_TRUE(Marked("OPT_SOUND"));
        EXPECT_FALSE(Marked("TXT_START"));
    });
    // The filter goes on before the typing, so that the letters hide rows instead of only moving
    // the selection.
    ClickFilterTool();
    ClickSearchField();
    Keys("type TXT", [](wxUIActionSimulator& sim) { sim.Text("TXT"); });
    Expect("marked in the filtered tree", [&]() {
        // The missing OPT_SOUND shows that the tree was really made again, so the marks checked
        // next are not left over from the first one.
        EXPECT_FALSE(Item("OPT_SOUND").IsOk());
        EXPECT_TRUE(Marked("TXT_QUIT"));
        EXPECT_FALSE(Marked("TXT_START"));
    });
    ClickButton(wxID_CANCEL, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// The tree with every row of a filter shown: a click hits the row under the
// pointer and Down steps on past the bottom of the pane, each showing its text.
TEST_F(SearchByHand, AClickAndDownInTheFilteredTreeShowTheTextUnderThePointer) {
    // Twelve texts in each of two groups, TXT_A_0 to TXT_A_11 and TXT_B_0 to TXT_B_11. All match
    // the filter, and they are more rows than the pane can show.
    std::vector<FixtureText> texts;
    for (int group = 0; group < 2; group++) {
        for (int n = 0; n < 12; n++) {
            // Group 1 and n 8 give the suffix B_8, hence the identifier TXT_B_8 with the text
            // "Text B_8".
            std::string suffix = std::string(1, (char)('A' + group)) + "_" + std::to_string(n);
            texts.push_back({"TXT_" + suffix, group, {"Text " + suffix}});
        }
    }
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}, {"Hud", 0, 0}}, texts);
    WaitForBrowser();
    ClickFilterTool();
    ClickSearchField();
    Keys("type TXT", [](wxUIActionSimulator& sim) { sim.Text("TXT"); });
    ClickItem("TXT_B_8");  // near the bottom of the pane
    Expect("the clicked text", [&]() {
        EXPECT_EQ(Selected(), "TXT_B_8");
        EXPECT_EQ(browser->m_editText->GetValue(), "Text B_8");
    });
    // Three steps from TXT_B_8 end on TXT_B_11, the last row of the tree.
    for (int step = 0; step < 3; step++)
        Keys("Down", [](wxUIActionSimulator& sim) { sim.Char(WXK_DOWN); });
    Expect("three texts further, on the screen", [&]() {
        EXPECT_EQ(Selected(), "TXT_B_11");
        EXPECT_EQ(browser->m_editText->GetValue(), "Text B_11");
        wxRect row;
        // ASSERT_TRUE needs a function that returns nothing, which Expect takes; a step given to
        // Add directly returns a bool and could not use it.
        ASSERT_TRUE(browser->m_tree->GetBoundingRect(browser->m_tree->GetSelection(), row));
        // The whole row must lie inside the pane; a row cut off at the bottom fails.
        EXPECT_TRUE(wxRect(browser->m_tree->GetClientSize()).Contains(row)) << "scrolled to it";
        wxString shot;
        if (wxGetEnv("SCRIVANE_SCREENSHOT", &shot))
            SaveScreenshot(shot);
    });
    ClickButton(wxID_CANCEL, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// The search row's tools and F5 make the tree anew: the group the user opened
// stays open, the one they closed stays closed, and their text stays selected.
TEST_F(SearchByHand, SearchInTextAndReloadKeepTheOpenGroupsAndTheSelectedText) {
    project.Write(
        {{"English", "English"}}, {{"Menu", 0, 0}, {"Hud", 0, 0}},
        {{"TXT_START", 0, {"Start"}}, {"TXT_QUIT", 0, {"Quit"}}, {"HUD_SCORE", 1, {"Score"}}});
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    // Left closes the group that is selected, so Hud is clicked first. TXT_QUIT is selected only
    // afterwards, as the text that has to survive.
    ClickItem("Hud");
    Keys("Left closes Hud", [](wxUIActionSimulator& sim) { sim.Char(WXK_LEFT); });
    ClickItem("TXT_QUIT");
    const std::string kept = "Menu open, TXT_QUIT";
    Expect("the view the user made", [&]() { EXPECT_EQ(View(), kept); });
    ClickSearchRowTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT, "Search in Text");
    Expect("kept with Search in Text on", [&]() {
        // An unchanged view alone would also pass if the click had missed the tool, so the switch
        // itself is checked too.
        EXPECT_TRUE(browser->m_tree->IsSearchInText());
        EXPECT_EQ(View(), kept);
    });
    ClickSearchRowTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT, "Search in Text");
    Expect("kept with Search in Text off", [&]() {
        EXPECT_FALSE(browser->m_tree->IsSearchInText());
        EXPECT_EQ(View(), kept);
    });
    Keys("F5 reloads", [](wxUIActionSimulator& sim) { sim.Char(WXK_F5); });
    Expect("kept over the reload", [&]() { EXPECT_EQ(View(), kept); });
    ClickButton(wxID_CANCEL, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

TEST_F(SearchByHand, EnterStepsThroughMatchesAndARefusedMoveLosesNoKey) {
    // Short asks for at least 5 characters and SHORT_A starts with 7, so the text can be left
    // until the test shortens it.
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}, {"Short", 5, 0}},
                  {{"TXT_START", 0, {"Start"}},
                   {"TXT_QUIT", 0, {"Quit"}},
                   {"TXT_LOAD", 0, {"Load"}},
                   {"SHORT_A", 1, {"abcdefg"}}});
    WaitForBrowser();
    ClickSearchField();
    Keys("type TXT", [](wxUIActionSimulator& sim) { sim.Text("TXT"); });
    Expect("first match", [&]() { EXPECT_EQ(Selected(), "TXT_START"); });
    Keys("Enter", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    Expect("next match", [&]() { EXPECT_EQ(Selected(), "TXT_QUIT"); });
    Keys("Enter", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    // The second Enter went on to TXT_LOAD, so one step back is TXT_QUIT. That the browser is
    // still open shows that the field kept Enter from pressing OK.
    Keys("Shift+Enter", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN, wxMOD_SHIFT); });
    Expect("previous match, browser open", [&]() {
        EXPECT_EQ(Selected(), "TXT_QUIT");
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
    });

    // A text shorter than its group's minimum cannot be left.
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("SHORT_A");
    script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    Keys("make it short", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("ab");
    });
    Expect("short", [&]() { EXPECT_EQ(browser->m_editText->GetValue(), "ab"); });
    // The field takes the focus although the tree selection may not leave SHORT_A; the refusal
    // concerns only the selection.
    ClickSearchField();
    Keys("select all and type LOAD", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("LOAD");
    });
    Expect("every key kept, selection kept, user told", [&]() {
        // The complete word shows that the refused move neither swallowed a letter nor took the
        // focus away during typing.
        EXPECT_EQ(browser->m_tree->GetSearchField()->GetValue(), "LOAD");
        EXPECT_EQ(Selected(), "SHORT_A");
        EXPECT_NE(browser->GetNotice().Find("Min. 5 characters"), wxNOT_FOUND);
    });
    script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    Keys("lengthen", [](wxUIActionSimulator& sim) {
        // The caret goes to the end first, so "ab" becomes "abcde": exactly 5 characters, the
        // least the group allows.
        sim.Char(WXK_END, wxMOD_CONTROL);
        sim.Text("cde");
    });
    ClickSearchField();
    // The field still holds LOAD, so Enter alone repeats the search, and now the move is allowed.
    Keys("Enter", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    Expect("search goes on", [&]() {
        EXPECT_EQ(Selected(), "TXT_LOAD");
        EXPECT_EQ(browser->m_store->m_groups.Count(), 2);
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

}  // namespace

namespace {

class SaveByHand : public RealInputTest {};

// A quote typed into a translation and saved with the tool: the headers are
// written, and the status line counts the text whose header line the quote
// breaks, as the export found it while writing.
TEST_F(SaveByHand, TheStatusCountsTheTextsThatBreakTheSavedHeaders) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start"}}, {"TXT_QUIT", 0, {"Quit"}}});
    WaitForBrowser();
    ClickItem("Menu");
    // TXT_START can be clicked only while its group is open, because a row inside a closed group
    // has no place on the screen.
    Keys("Right opens the group", [](wxUIActionSimulator& sim) { sim.Char(WXK_RIGHT); });
    ClickItem("TXT_START");
    script.Do("click into the editor", [this]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    Keys("End and a quote", [](wxUIActionSimulator& sim) {
        // Moves behind the last letter, wherever the click put the caret, so the text becomes
        // Start and a quote.
        sim.Char(WXK_END);
        sim.Text("\"");
    });
    Expect("typed", [this]() {
        // The step reads the first entry of the list and confirms its identifier before judging
        // the text.
        const TextEntry& first = browser->m_store->m_entries.Head()->data;
        EXPECT_STREQ(first.id.c_str(), "TXT_START");
        EXPECT_STREQ(first.Text(0), "Start\"");
    });
    ClickTool(ID_TB_SAVE, "Save");
    // The status line is read only once the save is over, when the modified flag has fallen.
    script.Add("saved", [this]() { return !browser->m_modified; });
    Expect("the status says it", [this]() {
        wxString status = browser->GetStatus();
        // Beginning and end are compared separately because the export path between them differs
        // from run to run. Both texts are saved and only TXT_START has a quote, hence 2 and 1.
        EXPECT_TRUE(status.StartsWith("Saved 2 texts; headers written to ")) << status;
        EXPECT_TRUE(status.EndsWith("; 1 will break the C header (F8 shows them)")) << status;
    });
    ScreenshotStep("save-counts-header-breakers");
    ClickButton(wxID_OK, 0);
    LoadAndRun();

    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // The header holds the quote just as it was typed, so the line ends in two quotes. This is the
    // text that the status counted.
    EXPECT_NE(ProjectFixture::ReadFile(project.ExportFolder() + "/English.h")
                  .find("#define TXT_START\t\t\"Start\"\"\r\n"),
              std::string::npos);
}

}  // namespace
