// The translator's view of the browser: counters, tab counts, marked texts
// with F8 / Shift+F8, warnings, undo and redo, the title and the remembered
// layout. The user paths run in the browser that the main window's "Load
// Project" shows modally, with real keystrokes.
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include <functional>

#include "src/MainWindow/MainWindow.h"
#include "src/Settings.h"
#include "src/TextEditor.h"
#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

// English and French; Hud needs at least 2 characters, Menu at most 10.
// French: HUD_SCORE lost its placeholder, TXT_QUIT and TXT_HELP are missing.
void WriteGame(ProjectFixture& project) {
    project.Write({{"English", "English"},
                   {"Fran\xE7"
                    "ais",
                    "French"}},
                  {{"Menu", 0, 10}, {"Hud", 2, 0}},
                  {{"TXT_START", 0, {"Start", "D\xE9marrer"}},
                   {"TXT_QUIT", 0, {"Quit", ""}},
                   {"HUD_SCORE", 1, {"Score %d", "Points"}},
                   {"HUD_LIVES", 1, {"Lives", "Vies"}},
                   {"TXT_HELP", 0, {"Help", ""}}});
}

// Answers the project file dialog with the fixture's project.
class GameMainWindow : public MainWindow {
public:
    explicit GameMainWindow(const std::string& project)
        : MainWindow("Scrivane"), m_project(project) {}

protected:
    bool AskProjectFile(const wxString&, long, wxString* chosen) override {
        *chosen = m_project;
        return true;
    }

private:
    wxString m_project;
};

// Takes the place of the browser's modal loop.
class DriveBrowser : public wxExpectModalBase<TextBrowser, DriveBrowser> {
public:
    explicit DriveBrowser(std::function<void(TextBrowser*)> drive) : m_drive(std::move(drive)) {}

protected:
    int OnInvoked(TextBrowser* browser) const override {
        m_drive(browser);
        return wxID_OK;
    }

private:
    std::function<void(TextBrowser*)> m_drive;
};

class TranslatorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteGame(project);
        exportPath = project.ExportFolder();  // where a save's headers go
    }
    void TearDown() override { exportPath.clear(); }

    // "Load Project" from the main window; drive runs on the browser it shows
    // modally, in place of the modal loop (the tests' dialog hook), with the
    // browser on screen for real keystrokes.
    void RunBrowser(const std::function<void()>& drive) {
        GameMainWindow* window = new GameMainWindow(project.ProjectPath());
        bool driven = false;
        wxCommandEvent load(wxEVT_MENU, ID_LOAD_PROJECT);
        wxTEST_DIALOG(window->GetEventHandler()->ProcessEvent(load),
                      DriveBrowser([&](TextBrowser* shown) {
                          driven = true;
                          browser = shown;
                          browser->Show();
                          ProcessPending();
                          drive();
                          browser->Hide();
                          browser = nullptr;
                      }));
        EXPECT_TRUE(driven);
        window->Destroy();
        ProcessPending();
    }

    bool Select(const char* id) {
        wxTreeItemId item = FindItem(browser->m_tree->GetRootItem(), id);
        EXPECT_TRUE(item.IsOk()) << id;
        browser->m_tree->SelectItem(item);
        ProcessPending();
        return browser->m_tree->GetSelection() == item;
    }
    wxTreeItemId FindItem(const wxTreeItemId& from, const wxString& label) const {
        if (browser->m_tree->GetItemText(from) == label)
            return from;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = browser->m_tree->GetFirstChild(from, cookie); child.IsOk();
             child = browser->m_tree->GetNextChild(from, cookie)) {
            wxTreeItemId found = FindItem(child, label);
            if (found.IsOk())
                return found;
        }
        return wxTreeItemId();
    }
    wxString Selected() const {
        return browser->m_tree->GetItemText(browser->m_tree->GetSelection());
    }
    bool Marked(const char* id) const {
        return browser->m_tree->GetItemTextColour(FindItem(browser->m_tree->GetRootItem(), id))
            .IsOk();
    }
    std::string French(const char* id) const {
        for (auto* node = browser->m_store->m_entries.Head(); node; node = node->next) {
            if (node->data.id == id)
                return TranslationOf(&node->data, 1);
        }
        return "(no such text)";
    }
    void EditInFrench() {
        browser->m_editNotebook->SetSelection(1);
        ProcessPending();
    }
    void FocusEditEnd() {
        browser->m_editText->SetFocus();
        browser->m_editText->SetInsertionPointEnd();
        ProcessPending();
    }
    void Keys(const char* text) {
        keyboard.Text(text);
        ProcessPending();
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        keyboard.Char(key, modifiers);
        ProcessPending();
    }
    wxString FrenchTab() const { return browser->m_editNotebook->GetPageText(1); }

    ProjectFixture project;
    TextBrowser* browser = nullptr;
    wxUIActionSimulator keyboard;
};

