// "New Project" and "Load Project" from the main window, with their file
// dialogs answered by the test and the modal browser driven in place.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>
#include <map>

#include "src/MainWindow/MainWindow.h"
#include "src/MainWindow/StrayContentDialog.h"
#include "src/Settings.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTreeCtrl.h"
#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

// Takes the place of the modal browser's loop: runs the test's checks and
// actions on the real browser, then ends it with the given code.
class ExpectBrowser : public wxExpectModalBase<TextBrowser, ExpectBrowser> {
public:
    ExpectBrowser(std::function<void(TextBrowser*)> drive, int code = wxID_OK)
        : m_drive(std::move(drive)), m_code(code) {}

protected:
    // Runs while ShowModal is being called, so the browser is fully built and the command that
    // opened it is still waiting. Lambdas may therefore capture the test's locals by reference.
    // The returned code is what ShowModal gives back to the command.
    int OnInvoked(TextBrowser* browser) const override {
        m_drive(browser);
        return m_code;
    }

private:
    std::function<void(TextBrowser*)> m_drive;
    int m_code;
};

// Selects a text, types into it and saves with the "Save" tool.
void EditAndSave(TextBrowser* browser, const char* id, const char* typed) {
    // A failed ASSERT here leaves this helper alone; the calling lambda goes on.
    wxTreeItemId item = FindTreeItem(browser->m_tree, browser->m_tree->GetRootItem(), id);
    ASSERT_TRUE(item.IsOk()) << id;
    browser->m_tree->SelectItem(item);
    // Adds to the end of the text on show: "Start" with "!" typed becomes "Start!". AppendText
    // sends a text event as typing does, which is how the browser comes to be modified without key
    // presses.
    browser->m_editText->AppendText(typed);
    EXPECT_TRUE(browser->m_modified);
    wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
    // The save is complete when this returns, so the flag can be checked at once. A caller that
    // expects a message box during the save wraps the whole helper in wxTEST_DIALOG. Do not use
    // the helper for a save that is refused: the last check wants the flag cleared.
    browser->GetEventHandler()->ProcessEvent(save);
    EXPECT_FALSE(browser->m_modified);
}

// Answers the project file dialog as the user would.
class TestMainWindow : public MainWindow {
public:
    TestMainWindow() : MainWindow("Scrivane") {}

    wxString answer;  // empty: the dialog is cancelled
    wxString askedMessage;
    long askedStyle = 0;
    int asked = 0;

protected:
    // Notes the question even when it is cancelled, so a test can tell a cancelled dialog from one
    // that was not shown. The message and style kept are those of the latest question.
    bool AskProjectFile(const wxString& message, long style, wxString* chosen) override {
        asked++;
        askedMessage = message;
        askedStyle = style;
        *chosen = answer;
        return !answer.empty();
    }
};

class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new TestMainWindow;
        exportPath.clear();
        // Both settings are written out, because a value left by an earlier test would change the
        // group menu or the export folder of this one.
        WriteSetting(kSettingEnableGroupProperties, 0);
        WriteSetting(kSettingExportPath, "");
    }
    void TearDown() override {
        window->Destroy();
        // Destroy may only queue the window, so the pending work is run before the next test
        // creates its own.
        ProcessPending();
        exportPath.clear();
    }
    // Returns when the whole command is done, including the browser it opens. Checks that need the
    // browser belong in the ExpectBrowser lambda; those after this call see the state once it has
    // closed.
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    void WriteStandardProject() {
        // The name is split after \xE7 because a hex escape takes in every hex digit that follows,
        // and the 'a' of "ais" is one. "D\xE9marrer" needs no split, since 'm' is no hex digit.
        project.Write({{"English", "English"},
                       {"Fran\xE7"
                        "ais",
                        "French"}},
                      {{"Menu", 0, 20}}, {{"TXT_START", 0, {"Start", "D\xE9marrer"}}});
    }

    ProjectFixture project;
    TestMainWindow* window = nullptr;
};

