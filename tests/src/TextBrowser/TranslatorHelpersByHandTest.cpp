// The translator's helpers in a person's hands, in the browser shown by "Load
// Project": suggestions from the project under the lower editor, copied with
// Ctrl+1/2/3 as one undo step, and the lower editor's spell checking with its
// right-click menu (a suggestion, or the project's word list).
#include <sys/wait.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "src/Spelling/SpellChecker.h"
#include "src/TextBrowser/SuggestionPanel.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// Where a notebook's tab is on the screen.
wxPoint TabOnScreen(wxNotebook* notebook, size_t page) {
    // wxNotebook is asked through its GTK widget, since the place of a tab's label is needed. The
    // page must exist and the notebook must be on the screen already, or there is no label or
    // window to measure.
    GtkNotebook* gtkNotebook = GTK_NOTEBOOK(notebook->m_widget);
    GtkWidget* child = gtk_notebook_get_nth_page(gtkNotebook, (gint)page);
    GtkWidget* label = gtk_notebook_get_tab_label(gtkNotebook, child);
    GtkAllocation at;
    gtk_widget_get_allocation(label, &at);
    int x = 0, y = 0;
    // The label's allocation is relative to the window it is drawn in, so that window's origin is
    // added. With an origin of 100,200 and a label at 10,5 sized 60 by 20, the result is the
    // label's centre, 140,215.
    gdk_window_get_origin(gtk_widget_get_window(label), &x, &y);
    return wxPoint(x + at.x + at.width / 2, y + at.y + at.height / 2);
}

