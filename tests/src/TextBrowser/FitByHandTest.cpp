// Fit boxes in a person's hands: the browser shown modally by "Load Project"
// on a project whose groups have boxes, the translation typed with real keys.
#include <wx/infobar.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>

#include "src/Fit/FitBoxes.h"
#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/FitPreview.h"
#include "src/TextGroupProperty.h"
#include "tests/src/TextBrowser/FitFixture.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

namespace fs = std::filesystem;

// The test bodies only queue steps; nothing is clicked or typed until LoadAndRun() runs the
// script. A step therefore reads browser when it runs, not when it is queued, and a local captured
// by reference must live until LoadAndRun() returns.
class FitByHand : public RealInputTest {
protected:
    // Menu: DejaVu Sans at 16 pixels in a box 120 wide, one line. Hud: the
    // letters font, 200 wide, two lines. Misc: no box.
    void WriteProject(bool withBoxes = true) {
        // The number after an identifier is the index of its group, so TXT_START is in Menu,
        // HUD_SCORE in Hud and MISC_NOTE in Misc. Both languages hold the same words, so the
        // checks on the starting text don't depend on which language is being edited.
        project.Write({{"English", "English"}, {"French", "French"}},
                      {{"Menu", 0, 0}, {"Hud", 0, 0}, {"Misc", 0, 0}},
                      {{"TXT_START", 0, {"Start", "Start"}},
                       {"HUD_SCORE", 1, {"Score", "Score"}},
                       {"MISC_NOTE", 2, {"Note", "Note"}}});
        // The boxes name their fonts relative to the project folder, so the files must lie under
        // it. They are written without boxes too, because the properties test types the same path
        // by hand.
        std::string fonts = project.folder + "/fonts/";
        fs::create_directories(fonts);
        // Without an overwrite option copy_file throws if the target exists, so this can run once
        // per project folder.
        fs::copy_file(DEJAVU_SANS, fonts + "DejaVuSans.ttf");
        WriteLetterFont(fonts);
        if (!withBoxes)
            return;
        // This has to be on disk before the browser opens the project. Hud's size is 0 because the
        // glyphs of a bitmap font come in one size, unlike the 16 pixels asked of DejaVu Sans.
        WriteCrLf(project.TextFolder() + "FitBoxes.ini",
                  {"[Box_0]", "Group,35=Menu", "Font,35=fonts/DejaVuSans.ttf", "Size,13=16",
                   "Width,13=120", "Lines,13=1", "", "[Box_1]", "Group,35=Hud",
                   "Font,35=fonts/letters.fnt", "Size,13=0", "Width,13=200", "Lines,13=2", "",
                   "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});
    }

    // Reads the store, not the edit control, so a check shows that the typing has reached the text
    // itself. The selected page of the edit notebook is the index into texts. The id must exist in
    // the project, as the result is used without a check.
    std::string Stored(const char* id) const {
        int language = TextBrowser::SelectedLanguage(browser->m_editNotebook);
        return browser->FindTextById(id)->texts[(size_t)language].c_str();
    }
    FitBar* Bar() const { return browser->GetFitBar(); }
    // The notice and the bar that shows it are checked apart: GetNotice() changes as soon as the
    // text does, while the bar follows at the pause.
    bool NoticeBarShown() const { return browser->GetNoticeBar()->IsShown(); }
    // Gives an empty string when nothing is selected, so a failing comparison prints that instead
    // of asking the tree about an invalid item.
    wxString Selected() const {
        wxTreeItemId item = browser->m_tree->GetSelection();
        return item.IsOk() ? browser->m_tree->GetItemText(item) : wxString();
    }
    // A marked text has a text colour of its own on its tree item; an item without one returns a
    // colour that is not Ok. Which colour it is isn't checked.
    bool Marked(const wxString& label) const {
        return browser->m_tree->GetItemTextColour(Item(label)).IsOk();
    }
    // Takes a picture only when SCRIVANE_SCREENSHOT is set, and uses its value as the start of the
    // path: with /tmp/shot, the suffix "fits" gives /tmp/shot-fits.png. The suffix is copied
    // because the step runs after this method has returned. wxEXEC_NODISABLE keeps the program's
    // windows enabled while the command runs, so the picture shows them as the user sees them.
    void Screenshot(const std::string& suffix) {
        script.Pause(300);
        Expect("screenshot " + suffix, [suffix]() {
            wxString shot;
            // The X server's own picture: the toolkit's screen copy can lag
            // behind what was drawn last.
            if (wxGetEnv("SCRIVANE_SCREENSHOT", &shot))
                wxExecute("import -window root " + shot + "-" + suffix + ".png",
                          wxEXEC_SYNC | wxEXEC_NODISABLE);
        });
    }
    // The click gives the editor the focus but puts the caret wherever the centre falls, so
    // Ctrl+End comes first to make sure the text is appended.
    void TypeAtEnd(const std::string& text) {
        script.Do("click the editor", [&]() { ClickAt(CentreOnScreen(browser->m_editText)); });
        Keys("type \"" + text + "\"", [text](wxUIActionSimulator& sim) {
            sim.Char(WXK_END, wxMOD_CONTROL);
            sim.Text(text.c_str());
        });
    }
};

TEST_F(FitByHand, TypingPastTheBoxTurnsTheCountersRedAndF8StopsThere) {
    WriteProject();
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    // Set by one step and compared by a later one, so it is declared outside both.
    wxSize previewSize;
    Expect("fits: counters beside the character counter, preview drawn", [&]() {
        previewSize = Bar()->Preview()->GetSize();
        EXPECT_EQ(browser->m_editText->GetValue(), "Start");
        EXPECT_TRUE(Bar()->GetWidthText().EndsWith(" px / 120 px")) << Bar()->GetWidthText();
        EXPECT_EQ(Bar()->GetLinesText(), "1 line / max 1");
        // The limits are inclusive: one line in a box of one line doesn't warn.
        EXPECT_FALSE(Bar()->WidthWarns() || Bar()->LinesWarns());
        EXPECT_FALSE(Marked("TXT_START"));
        EXPECT_TRUE(Bar()->Preview()->IsShownOnScreen());
        EXPECT_TRUE(Bar()->Preview()->GetImage().IsOk());
    });
    Screenshot("fits");
    // The notice bar comes at the pause in typing, not under a key (its
    // layout moves every pane); the pause is long here so the check below
    // falls inside it.
    script.Do("lengthen the pause", [&]() { browser->SetTypingPause(2000); });
    // The leading space starts a new word, so the line can wrap between words. The wrapped lines
    // stay within 120 pixels, which is why the lines counter warns below and the width counter
    // does not.
    TypeAtEnd(" the long journey");
    Expect("wrapped past the box: the lines counter red, the text marked", [&]() {
        EXPECT_FALSE(NoticeBarShown());
        EXPECT_EQ(Stored("TXT_START"), "Start the long journey");
        EXPECT_TRUE(Bar()->LinesWarns()) << Bar()->GetLinesText();
        EXPECT_TRUE(Bar()->GetLinesText().StartsWith("2 lines")) << Bar()->GetLinesText();
        EXPECT_FALSE(Bar()->WidthWarns());
        EXPECT_TRUE(Marked("TXT_START"));
        EXPECT_NE(browser->GetNotice().Find("more lines than the fit box holds"), wxNOT_FOUND);
        // The preview took room ahead for the line it gained, so it did not
        // lay the page out again under the typing, and it shows whole.
        wxSize shown = Bar()->Preview()->GetSize();
        EXPECT_EQ(shown, previewSize);
        wxSize drawn = Bar()->Preview()->GetImage().GetSize();
        EXPECT_TRUE(shown.x >= drawn.x && shown.y >= drawn.y) << shown.y << " < " << drawn.y;
    });
    // Just longer than the 2000 ms set above, counted from the last key.
    script.Pause(2200);
    Expect("typing stopped: the bar shows the warning", [&]() { EXPECT_TRUE(NoticeBarShown()); });
    // Typed straight after "journey" without a space, this makes one word of 27 letters. There is
    // no space to wrap it at, so it runs past the width as well.
    TypeAtEnd("Supercalifragilistic");
    Expect("a word wider than the box: the width counter red too", [&]() {
        EXPECT_TRUE(Bar()->WidthWarns()) << Bar()->GetWidthText();
        EXPECT_TRUE(Bar()->LinesWarns());
    });
    Screenshot("overflows");

    // A group without a box shows nothing of it.
    ClickItem("MISC_NOTE");
    // Both counters are empty, not zero, and the preview is hidden, so nothing from the text
    // selected before stays on show.
    Expect("no box", [&]() {
        EXPECT_EQ(Bar()->GetWidthText(), "");
        EXPECT_EQ(Bar()->GetLinesText(), "");
        EXPECT_FALSE(Bar()->Preview()->IsShown());
    });
    // MISC_NOTE is the last text in the tree, so the search goes on from the top. HUD_SCORE still
    // fits and is passed over.
    Keys("F8", [](wxUIActionSimulator& sim) { sim.Char(WXK_F8); });
    Expect("F8 stops at the overflowing text", [&]() { EXPECT_EQ(Selected(), "TXT_START"); });

    // The letters font has no '!' : typed, the text is marked and the notice
    // names it; F8 from elsewhere stops there.
    ClickItem("HUD_SCORE");
    Expect("fits in the bitmap font", [&]() {
        // Five letters that each advance 8 pixels make 40.
        EXPECT_EQ(Bar()->GetWidthText(), "40 px / 200 px");
        EXPECT_FALSE(Marked("HUD_SCORE"));
    });
    TypeAtEnd("!");
    Expect("missing glyph marked and named", [&]() {
        EXPECT_EQ(Stored("HUD_SCORE"), "Score!");
        EXPECT_TRUE(Marked("HUD_SCORE"));
        EXPECT_NE(browser->GetNotice().Find("has no \"!\""), wxNOT_FOUND) << browser->GetNotice();
        // A character without a glyph is a warning of its own: it marks the text but doesn't count
        // as an overflow, as 40 pixels on one line are still well inside the box.
        EXPECT_FALSE(Bar()->WidthWarns() || Bar()->LinesWarns());
    });
    Screenshot("bitmap-font");
    // Starting from the last text again makes the search meet both warnings in tree order.
    ClickItem("MISC_NOTE");
    Keys("F8", [](wxUIActionSimulator& sim) { sim.Char(WXK_F8); });
    // The tree sorts its groups: Hud, Menu, Misc.
    Expect("F8 stops at the missing glyph first", [&]() { EXPECT_EQ(Selected(), "HUD_SCORE"); });
    // This search starts from HUD_SCORE, where the last one stopped, so it has to move on instead
    // of finding the same text again.
    Keys("F8", [](wxUIActionSimulator& sim) { sim.Char(WXK_F8); });
    Expect("then at the overflowing text", [&]() { EXPECT_EQ(Selected(), "TXT_START"); });
    // OK closes the browser, so it has to be the last step: the ones before it use the browser's
    // windows.
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    // If a step never came about, the script stops there and the message names it.
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// Moving through the texts, as with typing, the bar follows the warnings only
// when the keys pause: held keys must not make the window jump at each text.
TEST_F(FitByHand, MovingThroughTextsBringsTheNoticeBarAtThePause) {
    WriteProject();
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    TypeAtEnd(" the long journey");
    // The typing pause still has its normal length here, so 800 ms are enough for the bar to
    // appear. It is lengthened only afterwards, which keeps this first wait short.
    script.Pause(800);
    Expect("an overflowing text: its warning in the bar", [&]() {
        EXPECT_TRUE(NoticeBarShown());
        EXPECT_NE(browser->GetNotice().Find("more lines than"), wxNOT_FOUND);
    });
    script.Do("lengthen the pause", [&]() { browser->SetTypingPause(2000); });
    // Expanded, the tree reads: Hud, HUD_SCORE, Menu, TXT_START, Misc, MISC_NOTE.
    ClickItem("HUD_SCORE");
    // The two disagree on purpose: the notice already belongs to HUD_SCORE and is empty, while the
    // bar stays up until the pause has passed.
    Expect("a text that fits: no notice at once, the bar waits", [&]() {
        EXPECT_EQ(browser->GetNotice(), "");
        EXPECT_TRUE(NoticeBarShown());
    });
    Screenshot("moved-off-the-warning");
    // Two presses get from one text to the next because a group's row lies between them: from
    // HUD_SCORE, Down goes to Menu and then to TXT_START. Both are sent in one step, so they
    // follow each other closely, as with a held key.
    auto twice = [this](const char* name, int key) {
        Keys(std::string(name) + " twice", [key](wxUIActionSimulator& sim) {
            sim.Char(key);
            sim.Char(key);
        });
    };
    // The checks shared by both arrivals at TXT_START. The notice must be there each time;
    // barShown tells whether the bar was already up when the keys were pressed. The steps capture
    // this lambda by reference, so it must outlive LoadAndRun().
    auto onTheOverflow = [this](bool barShown) {
        EXPECT_EQ(Selected(), "TXT_START");
        EXPECT_NE(browser->GetNotice().Find("more lines than"), wxNOT_FOUND);
        EXPECT_EQ(NoticeBarShown(), barShown);
    };
    // Pressed before the 2000 ms on HUD_SCORE are over, so the wait starts again and the bar is
    // never taken down.
    twice("Down", WXK_DOWN);
    Expect("back on the overflowing text: its warning, the bar never went",
           [&]() { onTheOverflow(true); });
    // Past Misc to MISC_NOTE, followed by a wait longer than the pause, so the bar now catches up
    // with the empty notice.
    twice("Down", WXK_DOWN);
    script.Pause(2200);
    Expect("stopped on a text without warnings: the bar is gone", [&]() {
        EXPECT_EQ(Selected(), "MISC_NOTE");
        EXPECT_FALSE(NoticeBarShown());
    });
    // Past Misc to TXT_START. The bar was hidden by the last pause, so this time it must stay
    // hidden until the next one.
    twice("Up", WXK_UP);
    Expect("onto the overflowing text: the warning known, the bar waits",
           [&]() { onTheOverflow(false); });
    script.Pause(2200);
    Expect("stopped there: the bar shows it", [&]() { EXPECT_TRUE(NoticeBarShown()); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// Answers the question a save asks before it replaces a FitBoxes.ini changed
// on disk; every other dialog goes on to the next hook.
class AnswerFitBoxesQuestion : public wxModalDialogHook {
public:
    // Read each time the question comes up, so a step can change it between two saves. Until then
    // a save is cancelled.
    int answer = wxID_CANCEL;
    // Tells a save that asked and was cancelled from one that never asked; both leave the file
    // alone.
    int asked = 0;

protected:
    // Any value other than wxID_NONE becomes the result of ShowModal() and the dialog is never
    // shown. Both the type and the title are tested because the browser is itself a modal dialog
    // and must still open.
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog) == nullptr ||
            dialog->GetTitle() != "Save Fit Boxes")
            return wxID_NONE;
        asked++;
        return answer;
    }
    // Nothing to do when a dialog closes, but the base class declares this pure virtual.
    void Exit(wxDialog*) override {}
};

// FitBoxes.ini as a pull leaves it: Menu's box width changed.
std::string PulledBoxes(const std::string& path, int width) {
    // Replaces the whole file, and Hud's box is not in it. That is why the checks after a pull
    // expect a single box.
    WriteCrLf(path, {"[Box_0]", "Group,35=Menu", "Font,35=fonts/DejaVuSans.ttf", "Size,13=16",
                     "Width,13=" + std::to_string(width), "Lines,13=1", "", "[FILE_INFO]",
                     "__rev,13=1", "TargetPlatform,13=5"});
    // Returns the bytes as they are on disk, so a later comparison shows whether a save has
    // touched the file.
    return ProjectFixture::ReadFile(path);
}

// The file changes on disk twice: first while the boxes are unedited, when they are simply read
// again, then after an edit, when the edit is kept and a save has to ask. The two saves answer
// Cancel and then No.
TEST_F(FitByHand, BoxesChangedOnDiskAreReadAgainAndNeverSilentlyWrittenOver) {
    WriteProject();
    std::string boxFile = project.TextFolder() + "FitBoxes.ini";
    std::string pulled;
    AnswerFitBoxesQuestion question;
    // wxWidgets asks the hook registered last first, so this one sees the question before any
    // registered earlier.
    question.Register();
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    Expect("the box as read", [&]() { EXPECT_EQ(Bar()->GetWidthText(), "40 px / 120 px"); });
    script.Do("a pull widens the box", [&]() { pulled = PulledBoxes(boxFile, 200); });
    // A condition to wait for, not a check made at once, because the browser notices the changed
    // file in its own time. The text still measures 40 pixels; only the limit moves from 120 to
    // 200.
    script.Add("the box read again", [&]() { return Bar()->GetWidthText() == "40 px / 200 px"; });
    // Reading the boxes again is not an edit: neither flag may be set, or closing the browser
    // would have something to save.
    Expect("nothing to save for it", [&]() {
        EXPECT_FALSE(browser->m_modified);
        EXPECT_FALSE(Bar()->BoxesEdited());
    });

    // Edited here (the rename takes the box along), then changed on disk.
    ClickItem("Menu");
    Keys("F2, Title, Enter", [](wxUIActionSimulator& sim) {
        sim.Char(WXK_F2);
        sim.Text("Title");
        sim.Char(WXK_RETURN);
    });
    script.Do(
        "another pull", [&]() { pulled = PulledBoxes(boxFile, 300); }, 1500);
    Expect("the edited boxes are kept, the status says so", [&]() {
        // ASSERT leaves the step when the list is empty, so the index below is never out of range.
        ASSERT_EQ(Bar()->Boxes().size(), 1u);
        EXPECT_EQ(Bar()->Boxes()[0].group, "Title");
        // Still the width of the first pull, though the file now says 300: edited boxes are not
        // replaced by what is on disk.
        EXPECT_EQ(Bar()->Boxes()[0].widthPx, 200u);
        EXPECT_NE(browser->GetStatus().Find("saving will ask"), wxNOT_FOUND);
    });
    ClickTool(ID_TB_SAVE, "Save, answered Cancel");
    // Cancel gives up the save as a whole, so the project stays modified and the rename isn't
    // lost.
    Expect("asked; the file is left as the pull made it, the boxes still edited", [&]() {
        EXPECT_EQ(question.asked, 1);
        EXPECT_EQ(ProjectFixture::ReadFile(boxFile), pulled);
        EXPECT_TRUE(Bar()->BoxesEdited());
        EXPECT_TRUE(browser->m_modified);
    });
    script.Do(
        "answer: keep the file on disk", [&]() { question.answer = wxID_NO; }, 0);
    ClickTool(ID_TB_SAVE, "Save, answered Keep");
    script.Add("saved", [&]() { return !browser->m_modified; });
    Expect("the disk's boxes are read, the file untouched", [&]() {
        EXPECT_EQ(question.asked, 2);
        EXPECT_EQ(ProjectFixture::ReadFile(boxFile), pulled);
        ASSERT_EQ(Bar()->Boxes().size(), 1u);
        // Keeping the file drops the edited boxes: the name is Menu again, as on disk, and the
        // width is the 300 of the second pull.
        EXPECT_EQ(Bar()->Boxes()[0].group, "Menu");
        EXPECT_EQ(Bar()->Boxes()[0].widthPx, 300u);
        EXPECT_FALSE(Bar()->BoxesEdited());
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    // The hook is a local object, and its answer must not reach dialogs shown after this test.
    question.Unregister();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
}

// The value cell of a row, scrolled into view first as a person would.
wxPoint ValueCell(wxPropertyGrid* grid, const char* row) {
    wxPGProperty* property = grid->GetProperty(row);
    // Has to come before the position is worked out, as it may scroll the grid.
    grid->EnsureVisible(property);
    wxRect rect = grid->GetPropertyRect(property, property);
    int x = grid->GetSplitterPosition() + 12;
    // The row's rectangle is in the grid's unscrolled coordinates, so the scroll offset is applied
    // before the change to screen coordinates. The point is a little right of the splitter, in the
    // value column, halfway down the row.
    return grid->ClientToScreen(grid->CalcScrolledPosition(wxPoint(x, rect.y + rect.height / 2)));
}

// Goes from a project without FitBoxes.ini to one whose file is compared byte for byte: the box is
// made in the properties window, saved, renamed along with its group and saved again by OK.
TEST_F(FitByHand, TheGroupPropertiesRowsMakeABoxThatTheSaveWrites) {
    WriteProject(false);
    std::string boxFile = project.TextFolder() + "FitBoxes.ini";
    // Filled in when the window opens during the run, so the steps capture the pointer by
    // reference and use it only after that.
    TextGroupProperty* properties = nullptr;
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    ClickItem("TXT_START");
    Expect("no box yet", [&]() { EXPECT_EQ(Bar()->GetWidthText(), ""); });
    OpenGroupProperties("Menu", &properties);
    const std::pair<const char*, const char*> rows[] = {{"Fit Font", "fonts/DejaVuSans.ttf"},
                                                        {"Fit Font Size", "16"},
                                                        {"Fit Width", "120"},
                                                        {"Fit Lines", "1"}};
    for (const auto& row : rows) {
        // Copied into each step, because these strings are gone by the time the script runs.
        std::string name = row.first, value = row.second;
        script.Do("click " + name,
                  [&, name]() { ClickAt(ValueCell(properties->m_grid, name.c_str())); });
        Keys("type " + value + " and Enter", [value](wxUIActionSimulator& sim) {
            // Selects what the cell holds so that the typing replaces it; Enter then commits the
            // value.
            sim.Char('a', wxMOD_CONTROL);
            sim.Text(value.c_str());
            sim.Char(WXK_RETURN);
        });
    }
    Expect("the box measures the group's texts at once, nothing written yet", [&]() {
        ASSERT_EQ(Bar()->Boxes().size(), 1u);
        const FitBox& box = Bar()->Boxes()[0];
        EXPECT_EQ(box.group, "Menu");
        EXPECT_EQ(box.font, "fonts/DejaVuSans.ttf");
        EXPECT_EQ(box.sizePx, 16u);
        EXPECT_EQ(box.widthPx, 120u);
        EXPECT_EQ(box.maxLines, 1u);
        EXPECT_TRUE(browser->m_modified);
        // The box exists only in memory so far: it measures and marks the project modified, but
        // the file appears with the save.
        EXPECT_FALSE(ProjectFixture::Exists(boxFile));
        EXPECT_EQ(properties->GetError(), "");
    });
    Screenshot("properties");
    // The properties window has not been closed, so this click also needs the browser to stay
    // usable beside it.
    ClickItem("TXT_START");
    Expect("measured", [&]() { EXPECT_EQ(Bar()->GetLinesText(), "1 line / max 1"); });
    ClickTool(ID_TB_SAVE, "Save");
    script.Add("saved", [&]() { return !browser->m_modified; });
    Expect("written", [&]() {
        EXPECT_NE(ProjectFixture::ReadFile(boxFile).find("Group,35=Menu\r\n"), std::string::npos);
    });

    // Renamed with F2, the group keeps its box, which OK then saves.
    ClickItem("Menu");
    Keys("F2, Title, Enter", [](wxUIActionSimulator& sim) {
        sim.Char(WXK_F2);
        sim.Text("Title");
        sim.Char(WXK_RETURN);
    });
    Expect("the box follows its group", [&]() {
        ASSERT_EQ(Bar()->Boxes().size(), 1u);
        EXPECT_EQ(Bar()->Boxes()[0].group, "Title");
        // The save before this cleared the flag, so it is the rename that sets it again.
        EXPECT_TRUE(browser->m_modified);
    });
    ClickItem("TXT_START");
    Expect("still measured", [&]() { EXPECT_EQ(Bar()->GetLinesText(), "1 line / max 1"); });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();

    // Read after LoadAndRun() has returned, when OK has saved. Comparing the whole file also shows
    // that the rename left no second box named Menu behind.
    EXPECT_EQ(
        ProjectFixture::ReadFile(boxFile),
        "[Box_0]\r\nGroup,35=Title\r\nFont,35=fonts/DejaVuSans.ttf\r\nSize,13=16\r\n"
        "Width,13=120\r\nLines,13=1\r\n\r\n[FILE_INFO]\r\n__rev,13=1\r\nTargetPlatform,13=5\r\n");
}

}  // namespace
