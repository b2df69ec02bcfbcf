// A project whose French file keeps the edited translation of a text that
// Languages.ini lost in a merge, opened as a person does: the report of the
// stray lines offers "Restore as Texts", a click restores the text into its
// group, Enter gets past what was restored, and the "Save" tool writes it
// into every file.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <fstream>

#include "src/MainWindow/StrayContentDialog.h"
#include "src/XTexts/FolderFile.h"
#include "tests/src/TextBrowser/ProjectFixture.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

class RestoreKeptByHand : public RealInputTest {
protected:
    void SetUp() override {
        RealInputTest::SetUp();
        SetRealModalDialogs([](wxDialog* dialog) {
            return dynamic_cast<TextBrowser*>(dialog) != nullptr ||
                   dynamic_cast<StrayContentDialog*>(dialog) != nullptr ||
                   dynamic_cast<wxMessageDialog*>(dialog) != nullptr;
        });
        project.Write(
            {{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}, {"Hud", 0, 0}},
            {{"TXT_START", 0, {"Start", "Demarrer"}}, {"HUD_SCORE", 1, {"Score", "Score"}}});
        // As the merge left it: TXT_QUIT, gone from Languages.ini and
        // English.ini, kept with its edit between the Hud and Menu texts.
        std::ofstream(project.TextFolder() + "French.ini", std::ios::binary)
            << "[Texts]\r\nHUD_SCORE,35=Score\r\nTXT_QUIT,35=Quitter!\r\n"
               "TXT_START,35=Demarrer\r\n\r\n[FILE_INFO]\r\n__rev,13=1\r\n"
               "TargetPlatform,13=5\r\n";
    }
};

TEST_F(RestoreKeptByHand, ClickRestoreThenSaveWritesTheTextIntoEveryFile) {
    StrayContentDialog* report = nullptr;
    script.Add("report shown", [&]() { return (report = ShownDialog<StrayContentDialog>()); });
    script.Pause(300);
    Expect("the report names the line", [&]() {
        EXPECT_NE(report->GetReportText().Find("line 3: \"TXT_QUIT\" is the identifier of no text"),
                  wxNOT_FOUND)
            << report->GetReportText();
    });
    ScreenshotStep("restore-kept-offer");
    script.Do("click Restore as Texts",
              [&]() { ClickAt(CentreOnScreen(report->FindWindow(ID_RESTORE_KEPT))); });
    script.Pause(300);
    ScreenshotStep("restore-kept-restored");
    Keys("Enter past what was restored", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    WaitForBrowser();
    Expect("restored in Menu, unsaved", [&]() {
        EXPECT_TRUE(browser->m_modified);
        EXPECT_TRUE(Item("TXT_QUIT").IsOk());
        EXPECT_EQ(browser->m_tree->GetItemText(browser->m_tree->GetItemParent(Item("TXT_QUIT"))),
                  "Menu");
    });
    ClickTool(ID_TB_SAVE, "Save");
    Expect("saved", [&]() { EXPECT_FALSE(browser->m_modified); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    ASSERT_TRUE(script.Finished()) << script.Current();

    FolderFile languages, english, french;
    ASSERT_EQ(ReadFolderFile(project.TextFolder() + "Languages.ini", languages), "");
    ASSERT_EQ(ReadFolderFile(project.TextFolder() + "English.ini", english), "");
    ASSERT_EQ(ReadFolderFile(project.TextFolder() + "French.ini", french), "");
    std::vector<std::pair<std::string, int32_t>> texts;
    for (const TextRecord& text : languages.texts)
        texts.emplace_back(text.id, text.group);
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, int32_t>>{
                         {"TXT_START", 0}, {"TXT_QUIT", 0}, {"HUD_SCORE", 1}}));
    EXPECT_EQ(english.translations,
              (std::vector<std::pair<std::string, std::string>>{
                  {"HUD_SCORE", "Score"}, {"TXT_QUIT", ""}, {"TXT_START", "Start"}}));
    EXPECT_EQ(french.translations,
              (std::vector<std::pair<std::string, std::string>>{
                  {"HUD_SCORE", "Score"}, {"TXT_QUIT", "Quitter!"}, {"TXT_START", "Demarrer"}}));
}

}  // namespace
