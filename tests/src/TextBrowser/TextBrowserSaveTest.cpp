// Saving, reloading and leaving the browser, with the unsaved-changes prompt.
#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

// A free function has no fixture to record into, so the calls are kept in these two globals.
int g_hookCalls = 0;
XTexts* g_hookStore = nullptr;

wxString CountingHook(XTexts* store, int*) {
    g_hookCalls++;
    g_hookStore = store;
    return wxString();
}

class SaveTest : public BrowserTest {
protected:
    void SetUp() override {
        // The globals outlive each fixture object, so without this reset a count from one test
        // would carry over into the next.
        g_hookCalls = 0;
        g_hookStore = nullptr;
        Open(TwoLanguages(), {{"Menu", 0, 0}},
             {{"TXT_START", 0, {"Start", "D\xE9marrer"}}, {"TXT_QUIT", 0, {"Quit", "Quitter"}}});
        browser->m_afterSave = CountingHook;
        englishFile = project.TextFolder() + "English.ini";
        // Read before anything is saved, so tests can show that the file on disk is byte for byte
        // untouched.
        originalEnglish = ProjectFixture::ReadFile(englishFile);
        ASSERT_TRUE(Select("TXT_QUIT"));
        // The text is added to the value, so the store now holds Quit! while the file still says
        // Quit. Every test starts from this unsaved change.
        Type("!");
        ASSERT_TRUE(browser->m_modified);
    }

    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(browser);
        browser->GetEventHandler()->ProcessEvent(event);
    }
    void Button(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(browser->FindWindow(id));
        // The event goes straight to the browser's handler, so no real click is needed. The button
        // is only looked up to be named as the sender.
        browser->GetEventHandler()->ProcessEvent(event);
    }
    bool SavedQuit() const {
        // The line end is part of the search, so the stored value must be exactly Quit! with
        // nothing after it.
        return ProjectFixture::ReadFile(englishFile).find("TXT_QUIT,35=Quit!\r\n") !=
               std::string::npos;
    }
    // Closes the browser the way the close box does, answering the prompt.
    void CloseAnswering(int answer) {
        wxString caption, message;
        long style = 0;
        wxTEST_DIALOG(browser->Close(), ExpectMessage(answer, &caption, &message, &style));
        EXPECT_EQ(caption, "Text have been modified");
        EXPECT_EQ(message, "Text have been modified.\nDo you want to save?");
        EXPECT_TRUE((style & wxYES_NO) && (style & wxCANCEL) && (style & wxICON_QUESTION));
        // A closed top-level window is not destroyed at once but queued for deletion, so
        // browserRef can only be trusted after the pending work has run.
        ProcessPending();
    }

    // The path of the language file the tests watch, and its content from before the edit.
    std::string englishFile;
    std::string originalEnglish;
};

TEST_F(SaveTest, SaveWritesTheFilesCallsTheHookAndClearsTheFlag) {
    Command(ID_TB_SAVE);
    EXPECT_TRUE(SavedQuit());
    // All languages are written, not just the edited one, and the accented letter is stored as the
    // single byte 0xE9.
    EXPECT_NE(ProjectFixture::ReadFile(project.TextFolder() + "French.ini")
                  .find("TXT_START,35=D\xE9marrer\r\n"),
              std::string::npos);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(g_hookStore, store);
    EXPECT_FALSE(browser->m_modified);

    // Closing right after asks nothing (an unexpected box would fail the test).
    browser->Close();
    ProcessPending();
    EXPECT_FALSE(browserRef);
}

// The hook belongs to the save command alone. Saving by answering Yes writes the same file but
// leaves the count at 0.
TEST_F(SaveTest, ClosePromptYesSavesWithoutTheHook) {
    CloseAnswering(wxID_YES);
    EXPECT_TRUE(SavedQuit());
    EXPECT_EQ(g_hookCalls, 0);
    EXPECT_FALSE(browserRef);
}

TEST_F(SaveTest, ClosePromptNoReloadsTheStore) {
    CloseAnswering(wxID_NO);
    EXPECT_FALSE(browserRef);
    EXPECT_EQ(ProjectFixture::ReadFile(englishFile), originalEnglish);
    // The store outlives the window and is read here after the browser is gone. Without the reload
    // it would still hold the dropped Quit!.
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit");
}

TEST_F(SaveTest, ClosePromptCancelKeepsTheWindowAndTheChanges) {
    CloseAnswering(wxID_CANCEL);
    ASSERT_TRUE(browserRef);
    EXPECT_TRUE(browser->IsShown());
    EXPECT_TRUE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit!");
    EXPECT_EQ(ProjectFixture::ReadFile(englishFile), originalEnglish);
}