TEST_F(TranslatorViewTest, CountersAndTabCountsFollowTyping) {
    RunBrowser([&] {
        EXPECT_EQ(browser->GetTitle(), "Scrivane - Game.ini");
        EXPECT_EQ(browser->m_refNotebook->GetPageText(0), "English 5/5");
        EXPECT_EQ(FrenchTab(), wxString::FromUTF8("Fran\xC3\xA7"
                                                  "ais 3/5"));
        EXPECT_EQ(browser->GetEditCounter(), "");  // nothing selected
        EditInFrench();
        ASSERT_TRUE(Select("TXT_QUIT"));
        EXPECT_EQ(browser->GetRefCounter(), "4 characters / max 10");
        EXPECT_EQ(browser->GetEditCounter(), "0 characters / max 10");

        FocusEditEnd();
        Keys("Quitter");
        EXPECT_EQ(French("TXT_QUIT"), "Quitter");
        EXPECT_EQ(browser->GetEditCounter(), "7 characters / max 10");
        EXPECT_EQ(FrenchTab(), wxString::FromUTF8("Fran\xC3\xA7"
                                                  "ais 4/5"));
        // Both notebooks show the tab counts.
        EXPECT_EQ(browser->m_refNotebook->GetPageText(1), FrenchTab());
        ProcessPending();
        EXPECT_EQ(browser->GetTitle(), "Scrivane - Game.ini *");

        // Hud's minimum: one character is outside, two are inside.
        ASSERT_TRUE(Select("HUD_LIVES"));
        EXPECT_EQ(browser->GetEditCounter(), "4 characters / min 2");
        browser->m_editText->SelectAll();
        Key(WXK_DELETE);
        Keys("V");
        EXPECT_EQ(browser->GetEditCounter(), "1 character / min 2");
        EXPECT_TRUE(browser->EditCounterWarns());
        Keys("i");
        EXPECT_EQ(browser->GetEditCounter(), "2 characters / min 2");
        EXPECT_FALSE(browser->EditCounterWarns());
        EXPECT_EQ(French("HUD_LIVES"), "Vi");
        wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
        browser->GetEventHandler()->ProcessEvent(save);
    });
    // The Save tool wrote what was typed, and the headers went where they go.
    EXPECT_TRUE(ProjectFixture::Exists(project.ExportFolder() + "/French.h"));
    EXPECT_NE(ProjectFixture::ReadFile(project.TextFolder() + "French.ini")
                  .find("TXT_QUIT,35=Quitter\r\n"),
              std::string::npos);
}

