// Entry of the window tests: starts the toolkit once, runs every test on its
// GUI thread, and makes sure nothing can wait for a person: wx asserts and
// failed library checks become test failures, and any dialog no test expected
// is cancelled and fails the test.
#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Common/Debug/Assert.h"
#include "Common/String/RString.h"
#include "src/Settings.h"
#include "src/TextEditor.h"
#include "tests/support/RealModalDialogs.h"

namespace {

std::function<bool(wxDialog*)> realModalDialogs;

// Registers what the program registers at start-up, so that every window
// test can load the program's images by name; the windows themselves are
// made by the tests.
class GuiTestApp : public wxApp {
public:
    bool OnInit() override {
        RegisterImageHandlers();
        return true;
    }
};

// Registered first, so it runs after every hook a test installs (wx calls the
// newest hook first): it only sees dialogs that no test answered.
class UnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (realModalDialogs && realModalDialogs(dialog))
            return wxID_NONE;
        ADD_FAILURE() << "Unexpected dialog: \"" << dialog->GetTitle().utf8_str() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    ADD_FAILURE() << "wx assert at " << file.utf8_str() << ":" << line << " in " << func.utf8_str()
                  << ": " << cond.utf8_str() << " " << msg.utf8_str();
}

int FailOnCheck(const char* file, int line, const char* expr, const char* fmt, va_list args) {
    char message[4096];
    va_list measure;
    va_copy(measure, args);
    int len = FormatLengthV(fmt, measure);
    va_end(measure);
    if (len >= 0 && len < (int)sizeof(message))
        FormatV(message, fmt, args);
    else
        message[0] = 0;
    ADD_FAILURE() << "Failed check at " << file << ":" << line << ": " << expr << " " << message;
    return 0;
}

// Settings written by the program under test go to a scratch folder,
// removed again when the tests end, however they end.
class ScratchConfigFolder {
public:
    ScratchConfigFolder() {
        char tmpl[] = "/tmp/scrivane-gui-test-XXXXXX";
        if (mkdtemp(tmpl) == nullptr)
            return;
        folder = tmpl;
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    }
    ~ScratchConfigFolder() {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder;
};

// Windows that remember their layout would carry it from one test to the
// next: every test starts from the first-run layout.
class FirstRunLayout : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::unique_ptr<wxConfigBase> settings(OpenSettingsStore());
        if (settings->HasGroup("Persistent_Options"))
            settings->DeleteGroup("Persistent_Options");
    }
};

}  // namespace

void SetRealModalDialogs(std::function<bool(wxDialog*)> isReal) {
    realModalDialogs = std::move(isReal);
}

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ScratchConfigFolder scratchFolder;
    AssertHook = FailOnCheck;

    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The toolkit could not start (is there a display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnWxAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    UnexpectedDialogHook unexpectedDialogs;
    unexpectedDialogs.Register();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstRunLayout);

    int result = 1;
    if (wxTheApp->CallOnInit()) {
        result = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    unexpectedDialogs.Unregister();
    wxEntryCleanup();
    return result;
}