TEST_F(SaveTest, CancelButtonAsksLikeTheCloseBox) {
    wxString caption, message;
    wxTEST_DIALOG(Button(wxID_CANCEL), ExpectMessage(wxID_CANCEL, &caption, &message));
    EXPECT_EQ(caption, "Text have been modified");
    ProcessPending();
    EXPECT_TRUE(browserRef);
}

TEST_F(SaveTest, OkSavesWithoutPromptOrHook) {
    // No dialog is expected although there are unsaved changes, as OK already means saving them.
    Button(wxID_OK);
    ProcessPending();
    EXPECT_FALSE(browserRef);
    EXPECT_TRUE(SavedQuit());
    EXPECT_EQ(g_hookCalls, 0);
}

TEST_F(SaveTest, ReloadAsksAndNoKeepsEverything) {
    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_RELOAD), ExpectMessage(wxID_NO, &caption, &message));
    EXPECT_EQ(message, "Texts have been modified. Reload and drop the changes?");
    EXPECT_TRUE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit!");
    // A declined reload must not even rebuild the view: the selection, the edit field and its
    // enabled state are as before.
    EXPECT_EQ(tree()->GetItemText(tree()->GetSelection()), "TXT_QUIT");
    EXPECT_EQ(EditValue(), "Quit!");
    EXPECT_TRUE(browser->m_editText->IsEnabled());
}

TEST_F(SaveTest, ReloadAnsweredYesDropsChangesAndClearsTheFlag) {
    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_RELOAD), ExpectMessage(wxID_YES, &caption, &message));
    EXPECT_EQ(caption, "Reload");
    EXPECT_FALSE(browser->m_modified);
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit");
    // The text selected before is selected again, showing what the files hold.
    EXPECT_TRUE(IsTextSelected());
    EXPECT_EQ(tree()->GetItemText(tree()->GetSelection()), "TXT_QUIT");
    EXPECT_EQ(EditValue(), "Quit");
    EXPECT_EQ(Children(Find("Menu")), (std::vector<wxString>{"TXT_START", "TXT_QUIT"}));
    EXPECT_EQ(ProjectFixture::ReadFile(englishFile), originalEnglish);
    // Selecting the text again fills the edit field by program, which must not count as a change
    // by the user.
    ASSERT_TRUE(Select("TXT_QUIT"));
    EXPECT_EQ(EditValue(), "Quit");
    EXPECT_FALSE(browser->m_modified);
}

TEST_F(SaveTest, FailedSaveIsToldAndKeepsTheChangesMarked) {
    // A folder in the place of the language file: it cannot be written.
    wxRemoveFile(englishFile);
    wxMkdir(englishFile);
    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_SAVE), ExpectMessage(wxID_OK, &caption, &message));
    EXPECT_EQ(caption, "Save failed");
    EXPECT_NE(message.Find("English.ini"), wxNOT_FOUND);
    EXPECT_TRUE(browser->m_modified);
    EXPECT_EQ(g_hookCalls, 0);

    // OK does not close over changes that could not be saved.
    wxTEST_DIALOG(Button(wxID_OK), ExpectMessage(wxID_OK, &caption, &message));
    ProcessPending();
    EXPECT_TRUE(browserRef);
    wxRmdir(englishFile);
}

TEST_F(SaveTest, ReloadOfDamagedFilesSaysSo) {
    // The stream is a temporary, closed at the end of this statement, so the damaged content is on
    // disk before the reload reads it.
    std::ofstream(project.TextFolder() + "Languages.ini", std::ios::binary)
        << "[Groups]\r\nNum,13=999999999\r\n";
    wxString question, caption, message;
    // Two boxes are expected in this order, first the question about dropping the changes and then
    // the report on the files. The question's caption and text share one variable because neither
    // is checked here.
    wxTEST_DIALOG(Command(ID_TB_RELOAD), ExpectMessage(wxID_YES, &question, &question),
                  ExpectMessage(wxID_OK, &caption, &message));
    EXPECT_EQ(caption, "Reload");
    EXPECT_NE(message.Find("999999999"), wxNOT_FOUND);
    EXPECT_FALSE(browser->m_modified);
}

TEST_F(SaveTest, EscapeDoesNotClose) {
    // This is the event through which a wxDialog turns Escape into Cancel. The fixture has unsaved
    // changes, so an attempt to close would also bring up an unexpected prompt.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(browser);
    browser->GetEventHandler()->ProcessEvent(escape);
    ProcessPending();
    EXPECT_TRUE(browserRef);
}

}  // namespace