TEST_F(TranslatorViewTest, F8GoesThroughTheMarkedTextsInTreeOrder) {
    RunBrowser([&] {
        EditInFrench();
        // Tree order: Hud (HUD_SCORE, HUD_LIVES), then Menu (TXT_START,
        // TXT_QUIT, TXT_HELP).
        EXPECT_TRUE(Marked("HUD_SCORE"));  // its placeholder is lost
        EXPECT_FALSE(Marked("HUD_LIVES"));
        EXPECT_FALSE(Marked("TXT_START"));
        EXPECT_TRUE(Marked("TXT_QUIT"));  // missing
        EXPECT_TRUE(Marked("TXT_HELP"));
        // With French above as well, French is still compared with the first
        // language.
        browser->m_refNotebook->SetSelection(1);
        ProcessPending();
        EXPECT_TRUE(Marked("HUD_SCORE"));
        browser->m_refNotebook->SetSelection(0);
        ProcessPending();

        browser->m_tree->SetFocus();
        ProcessPending();
        Key(WXK_F8);
        EXPECT_EQ(Selected(), "HUD_SCORE");
        EXPECT_EQ(browser->GetNotice(), "Warning: placeholders differ from English: missing %d");
        Key(WXK_F8);
        EXPECT_EQ(Selected(), "TXT_QUIT");
        EXPECT_TRUE(browser->GetNotice().empty());
        Key(WXK_F8);
        EXPECT_EQ(Selected(), "TXT_HELP");
        Key(WXK_F8);  // wraps
        EXPECT_EQ(Selected(), "HUD_SCORE");
        Key(WXK_F8, wxMOD_SHIFT);
        EXPECT_EQ(Selected(), "TXT_HELP");

        // Mending a text takes its mark away, and F8 passes it by.
        ASSERT_TRUE(Select("HUD_SCORE"));
        FocusEditEnd();
        Keys(" %d");
        EXPECT_EQ(French("HUD_SCORE"), "Points %d");
        EXPECT_FALSE(Marked("HUD_SCORE"));
        EXPECT_TRUE(browser->GetNotice().empty());
        // A header breaker is warned about and marked.
        Keys("\"");
        EXPECT_TRUE(Marked("HUD_SCORE"));
        EXPECT_EQ(browser->GetNotice(),
                  "Warning: double quote: the header line is not a valid C string");
        Key(WXK_BACK);

        // The length check still holds: an emptied Hud text cannot be left.
        ASSERT_TRUE(Select("HUD_LIVES"));
        FocusEditEnd();
        browser->m_editText->SelectAll();
        Key(WXK_DELETE);
        Key(WXK_F8);
        EXPECT_NE(browser->GetNotice().Find("out of characters range"), wxNOT_FOUND);
        EXPECT_EQ(Selected(), "HUD_LIVES");
        Keys("Vies");
        Key(WXK_F8);
        EXPECT_EQ(Selected(), "TXT_QUIT");
    });
}

TEST_F(TranslatorViewTest, UndoAndRedoRestoreTheStoredTextAcrossTextsAndLanguages) {
    RunBrowser([&] {
        EditInFrench();
        ASSERT_TRUE(Select("TXT_START"));
        FocusEditEnd();
        Keys("!?");
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer!?");
        // What was typed in one go is one step.
        Key('z', wxMOD_CONTROL);
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer");
        EXPECT_EQ(browser->m_editText->GetValue(), wxString::FromUTF8("D\xC3\xA9marrer"));
        Key('z', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer!?");

        // Another text, another language, and back: the history is kept.
        ASSERT_TRUE(Select("TXT_QUIT"));
        FocusEditEnd();
        Keys("Q");
        browser->m_editNotebook->SetSelection(0);
        ProcessPending();
        ASSERT_TRUE(Select("TXT_START"));
        EditInFrench();
        FocusEditEnd();
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer!?");
        Key('z', wxMOD_CONTROL);
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer");
        Key('z', wxMOD_CONTROL);  // nothing earlier
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer");
        Key('y', wxMOD_CONTROL);
        EXPECT_EQ(French("TXT_START"), "D\xE9marrer!?");

        // Undoing a first translation empties it again, and the tab counts it.
        ASSERT_TRUE(Select("TXT_QUIT"));
        FocusEditEnd();
        EXPECT_EQ(FrenchTab(), wxString::FromUTF8("Fran\xC3\xA7"
                                                  "ais 4/5"));
        Key('z', wxMOD_CONTROL);
        EXPECT_EQ(French("TXT_QUIT"), "");
        EXPECT_EQ(browser->m_editText->GetValue(), "");
        EXPECT_EQ(FrenchTab(), wxString::FromUTF8("Fran\xC3\xA7"
                                                  "ais 3/5"));
        EXPECT_TRUE(Marked("TXT_QUIT"));

        // A save clears the flag; an undo sets it again.
        wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
        browser->GetEventHandler()->ProcessEvent(save);
        ProcessPending();
        EXPECT_EQ(browser->GetTitle(), "Scrivane - Game.ini");
        Key('y', wxMOD_CONTROL);
        EXPECT_EQ(French("TXT_QUIT"), "Q");
        EXPECT_TRUE(browser->m_modified);
        EXPECT_EQ(browser->GetTitle(), "Scrivane - Game.ini *");
    });
}

// The view follows changes of the store made by other commands and windows.
class StoreChangeTest : public BrowserTest {
protected:
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        browser->GetEventHandler()->ProcessEvent(command);
        ProcessPending();
    }
    wxString Tab(int page) const { return browser->m_editNotebook->GetPageText((size_t)page); }
};