TEST_F(ProjectCommandsTest, LoadProjectSavesAndExportsTheHeaders) {
    WriteStandardProject();
    // Set before the command, so the headers go here; the stored export path is empty.
    exportPath = project.ExportFolder();
    // Set inside the lambda and checked afterwards, to prove that the checks in it ran.
    bool driven = false;
    window->answer = project.ProjectPath();
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                      driven = true;
                      EXPECT_EQ(browser->GetParent(), window);
                      EXPECT_EQ(browser->m_store, window->m_store);
                      // The hook that runs after a save is what exports the headers. A loaded
                      // project has it; a new one does not.
                      EXPECT_NE(browser->m_afterSave, nullptr);
                      EXPECT_EQ(GetLanguageCount(), 2);
                      // The setting is 0 from SetUp, so the menu leaves the item out.
                      // NewProjectWritesThePresetsAndExportsNothing stores 1 and expects to find
                      // it.
                      EXPECT_EQ(browser->m_groupMenu->FindItem(ID_TB_PROPERTY_GROUP), nullptr);
                      EditAndSave(browser, "TXT_START", "!");
                  }));
    EXPECT_TRUE(driven);
    EXPECT_EQ(window->askedMessage, "Open Project");
    EXPECT_EQ(window->askedStyle, (long)(wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    // The line end is part of the search, so "Start!" has to be the entire value and the file must
    // keep its CRLF endings.
    EXPECT_NE(ProjectFixture::ReadFile(project.TextFolder() + "English.ini")
                  .find("TXT_START,35=Start!\r\n"),
              std::string::npos);
    std::string header = ProjectFixture::ReadFile(project.ExportFolder() + "/English.h");
    EXPECT_NE(header.find("#define TXT_START"), std::string::npos);
    EXPECT_NE(header.find("\"Start!\"\r\n"), std::string::npos);
    // The edit touched the English text alone, yet the export writes a header for the other
    // language too.
    EXPECT_TRUE(ProjectFixture::Exists(project.ExportFolder() + "/French.h"));
    // Everything of the project is released once the browser has closed.
    EXPECT_EQ(window->m_store, nullptr);
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(ProjectCommandsTest, LoadProjectRightAfterStartExportsToTheConfiguredFolderAndSaysSo) {
    WriteStandardProject();
    // A folder whose name holds '$' stays what was chosen.
    std::string folder = project.ExportFolder() + "/$HOME";
    wxMkdir(folder);
    // exportPath is still empty from SetUp, so the command has to take the folder from this
    // setting.
    WriteSetting(kSettingExportPath, folder);
    window->answer = project.ProjectPath();
    wxString status, breakStatus;
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                      EditAndSave(browser, "TXT_START", "!");
                      // Read inside the lambda, because the browser is gone once the command
                      // returns.
                      status = browser->GetStatus();
                      // A backslash the header reads as an escape: counted by the export.
                      EditAndSave(browser, "TXT_START", "\\q");
                      // By now the text is Start!\q: the "!" of the first save is still there, and
                      // the C++ literal adds two characters, a backslash and a q.
                      breakStatus = browser->GetStatus();
                  }));
    // Loading also puts the configured folder into exportPath, where it serves as the folder of
    // this run.
    EXPECT_EQ(exportPath, folder);
    EXPECT_TRUE(ProjectFixture::Exists(folder + "/English.h"));
    EXPECT_EQ(status, "Saved 1 texts; headers written to " + folder + "/");
    EXPECT_EQ(breakStatus, "Saved 1 texts; headers written to " + folder +
                               "/; 1 will break the C header (F8 shows them)");

    // A folder this run has chosen stays the one used.
    exportPath = project.ExportFolder();
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser*) {}));
    // The setting still names the "$HOME" folder. That it is not taken over shows that a filled
    // exportPath wins over the stored one.
    EXPECT_EQ(exportPath, project.ExportFolder());
}

