// The tools that start other programs: the version-control client (with
// stand-in scripts and a real Subversion repository), the reload after an
// update, the character map and the bug report page.
#include <sys/stat.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "Common/Debug/Log.h"
#include "Common/String/RString.h"
#include "src/ExternalProgram.h"
#include "src/Settings.h"
#include "src/TextBrowser/TextBrowserTools.h"
#include "tests/src/TextBrowser/BrowserHarness.h"

namespace {

std::vector<std::string> g_infoLines;
std::vector<std::string> g_errorLines;

void Record(std::vector<std::string>* lines, const char* fmt, va_list args) {
    RString text;
    text.FormatArgs(fmt, args);
    lines->push_back(text.c_str());
}
void RecordInfo(const char* fmt, va_list args) {
    Record(&g_infoLines, fmt, args);
}
void RecordError(const char* fmt, va_list args) {
    Record(&g_errorLines, fmt, args);
}

// Receives both channels of the diagnostic log while it lives.
class LogCapture {
public:
    LogCapture() : m_saved(LogState()) {
        g_infoLines.clear();
        g_errorLines.clear();
        LogState().mask = 0xFFFFFFFFu;
        LogState().info = RecordInfo;
        LogState().error = RecordError;
    }
    ~LogCapture() { LogState() = m_saved; }

private:
    RLogState m_saved;
};

// Gives a setting a value for the length of a test.
class SettingOverride {
public:
    SettingOverride(const StringSetting& setting, const wxString& value) : m_setting(setting) {
        ReadSetting(setting, &m_saved);
        WriteSetting(setting, value);
    }
    ~SettingOverride() { WriteSetting(m_setting, m_saved); }

private:
    const StringSetting& m_setting;
    wxString m_saved;
};

void WriteScript(const std::string& path, const std::string& body) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "#!/bin/sh\n" << body << "\n";
    }
    chmod(path.c_str(), 0755);
}

// Single-quoted for the shell: used only to write the stand-in scripts.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

const std::string kSeparator(63, '-');

class ToolsTest : public BrowserTest {
protected:
    void OpenGame() {
        Open(TwoLanguages(), {{"Menu", 0, 0}},
             {{"TXT_HELLO", 0, {"Hello", "Bonjour"}}, {"TXT_QUIT", 0, {"Quit", "Quitter"}}});
        g_infoLines.clear();  // what opening the browser logged
        g_errorLines.clear();
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(browser->m_toolBar);
        browser->GetEventHandler()->ProcessEvent(event);
    }
    // A file in the fixture's folder, outside the text folder.
    std::string Scratch(const std::string& name) const {
        return (scratchFolder.empty() ? project.folder : scratchFolder) + "/" + name;
    }
    // Points the client setting at a script that records its arguments, one
    // per line in angle brackets, and then runs body.
    void UseRecordingClient(const std::string& body = "") {
        WriteScript(Scratch("client.sh"), "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done >> " +
                                              ShellQuoted(Scratch("args.txt")) + "\n" + body);
        client.reset();  // puts the setting back before it is overridden again
        client = std::make_unique<SettingOverride>(
            kSettingVersionControlClient, ShellQuoted(Scratch("client.sh")) + " {command} {path}");
    }
    std::string RecordedArgs() const { return ProjectFixture::ReadFile(Scratch("args.txt")); }
    std::string TextFolderNoSlash() const {
        std::string folder = project.TextFolder();
        return folder.substr(0, folder.size() - 1);
    }

    std::string scratchFolder;  // empty: the fixture's folder
    std::unique_ptr<SettingOverride> client;
    LogCapture log;
};