TEST_F(StoreChangeTest, DeletingMovingAndReloadingRecount) {
    Open(TwoLanguages(), {{"Menu", 0, 0}, {"Hud", 0, 0}},
         {{"TXT_START", 0, {"Start", "D\xE9marrer"}},
          {"TXT_QUIT", 0, {"Quit", ""}},
          {"HUD_SCORE", 1, {"Score", "Points"}}});
    const wxString french = wxString::FromUTF8(
        "Fran\xC3\xA7"
        "ais");
    EXPECT_EQ(Tab(1), french + " 2/3");

    ASSERT_TRUE(Select("TXT_START"));
    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_DELETE_TEXT), ExpectMessage(wxID_YES, &caption, &message));
    EXPECT_EQ(Tab(0), "English 2/2");
    EXPECT_EQ(Tab(1), french + " 1/2");

    // Moving keeps the counts; the rebuilt tree keeps its marks.
    ASSERT_TRUE(Select("TXT_QUIT"));
    browser->m_editNotebook->SetSelection(1);
    ProcessPending();
    Command(ID_TB_MOVE_TO_FIRST + 1);
    EXPECT_EQ(Tab(1), french + " 1/2");
    EXPECT_TRUE(tree()->GetItemTextColour(Find("TXT_QUIT")).IsOk());
    EXPECT_FALSE(tree()->GetItemTextColour(Find("HUD_SCORE")).IsOk());

    // Reload, once confirmed, brings back what the files hold.
    wxTEST_DIALOG(Command(ID_TB_RELOAD), ExpectMessage(wxID_YES, &caption, &message));
    EXPECT_EQ(Tab(1), french + " 2/3");
}

TEST_F(StoreChangeTest, CounterAndMarkFollowLimitsChangedElsewhere) {
    Open(TwoLanguages(), {{"Menu", 0, 0}}, {{"TXT_START", 0, {"Start", "D\xE9marrer"}}});
    ASSERT_TRUE(Select("TXT_START"));
    EXPECT_EQ(browser->GetEditCounter(), "5 characters");
    EXPECT_FALSE(tree()->GetItemTextColour(Find("TXT_START")).IsOk());
    // As the group properties window changes them.
    store->GetGroup(0)->max = 4;
    ProcessPending();
    EXPECT_EQ(browser->GetEditCounter(), "5 characters / max 4");
    EXPECT_TRUE(browser->EditCounterWarns());
    EXPECT_TRUE(tree()->GetItemTextColour(Find("TXT_START")).IsOk());
}

// The layout of one browser is the next browser's; the first run has the
// built-in one. The gui test entry gives every test an empty settings file.
class RememberedLayoutTest : public BrowserTest {};

wxSplitterWindow* SplitterOf(TextBrowser* browser, int id) {
    return static_cast<wxSplitterWindow*>(browser->FindWindow(id));
}

TEST_F(RememberedLayoutTest, SizeSashesAndLanguagesOutliveTheBrowser) {
    Open(TwoLanguages(), {{"Menu", 0, 0}}, {{"TXT_START", 0, {"Start", "D\xE9marrer"}}});
    EXPECT_EQ(browser->GetSize(), wxSize(650, 400));
    EXPECT_EQ(SplitterOf(browser, ID_TB_OUTER_SPLITTER)->GetSashPosition(), 250);

    browser->SetSize(820, 530);
    ProcessPending();
    SplitterOf(browser, ID_TB_OUTER_SPLITTER)->SetSashPosition(300);
    SplitterOf(browser, ID_TB_INNER_SPLITTER)->SetSashPosition(140);
    browser->m_refNotebook->SetSelection(1);
    browser->m_editNotebook->SetSelection(1);
    browser->m_refNotebook->SetSelection(0);
    ProcessPending();
    browser->Destroy();
    ProcessPending();
    ASSERT_FALSE(browserRef);
    EXPECT_NE(ProjectFixture::ReadFile(SettingsFilePath().ToStdString()).find("TextBrowser"),
              std::string::npos);

    browser = MakeBrowser(store);
    browserRef = browser;
    browser->Show();
    ProcessPending();
    EXPECT_EQ(browser->GetSize(), wxSize(820, 530));
    EXPECT_EQ(SplitterOf(browser, ID_TB_OUTER_SPLITTER)->GetSashPosition(), 300);
    EXPECT_EQ(SplitterOf(browser, ID_TB_INNER_SPLITTER)->GetSashPosition(), 140);
    EXPECT_EQ(browser->m_refNotebook->GetSelection(), 0);
    EXPECT_EQ(browser->m_editNotebook->GetSelection(), 1);
}

}  // namespace
