// The embedded images and the handler that loads them by name.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/sysopt.h>
#include <wx/testing.h>
#include <wx/wx.h>

#include <string>

#include "resources/EmbeddedImages.h"
#include "src/TextEditor.h"

namespace {

struct ImageSize {
    const char* name;
    int width;
    int height;
};

// Every image the program's windows ask for, at the size they expect.
const ImageSize kImages[] = {
    {"AI", 16, 16},           {"ANIMATION", 16, 16},
    {"CHARMAP", 16, 16},      {"COPY", 16, 16},
    {"DELETE", 16, 16},       {"DETACH", 16, 16},
    {"FAVORITES", 16, 16},    {"FILESAVE", 16, 16},
    {"FILESAVE_D", 16, 16},   {"FILTER", 16, 16},
    {"FIND_TEXT", 14, 16},    {"F_CLOSED", 16, 16},
    {"F_CLOSED_D", 16, 16},   {"F_OPEN", 16, 16},
    {"GENERAL", 16, 16},      {"HISTORY", 16, 16},
    {"ITEM", 16, 16},         {"LOG_CLEAR", 16, 16},
    {"LOG_ERROR", 16, 16},    {"LOG_INFO", 16, 16},
    {"LOG_WARNING", 16, 16},  {"MODEALPHABETIC", 16, 16},
    {"MODECATEGORY", 15, 15}, {"MOVEDOWN", 12, 12},
    {"MOVELEFT", 12, 12},     {"MOVERIGHT", 12, 12},
    {"MOVEUP", 12, 12},       {"NEWFOLDER", 16, 16},
    {"NEWITEM", 16, 16},      {"NEXTDN", 12, 12},
    {"NEXTUP", 12, 12},       {"OPEN_TEXTBROWSER", 16, 16},
    {"OPTIONS", 16, 16},      {"PAUSE", 16, 16},
    {"PHYSICS", 16, 16},      {"PLAY", 16, 16},
    {"PROPERTY", 16, 16},     {"REFRESHDOC", 16, 16},
    {"RELOAD", 16, 16},       {"RENAME", 16, 16},
    {"TB_BUG", 16, 16},       {"TB_COMMIT", 16, 16},
    {"TB_MANTIS", 16, 15},    {"TB_MUSIC", 16, 16},
    {"TB_SOUND", 16, 16},     {"TB_UPDATE", 16, 16},
    {"TREECOLLAPSE", 16, 16}, {"TREEEXPAND", 16, 16},
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// "TB_MANTIS" -> "Tb_mantis": neither the stored spelling nor all lower case.
std::string Mixed(std::string text) {
    text = Lower(text);
    text[0] = (char)std::toupper((unsigned char)text[0]);
    return text;
}

// Counts every message logged while it lives.
class CountingLog : public wxLog {
public:
    CountingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CountingLog() override { wxLog::SetActiveTarget(m_previous); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

private:
    wxLog* m_previous;
};

TEST(PngResourceHandler, IsRegisteredUnderItsNameAndType) {
    wxBitmapHandler* handler = wxBitmap::FindHandler(wxBITMAP_TYPE_PNG_RESOURCE);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetName(), "Windows png resource");
    EXPECT_EQ(handler->GetExtension(), "");
    EXPECT_NE(dynamic_cast<wxPNGResourceHandler*>(handler), nullptr);
}

TEST(PngResourceHandler, LoadsEveryImageAtItsSizeInAnyLetterCase) {
    for (const ImageSize& expected : kImages) {
        for (const std::string& name :
             {std::string(expected.name), Lower(expected.name), Mixed(expected.name)}) {
            SCOPED_TRACE(name);
            wxBitmap bitmap = LoadResourceBitmap(name);
            ASSERT_TRUE(bitmap.IsOk());
            EXPECT_EQ(bitmap.GetWidth(), expected.width);
            EXPECT_EQ(bitmap.GetHeight(), expected.height);
        }
    }
}

TEST(PngResourceHandler, TextBrowserSpellingFindsTheBugTrackerImage) {
    wxBitmap bitmap = LoadResourceBitmap("TB_Mantis");
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(16, 15));
}

TEST(PngResourceHandler, TheProgramIconExists) {
    wxBitmap icon = LoadResourceBitmap("korvane");
    ASSERT_TRUE(icon.IsOk());
    EXPECT_GE(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
}

TEST(PngResourceHandler, UnknownNameGivesAnInvalidBitmapAndNoMessage) {
    CountingLog log;
    for (const char* name : {"NO_SUCH_IMAGE", "", "FILESAVE.png", "FILESAVE_", "FILESAV"}) {
        SCOPED_TRACE(name);
        wxBitmap bitmap;
        wxBitmapHandler* handler = wxBitmap::FindHandler(wxBITMAP_TYPE_PNG_RESOURCE);
        ASSERT_NE(handler, nullptr);
        EXPECT_FALSE(handler->LoadFile(&bitmap, name, wxBITMAP_TYPE_PNG_RESOURCE, -1, -1));
        EXPECT_FALSE(bitmap.IsOk());
        EXPECT_FALSE(LoadResourceBitmap(name).IsOk());
        EXPECT_EQ(FindEmbeddedImage(name), nullptr);
    }
    EXPECT_EQ(FindEmbeddedImage(nullptr), nullptr);
    EXPECT_EQ(log.count, 0);
}

// What the report box showed, and the button it was answered with.
struct SeenReportBox {
    wxString caption, message;
    long style = 0;
    wxWindow* parent = nullptr;
    int shown = 0;
};

class ExpectReportBox : public wxExpectModalBase<wxMessageDialog, ExpectReportBox> {
public:
    ExpectReportBox(SeenReportBox* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        m_seen->caption = dialog->GetCaption();
        m_seen->message = dialog->GetMessage();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->parent = dialog->GetParent();
        ++m_seen->shown;
        return m_answer;
    }

private:
    SeenReportBox* m_seen;
    int m_answer;
};

TEST(CheckReportBox, AsksYesOrNoWithTheErrorIconAndNoOwner) {
    // A frame on screen: the box must still not be owned by it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner candidate");
    frame->Show();
    wxTheApp->SetTopWindow(frame);

    const struct {
        int askYesNo;
        int answer;
        int expectedResult;
    } cases[] = {{1, wxID_YES, 1}, {1, wxID_NO, 0}, {0, wxID_OK, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        SeenReportBox seen;
        int result = -1;
        wxTEST_DIALOG(
            result = ShowCheckReportBox("Assertion Failed", "Array::[] index\nidx<cnt", c.askYesNo),
            ExpectReportBox(&seen, c.answer));
        EXPECT_EQ(result, c.expectedResult);
        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.caption, "Assertion Failed");
        EXPECT_EQ(seen.message, "Array::[] index\nidx<cnt");
        EXPECT_TRUE(seen.style & wxICON_ERROR);
        EXPECT_EQ((seen.style & wxYES_NO) == wxYES_NO, c.askYesNo != 0);
        EXPECT_EQ((seen.style & wxOK) != 0, c.askYesNo == 0);
        EXPECT_EQ(seen.parent, nullptr);
    }
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxYield();
}

}  // namespace

namespace {

// The application's start-up, run on a TextEditor object of its own while the
// test application stays the toolkit's application (an application object
// makes itself the instance when built and clears it when destroyed).
TEST(TextEditorStartUp, ShowsTheMainWindowAsTopWindowAndSetsTheOptions) {
    wxAppConsole* testApp = wxApp::GetInstance();
    size_t windowsBefore = wxTopLevelWindows.GetCount();
    {
        TextEditor editor;
        wxApp::SetInstance(testApp);

        EXPECT_TRUE(editor.OnInit());
        ASSERT_EQ(wxTopLevelWindows.GetCount(), windowsBefore + 1);
        wxWindow* top = editor.GetTopWindow();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top, wxTopLevelWindows.GetLast()->GetData());
        EXPECT_TRUE(top->IsShown());
        EXPECT_EQ(top->GetLabel(), "Scrivane");
        ASSERT_NE(dynamic_cast<wxFrame*>(top), nullptr);
        EXPECT_NE(static_cast<wxFrame*>(top)->GetMenuBar(), nullptr);

        EXPECT_EQ(wxSystemOptions::GetOptionInt("msw.remap"), 0);
        EXPECT_EQ(wxSystemOptions::GetOptionInt("msw.display.directdraw"), 1);
        EXPECT_EQ(wxSystemOptions::GetOptionInt("msw.notebook.themed-background"), 0);
        EXPECT_NE(wxBitmap::FindHandler(wxBITMAP_TYPE_PNG_RESOURCE), nullptr);

        top->Destroy();
        wxYield();
    }
    // An application object unregisters itself as it goes.
    wxApp::SetInstance(testApp);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
}

}  // namespace

namespace {

// A project path given on the command line reaches the file system with the
// bytes the user gave, whatever the toolkit made of them in the locale's
// encoding: under LC_ALL=C each byte of "ø" becomes a character of its own,
// which Latin-1 stands for here.
TEST(TextEditorStartUp, TheCommandLinePathKeepsItsBytes) {
    wxCSConv perByte("ISO-8859-1");
    const std::string raws[] = {"/tmp/Game.ini", "/tmp/Pr\xC3\xB8jekt/Game.ini",
                                "/tmp/Pr\xF8jekt/Game.ini"};
    for (const std::string& raw : raws) {
        SCOPED_TRACE(raw);
        wxString toolkitArg(raw.c_str(), perByte);
        ASSERT_FALSE(toolkitArg.empty());
        wxString path = CommandLinePath(toolkitArg, {"scrivane", "--sync", raw}, perByte);
        EXPECT_EQ(std::string(path.fn_str()), raw);
    }
}

}  // namespace