TEST_F(ProjectCommandsTest, AHeaderThatCannotBeWrittenIsTold) {
    WriteStandardProject();
    // A file where the folder should be: no header can go there.
    std::ofstream(project.folder + "/not a folder") << "x";
    exportPath = project.folder + "/not a folder";
    window->answer = project.ProjectPath();
    wxString caption, message;
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                      // The message box comes up during the save, while the browser's own
                      // expectation is still running, so it needs a nested expectation of its own.
                      // EditAndSave also checks that the modified flag is cleared: a failed export
                      // does not undo the save.
                      wxTEST_DIALOG(EditAndSave(browser, "TXT_START", "!"),
                                    ExpectMessage(wxID_OK, &caption, &message));
                  }));
    EXPECT_EQ(caption, "Export failed");
    EXPECT_NE(message.Find("English.h"), wxNOT_FOUND);
    // The texts themselves were saved.
    EXPECT_NE(ProjectFixture::ReadFile(project.TextFolder() + "English.ini")
                  .find("TXT_START,35=Start!\r\n"),
              std::string::npos);
}

// A missing export folder is offered for creation at the first save. Declined,
// the save says where the headers did not go and later saves do not ask again.
TEST_F(ProjectCommandsTest, AMissingExportFolderIsOfferedForCreation) {
    WriteStandardProject();
    window->answer = project.ProjectPath();
    // The project is written once, so the second pass loads what the first one saved: "Start!?",
    // which then becomes "Start!?!". The checks therefore look at status and folders, not at the
    // text.
    for (int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_YES ? "yes" : "no");
        // Each answer gets its own folder, so neither pass can find one made by the other. For
        // "yes" two levels are missing, and both have to be created.
        exportPath = project.folder + (answer == wxID_YES ? "/new/headers" : "/declined");
        wxString caption, message, status, secondStatus;
        wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                          wxTEST_DIALOG(EditAndSave(browser, "TXT_START", "!"),
                                        ExpectMessage(answer, &caption, &message));
                          status = browser->GetStatus();
                          if (answer == wxID_NO) {
                              // This save has no expectation around it, so a repeated question
                              // would fail the test as an unexpected dialog.
                              EditAndSave(browser, "TXT_START", "?");  // not asked again
                              secondStatus = browser->GetStatus();
                          }
                      }));
        EXPECT_EQ(caption, "Export folder");
        EXPECT_NE(message.Find("does not exist"), wxNOT_FOUND);
        // The status gives the folder with a closing slash, which exportPath was set without.
        std::string folder = exportPath.ToStdString() + "/";
        if (answer == wxID_YES) {
            EXPECT_TRUE(ProjectFixture::Exists(folder + "English.h"));
            EXPECT_EQ(status, "Saved 1 texts; headers written to " + folder);
        } else {
            EXPECT_FALSE(wxDirExists(folder));
            EXPECT_EQ(status, "Saved 1 texts; no headers written: the export folder " + folder +
                                  " does not exist");
            // Identical to the first status: it counts one text each time and still says that no
            // headers were written.
            EXPECT_EQ(secondStatus, status);
        }
    }
}