// Where a character of a text control is on the screen.
wxPoint CharacterOnScreen(wxTextCtrl* control, long position) {
    // PositionToCoords gives the character's upper left corner. Two pixels to the right and half a
    // line down lands on the character itself, not on the border with the one before it. The
    // character has to be in view.
    wxPoint at = control->PositionToCoords(position);
    return control->ClientToScreen(at + wxPoint(2, control->GetCharHeight() / 2));
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, which then fails the comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunCheckSpelling(const std::string& projectPath) {
    // The quotes keep paths with spaces in one piece for the shell. The output is discarded
    // because only the exit code is judged.
    std::string command = std::string("'") + SCRIVANE_CLI_PATH + "' check '" + projectPath +
                          "' --spelling >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256. A command that did not exit normally gives -1, which cannot be taken for the success
    // value 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ShootIfAsked(const char* variable) {
    // The variable holds the path for the picture; while it is not set, nothing is written.
    wxString shot;
    if (wxGetEnv(variable, &shot))
        SaveScreenshot(shot);
}

class TranslatorHelpersByHand : public RealInputTest {
protected:
    wxString Translation(const char* id) const {
        TextEntry* entry = browser->FindTextById(id);
        return entry != nullptr ? wxString(entry->Text(1)) : wxString("<none>");
    }
};

TEST_F(TranslatorHelpersByHand, SuggestionsAreListedAndCtrlNumberCopiesOneAsOneUndoStep) {
    // TXT_TODO has the same English as TXT_PRESS_S and differs from TXT_PRESS_D only in the
    // placeholder. TXT_QUIT is translated too, but too unlike to be suggested.
    project.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}},
                  {{"TXT_PRESS_S", 0, {"Press %s to continue", "Appuyez sur %s pour continuer"}},
                   {"TXT_PRESS_D", 0, {"Press %d to continue", "Appuyez sur %d pour continuer"}},
                   {"TXT_QUIT", 0, {"Quit game", "Quitter"}},
                   {"TXT_TODO", 0, {"Press %s to continue", ""}}});
    WaitForBrowser();
    // The memory is null until it has been gathered, so the script waits for it before the checks
    // on suggestions.
    script.Add("memory ready", [&]() { return browser->m_suggestions->Memory() != nullptr; });
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_TODO");
    // The notebook below takes clicks once a text is selected.
    script.Do("click the French tab below",
              [&]() { ClickAt(TabOnScreen(browser->m_editNotebook, 1)); });
    Expect("identical first, then the close one, the other placeholder marked", [&]() {
        ASSERT_EQ(TextBrowser::SelectedLanguage(browser->m_editNotebook), 1);
        const auto& shown = browser->m_suggestions->Suggestions();
        // The assertion leaves this lambda when the count is wrong, before shown[0] and shown[1]
        // are read.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].id, "TXT_PRESS_S");
        EXPECT_EQ(shown[0].score, 100);
        EXPECT_EQ(shown[1].id, "TXT_PRESS_D");
        EXPECT_EQ(shown[1].score, 95);
        // The one mark is the %d of the suggested translation, where the text to translate has %s.
        EXPECT_EQ(shown[1].translationMarks.size(), 1u);
        EXPECT_EQ(browser->m_suggestions->RowText(0),
                  wxString::FromUTF8("Ctrl+1  100%  Press %s to continue  \u2192  "
                                     "Appuyez sur %s pour continuer"));
    });
    script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
    // Gives the editor some content of its own, so the copy has something to replace and the undo
    // something other than an empty text to return to.
    Keys("type Hi", [](wxUIActionSimulator& sim) { sim.Text("Hi"); });
    script.Pause(1200);  // the run of typing ends
    Keys("Ctrl+2", [](wxUIActionSimulator& sim) { sim.Char('2', wxMOD_CONTROL); });
    Expect("the second suggestion in the editor and the store", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Appuyez sur %d pour continuer");
        EXPECT_EQ(Translation("TXT_TODO"), "Appuyez sur %d pour continuer");
        EXPECT_TRUE(browser->m_modified);
        ShootIfAsked("SCRIVANE_SCREENSHOT_SUGGESTIONS");
    });
    // The copy removed "Hi" and put in a whole sentence; a single Ctrl+Z has to reverse both, with
    // the store following the editor.
    Keys("Ctrl+Z", [](wxUIActionSimulator& sim) { sim.Char('z', wxMOD_CONTROL); });
    Expect("one undo takes the whole copy back", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Hi");
        EXPECT_EQ(Translation("TXT_TODO"), "Hi");
    });
    Keys("Ctrl+1", [](wxUIActionSimulator& sim) { sim.Char('1', wxMOD_CONTROL); });
    // Only two suggestions are listed, so the key must leave the text alone and neither clear it
    // nor type a 3.
    Keys("Ctrl+3: there is no third",
         [](wxUIActionSimulator& sim) { sim.Char('3', wxMOD_CONTROL); });
    Expect("the first suggestion stays",
           [&]() { EXPECT_EQ(Translation("TXT_TODO"), "Appuyez sur %s pour continuer"); });
    // A filter fills the tree anew but leaves the texts as they were: the
    // memory is kept, not gathered again for every key typed in the field.
    std::shared_ptr<const ProjectMemory> gathered;
    script.Do("click the filter tool", [&]() {
        // Taken inside the step because the memory does not exist yet while the steps are queued.
        // Holding the shared pointer keeps this memory alive, so a newly gathered one could not
        // reappear at the same address and pass the comparison below.
        gathered = browser->m_suggestions->Memory();
        wxRect rect = ToolOnScreen(browser->m_tree->GetToolBar(), XTreeCtrl::TOOL_FILTER);
        ClickAt(rect.GetPosition() + rect.GetSize() / 2);
    });
    script.Do("click the search field",
              [&]() { ClickAt(CentreOnScreen(browser->m_tree->GetSearchField())); });
    Keys("type PRESS", [](wxUIActionSimulator& sim) { sim.Text("PRESS"); });
    Expect("the texts filtered, the memory the same", [&]() {
        EXPECT_FALSE(Item("TXT_QUIT").IsOk());
        EXPECT_TRUE(Item("TXT_PRESS_S").IsOk());
        // Without this, two null pointers would compare equal and the check would prove nothing.
        ASSERT_NE(gathered, nullptr);
        EXPECT_EQ(browser->m_suggestions->Memory(), gathered);
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // There was no Ctrl+S; OK saved the copy made with Ctrl+1.
    EXPECT_NE(FileBytes(project.TextFolder() + "French.ini")
                  .find("TXT_TODO,35=Appuyez sur %s pour continuer"),
              std::string::npos);
}

TEST_F(TranslatorHelpersByHand, MisspelledWordIsUnderlinedAndAddingItWritesTheWordList) {
    project.Write({{"English", "English"}, {"Klingon", "Klingon"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start the gmae", "Qapla'"}},
                   {"TXT_WELCOME", 0, {"Welcome to Zarnok", "nuqneH Zarnok"}}});
    const std::string wordList = project.TextFolder() + "WordList.txt";
    // The expected word is asked of the same dictionary the browser uses, since the first
    // suggestion depends on the dictionary installed. With no suggestion, at(0) throws and the
    // test fails here.
    const std::string fixed = SpellChecker(SpellChecker::DictionaryFor("en")).Suggest("gmae").at(0);
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    // A suggestion of the menu takes the word's place, as one undo step.
    ClickItem("TXT_START");
    // Waits for the dictionary, so the right click does not come before the word is known to be
    // misspelled.
    script.Add("the dictionary loaded, the word underlined",
               [&]() { return browser->MisspelledWords() == std::vector<std::string>{"gmae"}; });
    // In "Start the gmae" the word begins at position 10, so 11 is its "m", well inside the word.
    script.Do("right click on gmae",
              [&]() { ClickAt(CharacterOnScreen(browser->m_editText, 11), wxMOUSE_BTN_RIGHT); });
    // In the freshly opened menu Down goes to the first item, which is the best suggestion.
    Keys("choose the first suggestion", [](wxUIActionSimulator& sim) {
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    Expect("the word replaced", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Start the " + fixed);
        EXPECT_TRUE(browser->MisspelledWords().empty());
    });
    Keys("Ctrl+Z", [](wxUIActionSimulator& sim) { sim.Char('z', wxMOD_CONTROL); });
    Expect("undone at once", [&]() {
        EXPECT_EQ(browser->m_editText->GetValue(), "Start the gmae");
        // The underline has to come back with the word, so the check runs after an undo as well.
        EXPECT_EQ(browser->MisspelledWords(), std::vector<std::string>{"gmae"});
    });
    // Redo leaves the corrected word in TXT_START. The command line check further down needs this,
    // as "gmae" would be reported there.
    Keys("Ctrl+Y", [](wxUIActionSimulator& sim) { sim.Char('y', wxMOD_CONTROL); });
    ClickItem("TXT_WELCOME");
    script.Pause(300);  // painted, for the screenshot
    Expect("the word underlined", [&]() {
        EXPECT_EQ(browser->MisspelledWords(), std::vector<std::string>{"Zarnok"});
        auto underline = [&](long at) {
            wxTextAttr style;
            EXPECT_TRUE(browser->m_editText->GetStyle(at, style));
            return style.GetUnderlineType();
        };
        // In "Welcome to Zarnok" the unknown word covers positions 11 to 16, so 13 is inside it;
        // position 2 lies in "Welcome" and must stay plain.
        EXPECT_NE(underline(13), wxTEXT_ATTR_UNDERLINE_NONE);  // in "Zarnok"
        EXPECT_EQ(underline(2), wxTEXT_ATTR_UNDERLINE_NONE);   // in "Welcome"
        ShootIfAsked("SCRIVANE_SCREENSHOT_SPELLING");
    });
    script.Pause(300);
    script.Do("right click on the word",
              [&]() { ClickAt(CharacterOnScreen(browser->m_editText, 13), wxMOUSE_BTN_RIGHT); });
    // The last item of the menu.
    Keys("choose Add to the project's word list", [](wxUIActionSimulator& sim) {
        // Up in a freshly opened menu goes to the last item, so the number of suggestions above it
        // does not matter.
        sim.Char(WXK_UP);
        sim.Char(WXK_RETURN);
    });
    Expect("the list written, the word no longer underlined", [&]() {
        // The word list is written at once, before the project is saved with Ctrl+S.
        EXPECT_EQ(FileBytes(wordList), "Zarnok\n");
        EXPECT_TRUE(browser->MisspelledWords().empty());
        EXPECT_NE(browser->GetStatus().Find("\"Zarnok\" added to"), wxNOT_FOUND);
    });
    // The command line tool reads the project from disk, so the corrected text has to be saved
    // before it is run.
    Keys("Ctrl+S", [](wxUIActionSimulator& sim) { sim.Char('s', wxMOD_CONTROL); });
    Expect("the saved project passes the tool's check", [&]() {
        EXPECT_FALSE(browser->m_modified);
        // Passes because "gmae" was corrected and "Zarnok" is now in the word list.
        EXPECT_EQ(RunCheckSpelling(project.ProjectPath()), 0);
    });
    // The team's list changes on disk (an update): the editor follows it.
    script.Do("the list replaced on disk",
              [&]() { std::ofstream(wordList, std::ios::binary | std::ios::trunc) << "gmae\n"; });
    // Going to another text and back shows TXT_WELCOME anew, and by then the replaced list has to
    // count: it holds "gmae" but no longer "Zarnok".
    ClickItem("TXT_START");
    ClickItem("TXT_WELCOME");
    Expect("the word is unknown again",
           [&]() { EXPECT_EQ(browser->MisspelledWords(), std::vector<std::string>{"Zarnok"}); });
    // A language without a dictionary: nothing underlined, the status says so.
    script.Do("click the Klingon tab below",
              [&]() { ClickAt(TabOnScreen(browser->m_editNotebook, 1)); });
    Expect("told once, nothing underlined", [&]() {
        EXPECT_EQ(TextBrowser::SelectedLanguage(browser->m_editNotebook), 1);
        EXPECT_TRUE(browser->MisspelledWords().empty());
        EXPECT_NE(browser->GetStatus().Find("No spelling dictionary for Klingon"), wxNOT_FOUND);
        // Clears the message so that a second one would be seen in the next check.
        browser->ShowStatus("");
    });
    ClickItem("TXT_START");
    Expect("not told again", [&]() { EXPECT_EQ(browser->GetStatus(), ""); });
    // No text has changed since Ctrl+S, so Cancel has nothing to discard.
    ClickButton(wxID_CANCEL, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

}  // namespace
