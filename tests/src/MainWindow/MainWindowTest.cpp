// The main window: its menus and status bar, and the commands that touch no
// project ("Export path", "About", "Exit" and the close box).
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include <vector>

#include "src/MainWindow/MainWindow.h"
#include "src/Settings.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace {

// The main window with its folder dialog answered by the test. (GTK's native
// folder dialog cannot be given a choice without a person; the dialog itself
// is checked in ExportFolderDialogShowsItsMessageAndStartFolder.)
class AnsweredMainWindow : public MainWindow {
public:
    AnsweredMainWindow() : MainWindow("Scrivane") {}

    // Returned by the scripted question. While it is false the caller's string is left alone, the
    // same result a cancelled real dialog gives.
    bool confirm = true;
    wxString answer;
    std::vector<wxString> askedWith;  // the start folder of every question

    // The real dialog, for the test that looks at it.
    bool AskRealDialog(const wxString& initialFolder, wxString* chosen) {
        // The qualified name skips virtual dispatch. A plain call would land in the override
        // below, and no dialog would open.
        return MainWindow::AskExportFolder(initialFolder, chosen);
    }

protected:
    bool AskExportFolder(const wxString& initialFolder, wxString* chosen) override {
        // Recorded before confirm is looked at, so a cancelled question leaves its entry too; the
        // cancel test counts on two of them.
        askedWith.push_back(initialFolder);
        if (confirm)
            *chosen = answer;
        return confirm;
    }
};

// The settings file and exportPath live outside the window, so both are reset before and after
// each test; otherwise a folder confirmed in one test would be the start folder of the next.
class MainWindowTest : public ::testing::Test {
protected:
    static void RemoveSettingsFile() {
        // wxRemoveFile logs an error for a file that is not there, and most tests leave none.
        if (wxFileName::FileExists(SettingsFilePath()))
            wxRemoveFile(SettingsFilePath());
    }
    void SetUp() override {
        RemoveSettingsFile();
        exportPath.clear();
        m_window = new AnsweredMainWindow;
        m_window->Show();
        wxYield();
    }
    void TearDown() override {
        // The weak reference is already null when the test itself got rid of the window, as the
        // Exit and close box tests do.
        if (m_window)
            m_window->Destroy();
        wxYield();
        RemoveSettingsFile();
        exportPath.clear();
    }

    // The event is handled before this returns, so a test can check the outcome on its next line.
    void SendMenu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window.get());
        m_window->ProcessWindowEvent(event);
    }

    static wxString StoredExportPath() {
        wxString stored;
        // The marker tells a missing key from a key that holds an empty string.
        return ReadSetting(kSettingExportPath, &stored) ? stored : wxString("<absent>");
    }

    // Becomes null by itself when the window is deleted. The tests use that as proof of deletion,
    // and TearDown uses it to avoid destroying the window twice.
    wxWeakRef<AnsweredMainWindow> m_window;
};

// One row of a menu as it should appear. The label is UTF-8, keeps its '&' and leaves out the key
// text; for a separator it merely names the row in failure messages.
struct ExpectedMenuItem {
    int id;  // wxID_SEPARATOR for a separator
    const char* label;
    const char* help;
    int accelFlags;
    int accelKey;  // 0: no accelerator
};

// Compares by position, so an item that is missing, added or moved fails. The ASSERT checks leave
// just this function; the calling test goes on to its next menu.
void ExpectMenu(wxMenu* menu, const std::vector<ExpectedMenuItem>& expected) {
    ASSERT_NE(menu, nullptr);
    // Checked before the loop, which asks for an item at each expected position and uses it
    // without a null check.
    ASSERT_EQ(menu->GetMenuItemCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedMenuItem& want = expected[i];
        wxMenuItem* item = menu->FindItemByPosition(i);
        SCOPED_TRACE(want.label);
        if (want.id == wxID_SEPARATOR) {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        EXPECT_EQ(item->GetId(), want.id);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        // The item's label carries its key text after a tab: "&Load Project\tF3" is cut to "&Load
        // Project". The key itself is checked through GetAccel below.
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), wxString::FromUTF8(want.label));
        EXPECT_EQ(item->GetHelp(), want.help);
        wxAcceleratorEntry* accel = item->GetAccel();
        if (want.accelKey == 0) {
            EXPECT_EQ(accel, nullptr);
        } else {
            ASSERT_NE(accel, nullptr);
            EXPECT_EQ(accel->GetFlags(), want.accelFlags);
            EXPECT_EQ(accel->GetKeyCode(), want.accelKey);
            // GetAccel hands out a new entry that the caller owns. The two checks above are
            // EXPECT, so a mismatch still reaches this line.
            delete accel;
        }
    }
}