TEST_F(ProjectCommandsTest, NewProjectWritesThePresetsAndExportsNothing) {
    // The folder exists and is stored as the setting, so a missing header at the end cannot be put
    // down to having nowhere to write it.
    std::string configured = project.ExportFolder();
    WriteSetting(kSettingExportPath, configured);
    WriteSetting(kSettingEnableGroupProperties, 1);
    std::string chosen = project.folder + "/Fresh.ini";
    bool driven = false;
    window->answer = chosen;
    wxTEST_DIALOG(Menu(ID_NEW_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                      driven = true;
                      // Without the hook a save writes the project files and nothing more, in
                      // contrast to a loaded project.
                      EXPECT_EQ(browser->m_afterSave, nullptr);
                      EXPECT_NE(browser->m_groupMenu->FindItem(ID_TB_PROPERTY_GROUP), nullptr);
                      // An ASSERT, because the pages are read by index up to 4 below.
                      ASSERT_EQ(browser->m_editNotebook->GetPageCount(), 5u);
                      // The tab shows Unicode, so the ç is given here as the UTF-8 bytes C3 A7;
                      // the project file checked below holds it as the single Windows-1252 byte
                      // E7.
                      EXPECT_EQ(browser->m_editNotebook->GetPageText(1),
                                wxString::FromUTF8("Fran\xC3\xA7"
                                                   "ais"));
                      EXPECT_EQ(browser->m_editNotebook->GetPageText(4),
                                wxString::FromUTF8("Espa\xC3\xB1ol"));
                      EXPECT_EQ(browser->m_store->m_groups.Count(), 0);
                      // Saved without any edit: the files checked below must be written even
                      // though the new project has no groups.
                      wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
                      browser->GetEventHandler()->ProcessEvent(save);
                  }));
    EXPECT_TRUE(driven);
    EXPECT_EQ(window->askedMessage, "New Project");
    EXPECT_EQ(window->askedStyle, (long)(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    // SetUp left exportPath empty, so this command too takes the folder over from the setting,
    // even though it exports nothing.
    EXPECT_EQ(exportPath, configured);
    std::string projectFile = ProjectFixture::ReadFile(chosen);
    EXPECT_NE(projectFile.find("Name,35=Fran\xE7"
                               "ais\r\n"),
              std::string::npos);
    // Five languages, matching the five pages counted in the browser.
    EXPECT_NE(projectFile.find("Num,13=5\r\n"), std::string::npos);
    EXPECT_TRUE(ProjectFixture::Exists(project.folder + "/Fresh/Languages.ini"));
    // The save above ran with a usable folder configured and still left no header there.
    EXPECT_FALSE(ProjectFixture::Exists(configured + "/English.h"));
    EXPECT_EQ(window->m_store, nullptr);
}

TEST_F(ProjectCommandsTest, CancelledDialogsOpenNothing) {
    WriteStandardProject();
    std::string before = ProjectFixture::ReadFile(project.ProjectPath());
    Menu(ID_LOAD_PROJECT);  // a browser would fail the test as an unexpected dialog
    Menu(ID_NEW_PROJECT);
    // Each command did ask its question; without this count, a command that did nothing would pass
    // the other checks.
    EXPECT_EQ(window->asked, 2);
    EXPECT_EQ(ProjectFixture::ReadFile(project.ProjectPath()), before);
    EXPECT_EQ(window->m_store, nullptr);
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(ProjectCommandsTest, LoadProjectOfAPathGivenAtStart) {
    WriteStandardProject();
    bool driven = false;
    // Called directly, without the menu, so no file question is involved and window->answer can
    // stay empty.
    wxTEST_DIALOG(
        window->LoadProject(project.ProjectPath()), ExpectBrowser([&](TextBrowser* browser) {
            driven = true;
            // A default wxTreeItemId is invalid, so being different from it means that the text
            // was found in the tree.
            EXPECT_NE(FindTreeItem(browser->m_tree, browser->m_tree->GetRootItem(), "TXT_START"),
                      wxTreeItemId());
        }));
    EXPECT_TRUE(driven);

    wxString caption, message;
    wxTEST_DIALOG(window->LoadProject(project.folder + "/Missing.ini"),
                  ExpectMessage(wxID_OK, &caption, &message));
    EXPECT_NE(message.Find("does not exist"), wxNOT_FOUND);
    // A project X.ini keeps its texts in a folder X beside it. A failed load must not leave an
    // empty one behind.
    EXPECT_FALSE(ProjectFixture::Exists(project.folder + "/Missing"));
}

// Every file of the project with its bytes.
std::map<std::string, std::string> ProjectBytes(const ProjectFixture& project) {
    std::map<std::string, std::string> files;
    for (const char* name :
         {"/Game.ini", "/Game/Languages.ini", "/Game/English.ini", "/Game/French.ini"})
        files[name] = ProjectFixture::ReadFile(project.folder + name);
    return files;
}

TEST_F(ProjectCommandsTest, ADamagedLanguageFileIsToldAndOpensNothing) {
    WriteStandardProject();
    // Re-saved by a text editor in UTF-8 with a character Windows-1252 lacks.
    std::ofstream(project.TextFolder() + "French.ini", std::ios::binary)
        << "\xEF\xBB\xBF[Texts]\r\nTXT_START,35=D\xC3\xA9marrer \xE4\xB8\xAD\r\n";
    // Taken after French.ini was damaged, so the comparison at the end is with the damaged bytes:
    // the refused load must not repair them either.
    auto before = ProjectBytes(project);
    window->answer = project.ProjectPath();
    wxString caption, message;
    // A browser here would fail the test as a dialog nobody expected.
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectMessage(wxID_OK, &caption, &message));
    EXPECT_EQ(caption, "Open Project");
    EXPECT_NE(message.Find("The project was not opened"), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find("Game/French.ini: the text \"TXT_START\" (line 2) holds the character "
                           "U+4E2D, which has no place in Windows-1252; replace it and open the "
                           "project again"),
              wxNOT_FOUND)
        << message;
    EXPECT_EQ(window->m_store, nullptr);
    // The languages are released as well as the store, so a later load starts from nothing.
    EXPECT_EQ(GetLanguageCount(), 0);
    EXPECT_EQ(ProjectBytes(project), before);
}

TEST_F(ProjectCommandsTest, ASaveRefusedForAnIdentifierKeepsTheChangesAndEveryFile) {
    // The second text has an identifier in square brackets, which at the start of a line in a
    // language file would look like a section such as [Texts].
    project.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}},
                  {{"TXT_START", 0, {"Start", "D\xE9marrer"}}, {"[X]", 0, {}}});
    auto before = ProjectBytes(project);
    window->answer = project.ProjectPath();
    bool driven = false;
    wxString caption, message;
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectBrowser([&](TextBrowser* browser) {
                      driven = true;
                      // These steps are written out because EditAndSave expects the modified flag
                      // to be cleared after the save, and here it has to stay set.
                      wxTreeItemId item = FindTreeItem(browser->m_tree,
                                                       browser->m_tree->GetRootItem(), "TXT_START");
                      ASSERT_TRUE(item.IsOk());
                      browser->m_tree->SelectItem(item);
                      browser->m_editText->AppendText("!");
                      ASSERT_TRUE(browser->m_modified);
                      wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
                      wxTEST_DIALOG(browser->GetEventHandler()->ProcessEvent(save),
                                    ExpectMessage(wxID_OK, &caption, &message));
                      EXPECT_TRUE(browser->m_modified) << "the changes are still unsaved";
                  }));
    EXPECT_TRUE(driven);
    EXPECT_EQ(caption, "Save failed");
    EXPECT_NE(message.Find("The identifier \"[X]\" reads as a section header"), wxNOT_FOUND)
        << message;
    // The edit itself was valid, but its file must be untouched too: a save that is refused for
    // one identifier leaves no file half done.
    EXPECT_EQ(ProjectBytes(project), before);
}

