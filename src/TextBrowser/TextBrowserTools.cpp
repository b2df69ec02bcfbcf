// "Commit", "Update", "Char Map" and "Report a Bug": the tools that start other
// programs. Their results are not read, apart from what the version-control
// client prints, which goes to the diagnostic log, and the files an update
// changes, which the browser reloads so that a later save cannot undo them.
#include "src/TextBrowser/TextBrowserTools.h"

#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <cstdio>
#include <map>
#include <string>

#include "Common/Debug/Log.h"
#include "src/CompactToolBar.h"
#include "src/ExternalProgram.h"
#include "src/Settings.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/TextGroupProperty.h"
#include "src/XTexts/HealFolder.h"
#include "src/XTreeCtrl.h"

const char* const kVersionControlSeparator =
    "---------------------------------------------------------------";

const char* const kProgramWaitNotice =
    "A program started from the toolbar is still running. The browser can be closed once it "
    "has ended.";

namespace {

const char kBugReportPage[] =
    "/mantis/set_project.php?ref=bug_report_advanced_page.php&project_id=15";

bool OpenInDefaultBrowser(const wxString& address) {
    return wxLaunchDefaultBrowser(address);
}

WebPageOpener webPageOpener = OpenInDefaultBrowser;

// The project's files as they stand on disk, by name: enough to tell whether
// a program changed, added or removed one of them (a client replaces a file
// it updates, which changes its inode and times). Only the project's own
// files are looked at, and only their status is read: nothing in the folder
// is opened, so a FIFO blocks nothing and a link to a device costs nothing.
typedef std::map<std::string, std::string> FileStamps;

FileStamps StampProjectFiles(const std::string& folder) {
    FileStamps stamps;
    for (const std::string& name : TextFolderFileNames()) {
        struct stat info;
        if (::stat((folder + name).c_str(), &info) != 0) {
            stamps[name] = "missing";
            continue;
        }
        char stamp[160];
        std::snprintf(stamp, sizeof(stamp), "%llu %llu %llu %lld.%09ld %lld.%09ld %o",
                      (unsigned long long)info.st_dev, (unsigned long long)info.st_ino,
                      (unsigned long long)info.st_size, (long long)info.st_mtim.tv_sec,
                      (long)info.st_mtim.tv_nsec, (long long)info.st_ctim.tv_sec,
                      (long)info.st_ctim.tv_nsec, (unsigned)info.st_mode);
        stamps[name] = stamp;
    }
    return stamps;
}

void LogLines(void (*channel)(uint32_t, const char*, ...), const wxArrayString& lines) {
    for (const wxString& line : lines)
        channel(LOG_CAT_EDITOR, "%s", (const char*)line.utf8_str());
    channel(LOG_CAT_EDITOR, "%s", kVersionControlSeparator);
}

// The tree item of the text whose identifier is id, or an invalid item.
wxTreeItemId FindTextItem(XTreeCtrl* tree, const wxTreeItemId& from, const RString& id) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
         child = tree->GetNextChild(from, cookie)) {
        auto* ref = static_cast<TextItemRef*>(tree->GetItemData(child));
        if (ref != nullptr && !ref->IsGroup() && ref->text->id == id)
            return child;
        wxTreeItemId found = FindTextItem(tree, child, id);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

}  // namespace

wxString BugReportAddress() {
    wxString host;
    ReadSetting(kSettingBugTrackerHost, &host);
    host.Trim(true).Trim(false);
    return "http://" + host + kBugReportPage;
}

WebPageOpener SetWebPageOpener(WebPageOpener opener) {
    WebPageOpener previous = webPageOpener;
    webPageOpener = opener != nullptr ? opener : OpenInDefaultBrowser;
    return previous;
}

class TextBrowser::ProgramWait {
public:
    explicit ProgramWait(TextBrowser* browser) : m_browser(browser) {
        if (m_browser->m_programsRunning++ == 0)
            EnablePropertyWindows(false);
    }
    ~ProgramWait() {
        if (--m_browser->m_programsRunning == 0) {
            EnablePropertyWindows(true);
            if (m_browser->GetNotice() == kProgramWaitNotice)
                m_browser->HideNotice();
        }
    }
    ProgramWait(const ProgramWait&) = delete;
    ProgramWait& operator=(const ProgramWait&) = delete;

private:
    // An update may replace the groups the windows edit: no limit is changed
    // while a program runs.
    void EnablePropertyWindows(bool enable) {
        for (wxWindow* child : m_browser->GetChildren()) {
            if (dynamic_cast<TextGroupProperty*>(child) != nullptr)
                child->Enable(enable);
        }
    }
    TextBrowser* m_browser;
};

