// "Export for translation…" and "Import translations…" from the main
// window's File menu, with the project and file dialogs answered through the
// window's seams and the language choices and the import report through
// wxTEST_DIALOG.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <fstream>

#include "src/MainWindow/ImportReportDialog.h"
#include "src/MainWindow/MainWindow.h"
#include "src/XTexts/LanguageList.h"
#include "tests/src/TextBrowser/BrowserHarness.h"
#include "tests/src/TextBrowser/ProjectFixture.h"

namespace {

// Picks a language in the choice dialog and confirms it.
class ExpectChoice : public wxExpectModalBase<wxSingleChoiceDialog, ExpectChoice> {
public:
    // The offered pointer may stay null when a test doesn't care which entry was selected as the
    // dialog opened.
    ExpectChoice(int index, int* offered = nullptr) : m_index(index), m_offered(offered) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override {
        // The selection has to be read before SetSelection replaces it, or the test would get back
        // its own index instead of the one the window had preselected.
        if (m_offered != nullptr)
            *m_offered = dialog->GetSelection();
        dialog->SetSelection(m_index);
        return wxID_OK;
    }

private:
    int m_index;
    int* m_offered;
};

// Reads the import report as shown and answers it.
class ExpectReport : public wxExpectModalBase<ImportReportDialog, ExpectReport> {
public:
    ExpectReport(int answer, wxString* text) : m_answer(answer), m_text(text) {}

protected:
    // The text is copied out while the dialog still exists; the answer returned here then stands
    // in for the button the user would press.
    int OnInvoked(ImportReportDialog* dialog) const override {
        *m_text = dialog->GetReportText();
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_text;
};

// Overrides the two file questions so that no file dialog opens: each hands back the path a test
// stored beforehand. Returning true stands for a file having been chosen, so cancelling a file
// dialog is not covered here.
class TranslationWindow : public MainWindow {
public:
    TranslationWindow() : MainWindow("Scrivane") {}

    wxString project;      // the answer of the project file dialog
    wxString translation;  // the answer of the translation file dialog
    // Keeps the style flags of the latest translation file question, which shows whether the
    // command asked to save or to open.
    long translationStyle = 0;

protected:
    bool AskProjectFile(const wxString&, long, wxString* chosen) override {
        *chosen = project;
        return true;
    }
    bool AskTranslationFile(const wxString&, long style, wxString* chosen) override {
        translationStyle = style;
        *chosen = translation;
        return true;
    }
};

class TranslationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names and translations are given as Latin-1 bytes. The literal is split after \xE7
        // because the following "a" is a hex digit and would be read as part of the escape.
        // TXT_QUIT has no French translation, and the 12 of the group Menu is the limit that the
        // export and the import report show.
        fixture.Write({{"English", "English"},
                       {"Fran\xE7"
                        "ais",
                        "French"}},
                      {{"Menu", 0, 12}},
                      {{"TXT_START", 0, {"Start", "D\xE9marrer"}}, {"TXT_QUIT", 0, {"Quit", ""}}});
        window = new TranslationWindow;
        window->project = fixture.ProjectPath();
    }
    void TearDown() override {
        // Destroy puts off the deletion of a top-level window, so the pending work is run here,
        // before the next test makes its own window.
        window->Destroy();
        ProcessPending();
    }
    // ProcessEvent runs the handler before it returns, so all dialogs of the command have been
    // answered and its files written when the checks after the call start.
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // Reads the file from disk at each call, so comparing two results shows whether a command
    // saved anything in between.
    std::string French() { return ProjectFixture::ReadFile(fixture.TextFolder() + "French.ini"); }

    ProjectFixture fixture;
    TranslationWindow* window = nullptr;
};