TEST_F(ProjectCommandsTest, AFileInUtf8IsSaidOnceAndSavedInWindows1252) {
    WriteStandardProject();
    exportPath = project.ExportFolder();
    std::ofstream(project.TextFolder() + "French.ini", std::ios::binary)
        << "\xEF\xBB\xBF[Texts]\r\nTXT_START,35=D\xC3\xA9marrer \xE2\x82\xAC\r\n";
    window->answer = project.ProjectPath();
    wxString caption, message;
    // The expectations are met in the order given: first the message about the encoding, then the
    // browser. Opening them the other way round would fail.
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectMessage(wxID_OK, &caption, &message),
                  ExpectBrowser([&](TextBrowser* browser) {
                      // The text is converted while loading, so the store already holds
                      // Windows-1252: é goes from C3 A9 to E9, and the euro sign from E2 82 AC to
                      // 80. Index 1 is French, the second language.
                      EXPECT_STREQ(browser->m_store->m_entries.Head()->data.Text(1),
                                   "D\xE9marrer \x80");
                      // Nothing was edited, and the save still rewrites the file in the new
                      // encoding.
                      wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
                      browser->GetEventHandler()->ProcessEvent(save);
                  }));
    EXPECT_EQ(caption, "Open Project");
    EXPECT_NE(message.Find("Game/French.ini: read as UTF-8 (byte-order mark); the next save "
                           "writes it in Windows-1252"),
              wxNOT_FOUND)
        << message;
    EXPECT_NE(ProjectFixture::ReadFile(project.TextFolder() + "French.ini")
                  .find("[Texts]\r\nTXT_START,35=D\xE9marrer \x80\r\n"),
              std::string::npos);
}