void TextBrowser::BindExternalTools() {
    Bind(wxEVT_TOOL, &TextBrowser::OnToolCommit, this, ID_TB_COMMIT);
    Bind(wxEVT_TOOL, &TextBrowser::OnToolUpdate, this, ID_TB_UPDATE);
    Bind(wxEVT_TOOL, &TextBrowser::OnToolCharMap, this, ID_TB_CHARMAP);
}

wxString TextBrowser::VersionControlFolder() const {
    wxFileName folder = wxFileName::DirName(wxString(m_store->GetFolder(), *wxConvFileName));
    folder.MakeAbsolute();
    return folder.GetPath();
}

bool TextBrowser::RunVersionControl(const char* command, const wxString& path) {
    wxString commandTemplate;
    ReadSetting(kSettingVersionControlClient, &commandTemplate);
    ProgramWait wait(this);
    ProgramRun run = RunCapturingOutput(
        FillCommandTemplate(commandTemplate, {{"command", command}, {"path", path}}));
    if (run.started)
        LogLines(LogInfo, run.output);
    else
        LogLines(LogError, run.errors);
    return run.started;
}

void TextBrowser::OnToolCommit(wxCommandEvent&) {
    RunVersionControl("commit", VersionControlFolder());
}

void TextBrowser::OnToolUpdate(wxCommandEvent&) {
    // The update replaces the files under the editor: unsaved changes are
    // saved first, so that the client merges them with what comes in and
    // the reload after it drops nothing.
    if (m_modified) {
        int answer = AskUser(
            "Texts have been modified.\nSave them before the update?\n\n"
            "No cancels the update; your changes stay in the editor.",
            "Update", false);
        if (answer != wxYES)
            return;
        // The Save tool's own path, export after it included.
        wxCommandEvent save(wxEVT_TOOL, ID_TB_SAVE);
        OnToolSave(save);
        if (m_modified)
            return;  // the save failed and said why
    }
    wxString folder = VersionControlFolder();
    wxBusyCursor busy;
    std::string textFolder = m_store->GetFolder();
    FileStamps before = StampProjectFiles(textFolder);
    RunVersionControl("update", folder);
    if (StampProjectFiles(textFolder) != before)
        ReloadAfterUpdate();
}

void TextBrowser::ReloadAfterUpdate() {
    if (m_modified) {
        int answer = AskUser(
            "The update changed the texts on disk.\n"
            "Reload them and drop your unsaved changes?\n\n"
            "No keeps your changes in the editor; saving them merges what the update "
            "brought in, asking about texts changed on both sides.",
            "Texts changed on disk", false);
        if (answer != wxYES)
            return;
    }
    TextItemRef* selected = GetSelectedRef();
    RString selectedId;
    if (selected != nullptr && !selected->IsGroup())
        selectedId = selected->text->id;

    // The tree's records point into the store that is about to be replaced.
    m_tree->DeleteAllItems();
    ReloadStore();
    FillTree(m_tree, nullptr);
    m_modified = false;

    wxTreeItemId item;
    if (selected != nullptr)
        item = FindTextItem(m_tree, m_tree->GetRootItem(), selectedId);
    if (item.IsOk())
        m_tree->SelectItem(item);
}

void TextBrowser::OnToolCharMap(wxCommandEvent&) {
    wxString commandLine;
    ReadSetting(kSettingCharacterMapProgram, &commandLine);
    ProgramWait wait(this);
    RunWithWindowsDisabled(FillCommandTemplate(commandLine, {}));
}

void TextBrowser::AddBugReportTool() {
    if (m_toolBar == nullptr || m_bugReportToolId != wxID_NONE)
        return;
    m_bugReportToolId = wxWindow::NewControlId();
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(m_bugReportToolId, "", LoadResourceBitmap("TB_Mantis"), wxNullBitmap,
                       wxITEM_NORMAL, "Report a Bug", "");
    Bind(wxEVT_TOOL, &TextBrowser::OnToolReportBug, this, m_bugReportToolId);
    m_toolBar->Realize();
    MakeToolBarCompact(m_toolBar);
}

void TextBrowser::OnToolReportBug(wxCommandEvent&) {
    wxBusyCursor busy;
    webPageOpener(BugReportAddress());
}
