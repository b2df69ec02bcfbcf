// Texts changed on disk while the browser is open are merged into the user's
// edits, never written over: the browser shown by "Load Project", real input,
// the files changed by the tool and by a second editor.
#include <wx/infobar.h>
#include <wx/listctrl.h>

#include <cstdlib>
#include <memory>

#include "src/TextBrowser/DiskConflictDialog.h"
#include "src/XTexts/FolderFile.h"
#include "src/XTexts/LanguageList.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

// A picture of the screen when SCRIVANE_SCREENSHOT names one: NAME-what.png.
void Screenshot(const char* what) {
    const char* path = std::getenv("SCRIVANE_SCREENSHOT");
    if (path == nullptr || path[0] == 0)
        return;
    wxString base(path);
    // EndsWith writes the part before the suffix into base only when the suffix matches, so
    // run.png and run both give run-notice.png.
    base.EndsWith(".png", &base);
    // The X server's own picture: a toolkit blit of the screen misses a
    // dialog just mapped on top.
    wxString command = "import -window root '" + base + "-" + what + ".png'";
    if (std::system(command.utf8_str()) != 0)
        SaveScreenshot(base + "-" + what + ".png");
}

// Where a button of the browser's notice bar is on the screen; empty when
// the bar does not show it. The bar is GTK's own, its buttons no wx windows.
wxRect NoticeButtonOnScreen(const TextBrowser* browser, const char* label) {
    const wxInfoBar* bar = browser->GetNoticeBar();
    if (!bar->IsShown())
        return wxRect();
    GtkWidget* area = gtk_info_bar_get_action_area(GTK_INFO_BAR(bar->GetHandle()));
    // The list is a new one that the caller frees, but the buttons in it still belong to the bar,
    // so only the list is freed below.
    GList* buttons = gtk_container_get_children(GTK_CONTAINER(area));
    wxRect found;
    for (GList* at = buttons; at != nullptr; at = at->next) {
        GtkWidget* button = GTK_WIDGET(at->data);
        if (!GTK_IS_BUTTON(button) || !gtk_widget_get_mapped(button) ||
            g_strcmp0(gtk_button_get_label(GTK_BUTTON(button)), label) != 0)
            continue;
        GtkAllocation place;
        gtk_widget_get_allocation(button, &place);
        int x = 0, y = 0;
        // A GtkButton has no visible window of its own, so its allocation counts from the window
        // it is drawn in. Adding that window's screen origin gives the place to click: origin
        // (100, 50) and allocation (20, 5) make (120, 55).
        gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
        found = wxRect(x + place.x, y + place.y, place.width, place.height);
    }
    g_list_free(buttons);
    return found;
}

// The tests first queue their steps on the script, and LoadAndRun then plays them. Values learnt
// from the browser, such as edited and other, are therefore set inside one step and used inside
// later ones, or after the run. Helpers that take them as arguments must be called from within a
// step.
class DiskMergeByHand : public RealInputTest {
protected:
    void SetUp() override {
        RealInputTest::SetUp();
        // The conflict dialog runs its own modal loop, answered by keys.
        SetRealModalDialogs([](wxDialog* dialog) {
            return dynamic_cast<TextBrowser*>(dialog) != nullptr ||
                   dynamic_cast<DiskConflictDialog*>(dialog) != nullptr;
        });
        // A text names its group by position, 0 for Menu and 1 for Hud, and its translations
        // follow the order of the languages. HUD_SCORE is the same in both, so a check for Score
        // holds whichever language the browser edits.
        project.Write({{"English", "English"}, {"French", "French"}},
                      {{"Menu", 0, 0}, {"Hud", 0, 0}},
                      {{"TXT_START", 0, {"Start", "Demarrer"}},
                       {"TXT_QUIT", 0, {"Quit", "Quitter"}},
                       {"HUD_SCORE", 1, {"Score", "Score"}}});
    }

