// The import report as a person meets it: "Import translations…" from the
// File menu shows it modally, and real key presses and clicks answer it.
// Enter, pressed to get past the report, must not change the project; only
// the "Import and Save" button does.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/textctrl.h>

#include <fstream>
#include <memory>

#include "src/MainWindow/ImportReportDialog.h"
#include "tests/src/TextBrowser/ProjectFixture.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// The main window with the project and translation file dialogs answered.
class ImportWindow : public MainWindow {
public:
    ImportWindow() : MainWindow("Scrivane") {}
    wxString project;
    wxString translation;

protected:
    bool AskProjectFile(const wxString&, long, wxString* chosen) override {
        *chosen = project;
        return true;
    }
    bool AskTranslationFile(const wxString&, long, wxString* chosen) override {
        *chosen = translation;
        return true;
    }
};

// Picks the second language in the language choice; every other dialog goes
// on to the next hook.
class ChooseSecondLanguage : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (choice == nullptr)
            return wxID_NONE;
        choice->SetSelection(1);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class ImportReportInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.Write({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 12}},
                      {{"TXT_START", 0, {"Start", "D\xE9marrer"}}, {"TXT_QUIT", 0, {"Quit", ""}}});
        std::ofstream(fixture.folder + "/fr.csv", std::ios::binary)
            << "id,target,language\r\nTXT_START,Lancer,French\r\nTXT_QUIT,Quitter,French\r\n";
        SetRealModalDialogs(
            [](wxDialog* dialog) { return dynamic_cast<ImportReportDialog*>(dialog) != nullptr; });
        chooser.Register();
        window = new ImportWindow;
        window->project = fixture.ProjectPath();
        window->translation = fixture.folder + "/fr.csv";
        window->Show();
        ProcessPending();
    }
    void TearDown() override {
        chooser.Unregister();
        SetRealModalDialogs(nullptr);
        window->Destroy();
        ProcessPending();
    }

    // Runs "Import translations…" with script answering the report; returns
    // once the command is done. The script must have run to its end: its last
    // step is the input that closed the report.
    void ImportWith(InputScript& script) {
        script.Begin();
        wxCommandEvent event(wxEVT_MENU, ID_IMPORT_TRANSLATIONS);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Current();
    }
    // Steps that wait for the report on screen and keep its text.
    void WaitForReport(InputScript& script) {
        script.Add("report shown", [this]() {
            report = nullptr;
            for (wxWindow* top : wxTopLevelWindows) {
                auto* shown = dynamic_cast<ImportReportDialog*>(top);
                if (shown != nullptr && shown->IsModal() && shown->IsShownOnScreen())
                    report = shown;
            }
            if (report != nullptr)
                shownText = report->GetReportText();
            return report != nullptr;
        });
        script.Pause(300);
    }
    std::string French() { return ProjectFixture::ReadFile(fixture.TextFolder() + "French.ini"); }

    ProjectFixture fixture;
    ChooseSecondLanguage chooser;
    ImportWindow* window = nullptr;
    ImportReportDialog* report = nullptr;
    wxString shownText;
};

TEST_F(ImportReportInputTest, EnterCancelsTheImportAndOnlyTheButtonAppliesIt) {
    std::string before = French();
    {
        InputScript script;
        WaitForReport(script);
        script.Do("screenshot", []() {
            if (const char* path = std::getenv("SCRIVANE_SCREENSHOT"))
                SaveScreenshot(path);
        });
        // Without a window manager the keyboard goes to the window under the
        // pointer: it rests on the dialog, as it would on a focused one.
        script.Do("point at the report", [this]() {
            wxUIActionSimulator().MouseMove(report->ClientToScreen(wxPoint(20, 10)));
        });
        // The last step: the report's modal loop, and with it the script, ends.
        script.Do(
            "press Enter", []() { wxUIActionSimulator().Char(WXK_RETURN); }, 0);
        ImportWith(script);
    }
    EXPECT_EQ(shownText.BeforeFirst('\n'),
              "2 updated, 0 unchanged, 0 unknown, 0 refused, 0 kept, 0 outside their group's "
              "limits");
    EXPECT_EQ(French(), before);

    {
        InputScript script;
        WaitForReport(script);
        script.Do(
            "click Import and Save",
            [this]() {
                wxWindow* button = report->FindWindow(wxID_OK);
                ASSERT_NE(button, nullptr);
                ClickAt(CentreOnScreen(button));
            },
            0);
        ImportWith(script);
    }
    EXPECT_NE(French().find("TXT_START,35=Lancer\r\n"), std::string::npos) << French();
    EXPECT_NE(French().find("TXT_QUIT,35=Quitter\r\n"), std::string::npos);
}

}  // namespace