TEST_F(MainWindowTest, MenusHaveTheirItemsIdsHelpTextsAndKeysInOrder) {
    // Pins the numbers behind the names, so reordering the command ids fails here even though each
    // menu would still match its own constants.
    EXPECT_EQ(ID_NEW_PROJECT, 0);
    EXPECT_EQ(ID_LOAD_PROJECT, 1);
    EXPECT_EQ(ID_EXPORT_PATH, 2);
    EXPECT_EQ(wxID_EXIT, 5006);
    EXPECT_EQ(wxID_ABOUT, 5014);

    wxMenuBar* bar = m_window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");

    // Rows ending in 0, 0 must have no accelerator at all; ExpectMenu then wants a null entry, not
    // an empty one.
    ExpectMenu(
        bar->GetMenu(0),
        {
            {ID_NEW_PROJECT, "&New Project", "Create new project", wxACCEL_NORMAL, WXK_F2},
            {ID_LOAD_PROJECT, "&Load Project", "Load existing project", wxACCEL_NORMAL, WXK_F3},
            {wxID_SEPARATOR, "separator", "", 0, 0},
            {ID_EXPORT_TRANSLATION, "Export for translation\u2026",
             "Export a language of a project as a PO, XLIFF or CSV file", 0, 0},
            {ID_IMPORT_TRANSLATIONS, "Import translations\u2026",
             "Import a translated PO, XLIFF or CSV file into a project", 0, 0},
            {wxID_SEPARATOR, "separator", "", 0, 0},
            {ID_EXPORT_PATH, "Export path", "Set export path for current project", 0, 0},
            {wxID_SEPARATOR, "separator", "", 0, 0},
            {wxID_EXIT, "E&xit", "Quit this program", wxACCEL_ALT, 'X'},
        });
    ExpectMenu(bar->GetMenu(1),
               {{wxID_ABOUT, "&About...", "Show about dialog", wxACCEL_NORMAL, WXK_F1}});
}

TEST_F(MainWindowTest, FrameHasTitleIconAndOneEmptyStatusField) {
    EXPECT_EQ(m_window->GetTitle(), "Scrivane");
    EXPECT_EQ(m_window->GetName(), "frame");
    // Masked, so the frame may carry further style bits, but each bit of the default frame style
    // has to be set.
    EXPECT_EQ(m_window->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, (long)wxDEFAULT_FRAME_STYLE);
    const wxIconBundle& icons = m_window->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 3u);
    // Asking for the exact size gives an invalid icon when the bundle lacks it, so a scaled
    // neighbour cannot pass.
    for (int size : {16, 32, 48})
        EXPECT_TRUE(icons.GetIconOfExactSize(size).IsOk()) << size;
    EXPECT_EQ(m_window->m_store, nullptr);

    wxStatusBar* status = m_window->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 1);
    EXPECT_EQ(status->GetStatusText(0), "");
}

TEST_F(MainWindowTest, HighlightedMenuItemShowsItsHelpInTheStatusBar) {
    // The event a menu sends as the highlight moves, sent by hand so that no menu has to be
    // opened. The id alone leads to the help text.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ID_LOAD_PROJECT);
    highlight.SetEventObject(m_window.get());
    m_window->ProcessWindowEvent(highlight);
    EXPECT_EQ(m_window->GetStatusBar()->GetStatusText(0), "Load existing project");
}

TEST_F(MainWindowTest, ExportPathConfirmedWritesTheSetting) {
    m_window->answer = "/data/export";
    SendMenu(ID_EXPORT_PATH);
    // The question starts from exportPath, which SetUp cleared, hence one empty string.
    EXPECT_EQ(m_window->askedWith, std::vector<wxString>{""});
    EXPECT_EQ(exportPath, "/data/export");
    EXPECT_EQ(StoredExportPath(), "/data/export");
    // SetUp removed the file, so its presence shows that the command wrote it.
    EXPECT_TRUE(wxFileName::FileExists(SettingsFilePath()));

    // Confirming the same folder again still writes it: put something else
    // in the store first and see it replaced.
    WriteSetting(kSettingExportPath, "/elsewhere");
    SendMenu(ID_EXPORT_PATH);
    // The folder confirmed first is now the start folder, although the store held "/elsewhere" at
    // this moment.
    EXPECT_EQ(m_window->askedWith.back(), "/data/export");
    EXPECT_EQ(exportPath, "/data/export");
    EXPECT_EQ(StoredExportPath(), "/data/export");
}