TEST(CommandTemplate, SplitsFirstAndFillsEachWordOnce) {
    const wxString path = "/tmp/My \"Game\" $(rm -rf x); `id` & {command}";
    struct Case {
        const char* commandTemplate;
        ProgramArgs expected;
    } cases[] = {
        {"rabbitvcs {command} {path}", {"rabbitvcs", "commit", path}},
        {"\"/opt/my tools/client\" /command:{command} /path:\"{path}\" /notempfile",
         {"/opt/my tools/client", "/command:commit", "/path:" + path, "/notempfile"}},
        {"client {path}{command} {unknown}", {"client", path + "commit", "{unknown}"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ProgramArgs args =
            FillCommandTemplate(c.commandTemplate, {{"command", "commit"}, {"path", path}});
        EXPECT_EQ(args, c.expected) << c.commandTemplate;
    }
}

TEST(ExternalProgram, TellsAMissingProgramFromOneThatExitsWith255) {
    ProgramRun missing = RunCapturingOutput({"/nonexistent/scrivane-client", "x"});
    EXPECT_FALSE(missing.started);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_TRUE(missing.errors[0].Contains("/nonexistent/scrivane-client"));

    ProgramRun failing = RunCapturingOutput({"/bin/sh", "-c", "echo out; echo err >&2; exit 255"});
    EXPECT_TRUE(failing.started);
    EXPECT_EQ(failing.output, wxArrayString(1, "out"));
    EXPECT_EQ(failing.errors, wxArrayString(1, "err"));

    ProgramRun onPath = RunCapturingOutput({"sh", "-c", "exit 3"});
    EXPECT_TRUE(onPath.started);
    EXPECT_EQ(onPath.exitCode, 3);
    EXPECT_TRUE(onPath.output.empty());
}

// The folder name holds spaces, double quotes and shell syntax; each of them
// must reach the client as one unchanged argument and run nothing.
class QuotedFolderTest : public ToolsTest {
protected:
    void SetUp() override {
        parent = project.folder;
        scratchFolder = parent;  // the scripts stay out of the odd folder
        project.folder += "/Team \"Q\" $(touch pwned); `touch pwned` & x";
        ASSERT_TRUE(wxMkdir(project.folder));
        OpenGame();
        UseRecordingClient();
    }
    void TearDown() override {
        ToolsTest::TearDown();
        project.folder = parent;  // the fixture removes everything below it
    }
    std::string parent;
};

TEST_F(QuotedFolderTest, CommitAndUpdatePassTheWordAndTheTextFolderAsSingleArguments) {
    Command(ID_TB_COMMIT);
    Command(ID_TB_UPDATE);
    std::string folder = TextFolderNoSlash();
    EXPECT_EQ(RecordedArgs(), "<commit>\n<" + folder + ">\n<update>\n<" + folder + ">\n");
    EXPECT_FALSE(wxFileExists(project.folder + "/pwned"));
    EXPECT_FALSE(wxFileExists(parent + "/pwned"));
    EXPECT_FALSE(wxFileExists("pwned"));
}

TEST_F(ToolsTest, ClientOutputGoesToTheInformationChannelEndedBySeparator) {
    OpenGame();
    struct Case {
        const char* body;
        std::vector<std::string> info;
    } cases[] = {
        {"echo 'Sending  English.ini'; echo 'Committed revision 7.'; echo oops >&2",
         {"Sending  English.ini", "Committed revision 7.", kSeparator}},
        {"", {kSeparator}},
        {"echo '100% done'; exit 255", {"100% done", kSeparator}},
    };
    for (const Case& c : cases) {
        UseRecordingClient(c.body);
        g_infoLines.clear();
        g_errorLines.clear();
        EXPECT_TRUE(browser->RunVersionControl("commit", browser->VersionControlFolder()));
        EXPECT_EQ(g_infoLines, c.info) << c.body;
        EXPECT_TRUE(g_errorLines.empty()) << c.body;
    }
}

TEST_F(ToolsTest, MissingClientLogsItsErrorAndTheBrowserGoesOn) {
    OpenGame();
    SettingOverride missing(kSettingVersionControlClient,
                            "/nonexistent/svn-client {command} {path}");
    Command(ID_TB_COMMIT);
    ASSERT_EQ(g_errorLines.size(), 2u);
    EXPECT_NE(g_errorLines[0].find("/nonexistent/svn-client"), std::string::npos);
    EXPECT_EQ(g_errorLines[1], kSeparator);
    EXPECT_TRUE(g_infoLines.empty());

    ASSERT_TRUE(browserRef);
    EXPECT_TRUE(browser->IsShown());
    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("!");
    EXPECT_EQ(Stored("TXT_QUIT", 0), "Quit!");
}

// A colleague's change arrives through "Update": the stand-in client copies
// a prepared English.ini over the project's own.
class UpdateTest : public ToolsTest {
protected:
    void SetUp() override {
        OpenGame();
        colleague.Write(
            TwoLanguages(), {{"Menu", 0, 0}},
            {{"TXT_HELLO", 0, {"Hello there", "Bonjour"}}, {"TXT_QUIT", 0, {"Quit", "Quitter"}}});
        UseRecordingClient("[ \"$1\" = update ] && cp " +
                           ShellQuoted(colleague.TextFolder() + "English.ini") +
                           " \"$2/English.ini\"");
        englishFile = project.TextFolder() + "English.ini";
        ASSERT_TRUE(Select("TXT_HELLO"));
    }
    bool FileHas(const std::string& line) const {
        return ProjectFixture::ReadFile(englishFile).find(line + "\r\n") != std::string::npos;
    }
    void Update(int answer = 0) {
        if (answer == 0) {
            Command(ID_TB_UPDATE);
        } else {
            wxString caption, message;
            wxTEST_DIALOG(Command(ID_TB_UPDATE), ExpectMessage(answer, &caption, &message));
            EXPECT_EQ(caption, "Texts changed on disk");
        }
        ProcessPending();
    }

    ProjectFixture colleague;
    std::string englishFile;
};

TEST_F(UpdateTest, WithoutEditsTheBrowserShowsTheChangeAndSaveKeepsIt) {
    Update();
    EXPECT_EQ(EditValue(), "Hello there");
    EXPECT_EQ(tree()->GetItemText(tree()->GetSelection()), "TXT_HELLO");
    EXPECT_FALSE(browser->m_modified);

    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("!");
    Command(ID_TB_SAVE);
    EXPECT_TRUE(FileHas("TXT_HELLO,35=Hello there"));
    EXPECT_TRUE(FileHas("TXT_QUIT,35=Quit!"));
}

// Unsaved edits are saved before the client runs, so that it works on them
// (a real client merges them with what comes in) and the reload after it
// drops nothing; declining leaves everything as it was and runs no client.
TEST_F(UpdateTest, WithEditsTheUpdateSavesThemFirstOrDoesNotRun) {
    UseRecordingClient("cp \"$2/English.ini\" " + ShellQuoted(Scratch("seen.ini")) +
                       "\n[ \"$1\" = update ] && cp " +
                       ShellQuoted(colleague.TextFolder() + "English.ini") + " \"$2/English.ini\"");
    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("!");
    struct Case {
        int answer;
        bool clientRuns;
    } cases[] = {{wxID_NO, false}, {wxID_YES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == wxID_YES ? "yes" : "no");
        wxString caption, message;
        wxTEST_DIALOG(Command(ID_TB_UPDATE), ExpectMessage(c.answer, &caption, &message));
        ProcessPending();
        EXPECT_EQ(caption, "Update");
        EXPECT_TRUE(message.Contains("Save them before the update?"));
        EXPECT_EQ(RecordedArgs().empty(), !c.clientRuns);
        EXPECT_EQ(browser->m_modified, !c.clientRuns);
    }
    // The client saw the saved edit; the browser then shows what it brought.
    EXPECT_NE(ProjectFixture::ReadFile(Scratch("seen.ini")).find("TXT_QUIT,35=Quit!\r\n"),
              std::string::npos);
    EXPECT_EQ(Stored("TXT_HELLO", 0), "Hello there");
}

// The client runs with the text folder holding things that are not the
// project's: only the project's files are looked at, by their status, so
// neither a FIFO nor a link to an endless device is ever read.
TEST_F(UpdateTest, OnlyTheProjectsFilesAreLookedAt) {
    const std::string folder = project.TextFolder();
    ASSERT_EQ(mkfifo((folder + "notes").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder + "zero.ini").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + ".hidden").c_str(), 0644), 0);
    Update();
    EXPECT_EQ(RecordedArgs(), "<update>\n<" + TextFolderNoSlash() + ">\n");
    EXPECT_EQ(EditValue(), "Hello there") << "the change was noticed and reloaded";
    struct stat info;
    ASSERT_EQ(lstat((folder + "notes").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Runs a set-up command of a test through the shell; true when it succeeded.
bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(ToolsTest, SubversionRoundTripThroughCommitAndUpdate) {
    if (FindProgram("svn").empty() || FindProgram("svnadmin").empty())
        GTEST_SKIP() << "Subversion is not installed";
    OpenGame();
    const std::string repository = Scratch("repository");
    const std::string url = "file://" + repository + "/Game";
    const std::string colleagueCopy = Scratch("colleague/Game");
    ASSERT_TRUE(wxMkdir(Scratch("colleague")));
    ASSERT_TRUE(Shell("svnadmin create " + ShellQuoted(repository)));
    ASSERT_TRUE(Shell("svn import -q -m start " + ShellQuoted(TextFolderNoSlash()) + " " +
                      ShellQuoted(url)));
    // The project's own text folder becomes a working copy of what it holds.
    ASSERT_TRUE(Shell("svn checkout -q --force " + ShellQuoted(url) + " " +
                      ShellQuoted(TextFolderNoSlash())));
    ASSERT_TRUE(Shell("svn checkout -q " + ShellQuoted(url) + " " + ShellQuoted(colleagueCopy)));

    ASSERT_TRUE(Select("TXT_QUIT"));
    Type("!");
    Command(ID_TB_SAVE);

    WriteScript(Scratch("commit.sh"), "exec svn \"$1\" --non-interactive -m 'Translations' \"$2\"");
    {
        SettingOverride client(kSettingVersionControlClient,
                               ShellQuoted(Scratch("commit.sh")) + " {command} {path}");
        Command(ID_TB_COMMIT);
    }
    EXPECT_TRUE(g_errorLines.empty());
    ASSERT_FALSE(g_infoLines.empty());
    EXPECT_EQ(g_infoLines.back(), kSeparator);
    EXPECT_NE(std::find(g_infoLines.begin(), g_infoLines.end(), "Committed revision 2."),
              g_infoLines.end());

    g_infoLines.clear();
    {
        SettingOverride client(kSettingVersionControlClient,
                               "svn {command} --non-interactive {path}");
        EXPECT_TRUE(browser->RunVersionControl("update", colleagueCopy));
    }
    EXPECT_NE(
        ProjectFixture::ReadFile(colleagueCopy + "/English.ini").find("TXT_QUIT,35=Quit!\r\n"),
        std::string::npos);
    EXPECT_EQ(g_infoLines.back(), kSeparator);
}

std::vector<wxString> g_openedAddresses;
bool RecordAddress(const wxString& address) {
    g_openedAddresses.push_back(address);
    return true;
}

TEST_F(ToolsTest, ReportBugToolIsAddedOnceLastBehindASeparatorAndOpensTheTrackerPage) {
    OpenGame();
    size_t before = browser->m_toolBar->GetToolsCount();
    browser->AddBugReportTool();
    browser->AddBugReportTool();
    wxToolBar* tools = browser->m_toolBar;
    ASSERT_EQ(tools->GetToolsCount(), before + 2);
    const wxToolBarToolBase* last = tools->GetToolByPos((int)before + 1);
    EXPECT_TRUE(tools->GetToolByPos((int)before)->IsSeparator());
    EXPECT_EQ(last->GetShortHelp(), "Report a Bug");
    EXPECT_EQ(last->GetLabel(), "");
    EXPECT_TRUE(last->GetNormalBitmap().IsOk());
    EXPECT_EQ(last->GetId(), browser->m_bugReportToolId);
    EXPECT_NE(last->GetId(), wxID_ANY);

    g_openedAddresses.clear();
    WebPageOpener previous = SetWebPageOpener(RecordAddress);
    {
        SettingOverride host(kSettingBugTrackerHost, "tracker.korvane.test");
        Command(last->GetId());
    }
    Command(last->GetId());  // the setting as shipped
    SetWebPageOpener(previous);
    const char page[] = "/mantis/set_project.php?ref=bug_report_advanced_page.php&project_id=15";
    EXPECT_EQ(g_openedAddresses,
              (std::vector<wxString>{wxString("http://tracker.korvane.test") + page,
                                     wxString("http://bugs.example.com") + page}));
}

// Records the toolkit's error messages instead of showing them.
class ErrorRecorder : public wxLog {
public:
    ErrorRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorRecorder() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level == wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

TEST_F(ToolsTest, CharMapRunsWithTheWindowsDisabledAndAMissingOneIsReported) {
    OpenGame();
    WriteScript(Scratch("charmap.sh"), "sleep 1; touch " + ShellQuoted(Scratch("ran")));
    // Looks at the browser while the program runs.
    int sawEnabled = -1;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sawEnabled = browser->IsEnabled() ? 1 : 0; });
    probe.StartOnce(300);
    {
        SettingOverride charMap(kSettingCharacterMapProgram, ShellQuoted(Scratch("charmap.sh")));
        Command(ID_TB_CHARMAP);
    }
    EXPECT_TRUE(wxFileExists(Scratch("ran")));
    EXPECT_EQ(sawEnabled, 0);
    EXPECT_TRUE(browser->IsEnabled());

    ErrorRecorder recorder;
    {
        SettingOverride charMap(kSettingCharacterMapProgram, "/nonexistent/charmap");
        Command(ID_TB_CHARMAP);
    }
    wxLog::FlushActive();
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_TRUE(recorder.errors[0].Contains("/nonexistent/charmap"));
}

}  // namespace