TEST_F(TranslationCommandsTest, ExportWritesTheChosenLanguageAgainstTheChosenSource) {
    window->translation = fixture.folder + "/fr.po";
    int offeredLanguage = -1, offeredSource = -1;
    // The expectations are met in the order given: the first choice is the language to export,
    // index 1 for French, the second the source, index 0 for English. A dialog missing or out of
    // order fails the test.
    wxTEST_DIALOG(Menu(ID_EXPORT_TRANSLATION), ExpectChoice(1, &offeredLanguage),
                  ExpectChoice(0, &offeredSource));
    EXPECT_EQ(offeredLanguage, 1);
    EXPECT_EQ(offeredSource, 0);  // the project's first language
    EXPECT_EQ(window->translationStyle, (long)(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    std::string po = ProjectFixture::ReadFile(fixture.folder + "/fr.po");
    // The file is UTF-8, so the single byte E9 of the project comes out as C3 A9. The comment line
    // carries the group and its limit for the translator.
    EXPECT_NE(po.find("#. group Menu, max 12\nmsgctxt \"TXT_START\"\nmsgid \"Start\"\n"
                      "msgstr \"D\xC3\xA9marrer\"\n"),
              std::string::npos)
        << po;
    // Both texts count, though TXT_QUIT has no translation yet.
    EXPECT_EQ(window->GetStatusBar()->GetStatusText(),
              wxString::FromUTF8("Exported 2 texts of Fran\xC3\xA7"
                                 "ais to ") +
                  window->translation);
    // The command works without opening the project in the window: no store stays behind, and the
    // language list is empty again.
    EXPECT_EQ(window->m_store, nullptr);
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(TranslationCommandsTest, ImportShowsTheReportAndSavesOnlyWhenConfirmed) {
    window->translation = fixture.folder + "/fr.csv";
    // One row changes a translation, one fills an empty one with a text over the limit, and one
    // names an identifier the project lacks. The language column holds "French", the second name
    // of the fixture's pair, while the status text shows the first.
    std::ofstream(fixture.folder + "/fr.csv", std::ios::binary)
        << "id,target,language\r\nTXT_START,Lancer,French\r\n"
           "TXT_QUIT,Quitter le jeu maintenant,French\r\nNOPE,x,French\r\n";
    std::string before = French();
    wxString shown;
    wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1), ExpectReport(wxID_CANCEL, &shown));
    // The counts overlap: TXT_QUIT is both updated and outside the limits, since its 25 characters
    // exceed 12. That is why three rows give 2 + 1 + 1.
    EXPECT_EQ(shown,
              "2 updated, 0 unchanged, 1 unknown, 0 refused, 0 kept, 1 outside their group's "
              "limits\n"
              "TXT_START: updated\nTXT_QUIT: updated\n"
              "TXT_QUIT: now outside its group's limits (25 characters, max 12 of group 'Menu')\n"
              "NOPE: unknown identifier");
    EXPECT_EQ(French(), before);
    EXPECT_EQ(window->m_store, nullptr);

    // The cancelled run saved nothing, so the same import starts again from the same translations.
    wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1), ExpectReport(wxID_OK, &shown));
    EXPECT_NE(French().find("TXT_START,35=Lancer\r\n"), std::string::npos) << French();
    // A text over the limit is reported but still saved in full, neither cut nor refused.
    EXPECT_NE(French().find("TXT_QUIT,35=Quitter le jeu maintenant\r\n"), std::string::npos);
    EXPECT_EQ(ProjectFixture::ReadFile(fixture.TextFolder() + "English.ini").find("Lancer"),
              std::string::npos);
    EXPECT_EQ(window->GetStatusBar()->GetStatusText(),
              wxString::FromUTF8("Imported 2 translations into Fran\xC3\xA7"
                                 "ais and saved"));
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(TranslationCommandsTest, AFileForAnotherLanguageIsRefusedBeforeAnyReport) {
    window->translation = fixture.folder + "/en.po";
    // The PO header names English while the choice below picks French. No report is expected, so
    // one that appeared would fail the test.
    std::ofstream(fixture.folder + "/en.po", std::ios::binary)
        << "msgid \"\"\nmsgstr \"Language: English\\n\"\n\nmsgctxt \"TXT_START\"\n"
           "msgid \"Start\"\nmsgstr \"Go\"\n";
    std::string before = French();
    wxString caption, message;
    wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1),
                  ExpectMessage(wxID_OK, &caption, &message));
    EXPECT_EQ(caption, "Import translations");
    EXPECT_NE(message.Find("for the language 'English'"), wxNOT_FOUND) << message;
    EXPECT_EQ(French(), before);
}

TEST_F(TranslationCommandsTest, AFileWithoutLanguageGoesInOnlyWhenTheUserSaysSo) {
    window->translation = fixture.folder + "/old.csv";
    std::ofstream(fixture.folder + "/old.csv", std::ios::binary)
        << "id,target\r\nTXT_QUIT,Quitter\r\n";
    std::string before = French();
    wxString caption, message, shown;
    long style = 0;
    // Answering No ends the command before the report. The style is captured to check that No is
    // the default button, so that a hasty Enter imports nothing.
    wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1),
                  ExpectMessage(wxID_NO, &caption, &message, &style));
    EXPECT_NE(message.Find("does not name its language"), wxNOT_FOUND) << message;
    EXPECT_TRUE(style & wxNO_DEFAULT);
    EXPECT_EQ(French(), before);

    // Yes only leads on to the report; the file is written after that is confirmed as well.
    wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1),
                  ExpectMessage(wxID_YES, &caption, &message), ExpectReport(wxID_OK, &shown));
    EXPECT_NE(French().find("TXT_QUIT,35=Quitter\r\n"), std::string::npos) << French();
}

TEST_F(TranslationCommandsTest, FilesThatAreNoTranslationsAreRefusedWithAMessage) {
    struct Case {
        const char* name;
        const char* message;  // a part of it
    };
    const Case cases[] = {
        {"fifo.po", "fifo.po: is not a regular file"},
        {"folder.xlf", "folder.xlf: is not a regular file"},
        {"empty.csv", "holds no texts: nothing to import"},
    };
    // A plain open of a FIFO for reading waits until something writes to it, so a command that
    // opened it before checking its kind would hang here.
    ASSERT_EQ(mkfifo((fixture.folder + "/fifo.po").c_str(), 0644), 0);
    wxMkdir(fixture.folder + "/folder.xlf");
    // An empty file is a regular one, so it passes the check that stops the other two and is
    // refused for its content instead.
    std::ofstream(fixture.folder + "/empty.csv", std::ios::binary) << "";
    std::string before = French();
    for (const Case& c : cases) {
        window->translation = fixture.folder + "/" + c.name;
        wxString caption, message;
        wxTEST_DIALOG(Menu(ID_IMPORT_TRANSLATIONS), ExpectChoice(1),
                      ExpectMessage(wxID_OK, &caption, &message));
        EXPECT_NE(message.Find(c.message), wxNOT_FOUND) << message;
        EXPECT_EQ(French(), before);
    }
}

}  // namespace