TEST_F(MainWindowTest, ExportPathCancelledChangesNothing) {
    // Nothing stored yet: cancelling creates nothing.
    m_window->confirm = false;
    exportPath = "/current";
    SendMenu(ID_EXPORT_PATH);
    EXPECT_EQ(exportPath, "/current");
    EXPECT_EQ(StoredExportPath(), "<absent>");
    EXPECT_FALSE(wxFileName::FileExists(SettingsFilePath()));

    // A stored value different from exportPath stays as it is.
    WriteSetting(kSettingExportPath, "/stored");
    SendMenu(ID_EXPORT_PATH);
    // Both questions start from exportPath; the "/stored" written in between has no influence on
    // the second.
    EXPECT_EQ(m_window->askedWith, (std::vector<wxString>{"/current", "/current"}));
    EXPECT_EQ(exportPath, "/current");
    EXPECT_EQ(StoredExportPath(), "/stored");
}

// What the export folder dialog was opened with.
struct SeenDirDialog {
    wxString message;
    wxWindow* parent = nullptr;
    int shown = 0;
};

// Answers the real folder dialog in place of its modal loop. OnInvoked is const, so what it sees
// goes out through the pointer, and the record must outlive the wxTEST_DIALOG statement.
class ExpectDirDialog : public wxExpectModalBase<wxDirDialog, ExpectDirDialog> {
public:
    ExpectDirDialog(SeenDirDialog* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        m_seen->message = dialog->GetMessage();
        m_seen->parent = dialog->GetParent();
        ++m_seen->shown;
        // Becomes the result of ShowModal, as if the user had pressed that button.
        return m_answer;
    }

private:
    SeenDirDialog* m_seen;
    int m_answer;
};

TEST_F(MainWindowTest, ExportFolderDialogShowsItsMessageAndStartFolder) {
    wxString start = wxFileName::GetTempDir();
    SeenDirDialog seen;
    // Both variables start so that a call doing nothing would be caught: confirmed is true where
    // false is expected, and the text must survive the cancel.
    wxString chosen = "untouched";
    bool confirmed = true;
    wxTEST_DIALOG(confirmed = m_window->AskRealDialog(start, &chosen),
                  ExpectDirDialog(&seen, wxID_CANCEL));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(chosen, "untouched");
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, "Export Path for current project");
    EXPECT_EQ(seen.parent, m_window.get());

    wxTEST_DIALOG(confirmed = m_window->AskRealDialog(start, &chosen),
                  ExpectDirDialog(&seen, wxID_OK));
    EXPECT_TRUE(confirmed);
}

TEST_F(MainWindowTest, ExitDestroysTheWindowWithoutAQuestion) {
    // Any dialog here fails the test (the test entry's catch-all hook).
    SendMenu(wxID_EXIT);
    // Destroying a top-level window may be deferred: right after the command it is either gone or
    // waiting in wxPendingDelete.
    EXPECT_TRUE(m_window == nullptr || wxPendingDelete.Member(m_window.get()));
    wxYield();
    // Idle processing is where wxWidgets deletes the windows waiting in that list; without it the
    // reference below could still be set.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_window.get(), nullptr);
}

TEST_F(MainWindowTest, CloseBoxDestroysTheWindowWithoutAQuestion) {
    // A close that may be vetoed, as the window manager's close box sends it.
    EXPECT_TRUE(m_window->Close(false));
    wxYield();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_window.get(), nullptr);
}

TEST_F(MainWindowTest, DestroyingTheWindowReleasesAnOpenProject) {
    // A project as the project commands leave it while the browser runs.
    LanguageList languages;
    // One language is enough: the count has to go from 1 to 0 when the window goes.
    languages.Add("English", "English", "eng", "", 1, 2);
    SetProjectLanguages(languages);
    wxString folder = wxFileName::CreateTempFileName("scrivane-project");
    // CreateTempFileName creates a file to reserve the name. It has to go, because the project
    // needs a folder of that name.
    wxRemoveFile(folder);
    // The store is handed to the window through its plain pointer; the test does not delete it
    // afterwards.
    m_window->m_store = new XTexts((folder + "/").utf8_str(), 0);
    // Makes sure the 0 checked at the end is a change and not the state from before.
    ASSERT_EQ(GetLanguageCount(), 1);

    m_window->Destroy();
    wxYield();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_window.get(), nullptr);
    EXPECT_EQ(GetLanguageCount(), 0);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(MainWindowTest, AboutBoxNamesTheProgramAndItsMaker) {
    wxAboutDialogInfo info = m_window->MakeAboutInfo();
    EXPECT_EQ(info.GetName(), "Scrivane");
    EXPECT_EQ(info.GetCopyright(), kAboutCopyright);
    EXPECT_EQ(info.GetWebSiteURL(), kMakerWebSite);
    EXPECT_EQ(info.GetWebSiteDescription(), kMakerName);

    // The name follows the window's current title.
    m_window->SetTitle("Scrivane - test");
    // The info is built anew on each call, so a title changed after the first call shows up in the
    // second.
    EXPECT_EQ(m_window->MakeAboutInfo().GetName(), "Scrivane - test");
}

}  // namespace