// Answers the window that reports stray lines with translations of texts
// Languages.ini lacks, and records its report.
class ExpectStrayContent : public wxExpectModalBase<StrayContentDialog, ExpectStrayContent> {
public:
    ExpectStrayContent(int answer, wxString* report) : m_answer(answer), m_report(report) {}

protected:
    // The report is copied out while the dialog exists; the string it goes to belongs to the test.
    // The answer then decides what happens to the keys that name no text.
    int OnInvoked(StrayContentDialog* dialog) const override {
        *m_report = dialog->GetReportText();
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_report;
};

// Lines of a language file that are no translation are read past, and the
// next save removes them: the editor says so once, when the project opens,
// with the first few; then the save does what it always did. Keys that name
// no text may be restored, but are not unless the user asks.
TEST_F(ProjectCommandsTest, StrayLinesAreSaidOnceWhenTheProjectOpens) {
    WriteStandardProject();
    exportPath = project.ExportFolder();
    std::ofstream(project.TextFolder() + "French.ini", std::ios::binary)
        << "[Texts]\r\nTXT_START,35=D\xE9mar\r\nrer\r\nTXT_GONE,35=Parti\r\n"
           "TXT_START,35=Encore\r\nTXT_OLD,35=Vieux\r\n";
    window->answer = project.ProjectPath();
    wxString report;
    int opened = 0;
    // wxID_CANCEL declines to restore the unknown texts, and the project opens all the same: the
    // browser is expected next.
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectStrayContent(wxID_CANCEL, &report),
                  ExpectBrowser([&](TextBrowser* browser) {
                      opened++;
                      // Reading past stray lines does not count as a change, so closing right away
                      // would leave nothing unsaved.
                      EXPECT_FALSE(browser->m_modified);
                      // TXT_GONE and TXT_OLD have not become entries, since restoring them was
                      // declined.
                      EXPECT_EQ(browser->m_store->m_entries.Count(), 1);
                      EXPECT_STREQ(browser->m_store->m_entries.Head()->data.Text(1), "D\xE9mar");
                      wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
                      browser->GetEventHandler()->ProcessEvent(save);
                  }));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(report,
              "4 lines of French.ini are not translations of any text; they will be removed at "
              "the next save:\n"
              "    line 3: a line without '=' (a translation broken over two lines?)\n"
              "    line 4: \"TXT_GONE\" is the identifier of no text\n"
              "    line 5: \"TXT_START\" repeats the key of line 2\n"
              "    and 1 more\n"
              "\n\"scrivane-cli check\" lists them all.");
    // The save inside the lambda wrote the file anew from the store, which does not hold this key.
    EXPECT_EQ(ProjectFixture::ReadFile(project.TextFolder() + "French.ini").find("TXT_GONE"),
              std::string::npos);

    // Nothing to restore: the same report in a message box.
    std::ofstream(project.TextFolder() + "French.ini", std::ios::binary)
        << "[Texts]\r\nTXT_START,35=D\xE9mar\r\nrer\r\n";
    wxString caption, message;
    // The one stray line has no key that could be restored, so a plain message box comes up
    // instead of the StrayContentDialog. It too is followed by the browser.
    wxTEST_DIALOG(Menu(ID_LOAD_PROJECT), ExpectMessage(wxID_OK, &caption, &message),
                  ExpectBrowser([&](TextBrowser*) { opened++; }));
    // Counted on from the first load, so 2 means that the browser opened once more after the
    // message.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(caption, "Open Project");
    // With a single stray the count reads "1 line" and there is no "and more" line.
    EXPECT_EQ(message,
              "1 line of French.ini is not translations of any text; they will be removed at the "
              "next save:\n"
              "    line 3: a line without '=' (a translation broken over two lines?)\n"
              "\n\"scrivane-cli check\" lists them all.");
}

}  // namespace