    // What a fresh read of the files holds, once the browser has closed.
    struct OnDisk {
        // A missing entry gives a marker instead of an empty string, because an empty translation
        // is a valid result: HUD_LIVES is expected to have one.
        std::string Text(const char* id, const char* language) const {
            for (const auto& [key, text] : files.at(language).translations) {
                if (key == id)
                    return text;
            }
            return "<none>";
        }
        int Group(const char* id) const {
            for (const TextRecord& text : languages.texts) {
                if (text.id == id)
                    return text.group;
            }
            return -1;
        }
        FolderFile languages;
        std::map<std::string, FolderFile> files;
    };
    OnDisk ReadDisk() {
        OnDisk disk;
        EXPECT_EQ(ReadFolderFile(project.TextFolder() + "Languages.ini", disk.languages), "");
        for (const char* language : {"English", "French"})
            EXPECT_EQ(
                ReadFolderFile(project.TextFolder() + language + ".ini", disk.files[language]), "");
        return disk;
    }

    // The tool imports one translation into a language and saves the project
    // (from a CSV written by hand, which names no language).
    void Import(const std::string& language, const std::string& id, const std::string& text) {
        std::string csv = project.folder + "/" + language + ".csv";
        // The stream is a temporary, closed at the end of this statement, so the row is on disk
        // before the tool starts. Nothing is quoted: id and text must hold no comma, quote or line
        // break.
        std::ofstream(csv, std::ios::binary) << "id,target\n" << id << "," << text << "\n";
        std::string command = std::string("'") + SCRIVANE_CLI_PATH + "' import '" +
                              project.ProjectPath() + "' " + language + " '" + csv +
                              "' --language-unchecked > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Languages.ini gains a text, written as the store writes the file.
    void AddTextToLanguagesIni(const std::string& id, int group) {
        // Only the list of texts changes. The language files get no entry, so the new text arrives
        // without a translation.
        std::string path = project.TextFolder() + "Languages.ini";
        FolderFile file;
        EXPECT_EQ(ReadFolderFile(path, file), "");
        file.texts.push_back({id, group});
        EXPECT_EQ(WriteFolderFile(file, path), "");
    }

    void TypeInto(const wxString& item, const std::string& text) {
        ClickItem(item);
        script.Do("click the editor", [this]() { ClickAt(CentreOnScreen(browser->m_editText)); });
        // The text is captured by value because the step runs after this function has returned.
        // Ctrl+A selects the old translation, so typing replaces it.
        Keys("type " + text, [text](wxUIActionSimulator& sim) {
            sim.Char('a', wxMOD_CONTROL);
            sim.Text(text.c_str());
        });
    }

    std::string edited;  // the file value of the browser's edit language
    std::string other;   // the other language's
};

// Each text takes a different way through the merge. TXT_START changes only in the browser and
// HUD_LIVES only on disk. HUD_SCORE changes on disk in the language not being edited. TXT_QUIT
// changes on both sides in the same language, Leave here and Exit there, and is the one conflict.
TEST_F(DiskMergeByHand, ToolImportAndANewTextMergeWithTheEditsAndTheConflictKeepsTheChosenSide) {
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    Expect("languages", [&]() {
        // The browser is asked which language it edits, and with two languages 1 - language is the
        // other one. A failed assertion leaves only this step, not the test.
        int language = TextBrowser::SelectedLanguage(browser->m_editNotebook);
        ASSERT_GE(language, 0);
        edited = GetLanguageFile(language);
        other = GetLanguageFile(1 - language);
    });
    TypeInto("TXT_START", "Play");
    TypeInto("TXT_QUIT", "Leave");
    script.Do("change the files on disk", [&]() {
        Import(other, "HUD_SCORE", "Points");
        Import(edited, "TXT_QUIT", "Exit");
        AddTextToLanguagesIni("HUD_LIVES", 1);
    });
    script.Add("the notice bar offers the merge", [&]() {
        return browser->OffersDiskMerge() && browser->GetNotice().Contains("Merge");
    });
    script.Pause(300);
    script.Do("picture of the notice", []() { Screenshot("notice"); });
    Expect("offer names the files", [&]() {
        EXPECT_TRUE(browser->GetNotice().Contains("Languages.ini")) << browser->GetNotice();
        // French.ini is named whichever language is edited, since both languages had an import.
        EXPECT_TRUE(browser->GetNotice().Contains("French.ini")) << browser->GetNotice();
    });
    ClickTool(ID_TB_SAVE, "Save");
    // Filled by the waiting step below and read by the steps after it. Once Enter has closed the
    // dialog it must not be used again.
    DiskConflictDialog* dialog = nullptr;
    script.Add("the conflict is asked",
               [&]() { return (dialog = ShownDialog<DiskConflictDialog>()) != nullptr; });
    script.Pause(300);
    script.Do("picture of the conflict", []() { Screenshot("conflict"); });
    Expect("both sides shown", [&]() {
        ASSERT_EQ(dialog->m_list->GetItemCount(), 1);
        EXPECT_EQ(dialog->m_list->GetItemText(0, 0), "TXT_QUIT");
        EXPECT_EQ(dialog->m_list->GetItemText(0, 2), "Leave");
        EXPECT_EQ(dialog->m_list->GetItemText(0, 3), "Exit");
        EXPECT_EQ(dialog->m_oursText->GetValue(), "Leave");
        EXPECT_EQ(dialog->m_theirsText->GetValue(), "Exit");
        EXPECT_TRUE(browser->m_store->m_disk.AnyStampMoved()) << "nothing saved yet";
    });
    Keys("Right takes the disk's side", [](wxUIActionSimulator& sim) { sim.Char(WXK_RIGHT); });
    Expect("disk's chosen", [&]() { EXPECT_TRUE(dialog->TakesTheirs(0)); });
    Keys("Enter merges", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    // Both are needed: the dialog closes before the save is known to be done, and the cleared flag
    // shows that it is.
    script.Add("saved", [&]() {
        return ShownDialog<DiskConflictDialog>() == nullptr && !browser->m_modified;
    });
    Expect("what came in is said", [&]() {
        // HUD_SCORE, HUD_LIVES and TXT_QUIT from disk.
        EXPECT_TRUE(browser->GetStatus().StartsWith("Merged 3 changes from disk. "))
            << browser->GetStatus();
        EXPECT_FALSE(browser->OffersDiskMerge());
        EXPECT_NE(browser->FindTextById("HUD_LIVES"), nullptr) << "the tree shows the new text";
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    ASSERT_TRUE(script.Finished()) << "stopped at: " << script.Current();

    OnDisk disk = ReadDisk();
    EXPECT_EQ(disk.Text("TXT_START", edited.c_str()), "Play");
    EXPECT_EQ(disk.Text("TXT_QUIT", edited.c_str()), "Exit");
    EXPECT_EQ(disk.Text("HUD_SCORE", other.c_str()), "Points");
    // The import went to the other language, so this side must keep its first value.
    EXPECT_EQ(disk.Text("HUD_SCORE", edited.c_str()), "Score");
    EXPECT_EQ(disk.Text("TXT_QUIT", other.c_str()), other == "French" ? "Quitter" : "Quit");
    EXPECT_EQ(disk.Group("HUD_LIVES"), 1);
    EXPECT_EQ(disk.Text("HUD_LIVES", "English"), "");
}

// Two editors on one project: each save merges the other's saved work.
TEST_F(DiskMergeByHand, TwoBrowsersOnOneProjectEachSaveKeepsTheOthersWork) {
    // Declared outside the steps because the second browser works on this store across several of
    // them. The browser itself is a plain pointer, since a window is freed through Destroy.
    std::unique_ptr<XTexts> secondStore;
    TextBrowser* second = nullptr;
    WaitForBrowser();
    ClickTool(ID_TB_EXPAND, "Expand");
    Expect("languages", [&]() {
        edited = GetLanguageFile(TextBrowser::SelectedLanguage(browser->m_editNotebook));
    });
    TypeInto("TXT_START", "Play");
    std::string secondEdited;  // the second browser's edit language
    script.Do("a second browser on the project, beside the first", [&]() {
        secondStore = std::make_unique<XTexts>(project.TextFolder().c_str(), 1);
        second = new TextBrowser(nullptr, "", ".", secondStore.get());
        wxRect first = browser->GetScreenRect();
        // Placed past the first window's lower right corner, because the first is still clicked at
        // screen positions and must not be covered.
        second->Move(first.GetRight() + 10, first.GetBottom() + 10);
        second->Show();
        secondEdited = GetLanguageFile(TextBrowser::SelectedLanguage(second->m_editNotebook));
    });
    script.Do("the second one edits and saves", [&]() {
        second->m_tree->SelectItem(
            FindTreeItem(second->m_tree, second->m_tree->GetRootItem(), "TXT_QUIT"));
        // SetValue sends a text event as typing does, which ChangeValue would not, so the browser
        // takes it as an edit.
        second->m_editText->SetValue("Leave");
        wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
        second->GetEventHandler()->ProcessEvent(save);
        EXPECT_FALSE(second->m_modified);
    });
    script.Add("the first is offered the second's work",
               [&]() { return browser->OffersDiskMerge(); });
    script.Pause(300);
    script.Do("click Merge now in the notice bar", [&]() {
        wxRect button = NoticeButtonOnScreen(browser, "Merge now");
        EXPECT_FALSE(button.IsEmpty()) << "the notice bar shows no Merge now";
        ClickAt(button.GetPosition() + button.GetSize() / 2);
    });
    script.Add("merged", [&]() { return browser->GetStatus().StartsWith("Merged"); });
    Expect("merged into the edits, not saved yet", [&]() {
        // Compared whole, unlike the status after a save, where more text follows the merge
        // sentence.
        EXPECT_EQ(browser->GetStatus(), "Merged 1 change from disk.");
        // Text takes a language's index, so the file name is turned back into 0 or 1.
        int language = secondEdited == GetLanguageFile(0) ? 0 : 1;
        EXPECT_STREQ(browser->FindTextById("TXT_QUIT")->Text(language), "Leave");
        EXPECT_TRUE(browser->m_modified) << "Play is not saved yet";
        EXPECT_FALSE(browser->OffersDiskMerge());
    });
    ClickTool(ID_TB_SAVE, "Save");
    script.Add("saved", [&]() { return !browser->m_modified; });
    // The second's change came in with Merge now, so this save must not count it again.
    Expect("nothing more came in", [&]() {
        EXPECT_FALSE(browser->GetStatus().Contains("Merged")) << browser->GetStatus();
    });
    script.Do("the second edits again and saves", [&]() {
        second->m_tree->SelectItem(
            FindTreeItem(second->m_tree, second->m_tree->GetRootItem(), "HUD_SCORE"));
        second->m_editText->SetValue("Points");
        wxCommandEvent save(wxEVT_MENU, ID_TB_SAVE);
        second->GetEventHandler()->ProcessEvent(save);
        // The one change is Play, which the first browser saved after the second had last saved.
        // The second has not merged it yet, so its own save brings it in.
        EXPECT_TRUE(second->GetStatus().StartsWith("Merged 1 change from disk. "))
            << second->GetStatus();
        second->Destroy();
    });
    ClickButton(wxID_OK, 0);
    LoadAndRun();
    ASSERT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    // Destroy may delete a top-level window only later, at idle time, so the store is freed after
    // the run, when no browser uses it.
    secondStore.reset();

    OnDisk disk = ReadDisk();
    EXPECT_EQ(disk.Text("TXT_START", edited.c_str()), "Play");
    EXPECT_EQ(disk.Text("TXT_QUIT", secondEdited.c_str()), "Leave");
    EXPECT_EQ(disk.Text("HUD_SCORE", secondEdited.c_str()), "Points");
}

}  // namespace
