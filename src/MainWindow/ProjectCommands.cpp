// The main window's project commands: "New Project" and "Load Project" open a
// project, run the text browser on it modally, and release everything when it
// closes.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include <string>
#include <vector>

#include "src/Encoding.h"
#include "src/MainWindow/ExportHeaders.h"
#include "src/MainWindow/MainWindow.h"
#include "src/MainWindow/PathText.h"
#include "src/MainWindow/StrayContentDialog.h"
#include "src/Settings.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/KeptTranslations.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ProjectFiles.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"

namespace {

const char* const kProjectWildcard = "Project File (*.ini)|*.ini";

void ShowProblem(wxWindow* parent, const wxString& caption, const RString& problem) {
    wxMessageBox(PathText(problem.c_str()), caption, wxOK | wxICON_EXCLAMATION, parent);
}

// A file of the project that could not be read whole: the project is not
// opened, so that no save can write what was read over what was not.
void ShowRefusal(wxWindow* parent, const char* problem) {
    wxMessageBox(
        "The project was not opened, so that nothing in it is lost:\n\n" + PathText(problem),
        "Open Project", wxOK | wxICON_EXCLAMATION, parent);
}

// Said once, when the project opens: files read through a Unicode byte-order
// mark keep every text, and the next save writes them in Windows-1252.
void ShowConversions(wxWindow* parent, const std::vector<std::string>& notices) {
    if (notices.empty())
        return;
    wxString text =
        "These files are not in Windows-1252. Every text in them was read; the "
        "next save writes them in Windows-1252:\n";
    for (const std::string& notice : notices)
        text += "\n" + PathText(notice.c_str());
    wxMessageBox(text, "Open Project", wxOK | wxICON_INFORMATION, parent);
}

// The lines of a project's language files that are no translation of any
// text, which the next save removes: the first few of each file.
wxString StrayContentReport(const std::vector<StrayFile>& files) {
    constexpr size_t kShown = 3;
    wxString text;
    for (const StrayFile& file : files) {
        std::string name = file.path.substr(file.path.find_last_of("/\\") + 1);
        size_t count = file.lines.size();
        text += wxString::Format(
            "%s of %s %s not translations of any text; they will be removed "
            "at the next save:\n",
            count == 1 ? wxString("1 line") : wxString::Format("%zu lines", count),
            PathText(name.c_str()), count == 1 ? "is" : "are");
        for (size_t i = 0; i < count && i < kShown; i++)
            text += wxString::Format("    line %u: ", (unsigned)file.lines[i].line) +
                    Cp1252ToWx(file.lines[i].what.c_str()) + "\n";
        if (count > kShown)
            text += wxString::Format("    and %zu more\n", count - kShown);
    }
    return text + "\n\"scrivane-cli check\" lists them all.";
}

// Said once when a project opens. Translations of texts Languages.ini lacks
// are offered for restoring; true when the user restored some (the store
// changed and is not saved).
bool ShowStrayContent(wxWindow* parent, XTexts& store) {
    if (store.StrayContent().empty())
        return false;
    wxString report = StrayContentReport(store.StrayContent());
    size_t kept = CountStrayKeys(store);
    if (kept == 0) {
        wxMessageBox(report, "Open Project", wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    StrayContentDialog dialog(parent, report, kept);
    if (dialog.ShowModal() != ID_RESTORE_KEPT)
        return false;
    RestoreReport restored = store.RestoreKeptTranslations();
    wxString said;
    for (const std::string& line : RestoreLines(store, restored))
        said += Cp1252ToWx(line.c_str()) + "\n";
    said += restored.restored.empty() ? "\nNothing was restored."
                                      : "\nSave to write the restored texts into every file.";
    wxMessageBox(said, "Restore as Texts", wxOK | wxICON_INFORMATION, parent);
    return !restored.restored.empty();
}

bool GroupPropertiesEnabled() {
    int32_t flag = 0;
    ReadSetting(kSettingEnableGroupProperties, &flag);
    return flag != 0;
}

// An export folder the user chose not to create in this run: later saves do
// not ask again, and the status line says where the headers did not go.
wxString declinedExportFolder;

// Whether the headers have a folder to go to: one that is missing is offered
// for creation (with its missing parents) rather than failing every save.
bool ExportFolderReady(const wxString& folder) {
    if (wxFileName::Exists(folder, wxFILE_EXISTS_ANY) && !wxFileName::DirExists(folder))
        return true;  // not a folder: the export says what it could not write
    if (wxFileName::DirExists(folder) || folder == declinedExportFolder)
        return wxFileName::DirExists(folder);
    int answer =
        wxMessageBox(wxString::Format("The export folder \"%s\" does not exist.\n"
                                      "Create it and write the C headers there?",
                                      folder),
                     "Export folder", wxYES_NO | wxICON_QUESTION, wxTheApp->GetTopWindow());
    if (answer != wxYES) {
        declinedExportFolder = folder;
        return false;
    }
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        wxMessageBox(wxString::Format("The export folder \"%s\" could not be created.", folder),
                     "Export failed", wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
        return false;
    }
    return true;
}

// The after-save hook of loaded projects: the C headers into the export folder.
// A header that could not be written is said, not passed over; where the
// headers went goes to the browser's status line.
wxString ExportAfterSave(XTexts* store, int* headerBreakers) {
    RString failed;
    wxString folder =
        wxFileName::DirName(exportPath.empty() ? wxString(".") : exportPath).GetAbsolutePath();
    if (!ExportFolderReady(folder)) {
        return wxString::Format(
            "Saved %d texts; no headers written: the export folder %s does "
            "not exist",
            store->m_entries.Count(), folder);
    }
    if (ExportHeaders(store, PathBytes(exportPath).c_str(), &failed, headerBreakers)) {
        return wxString::Format("Saved %d texts; headers written to %s", store->m_entries.Count(),
                                folder);
    }
    wxMessageBox(wxString::Format("The texts were saved, but the C header \"%s\" could not be "
                                  "written.",
                                  PathText(failed.c_str())),
                 "Export failed", wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
    return wxString::Format("Saved %d texts; the headers could not all be written to %s",
                            store->m_entries.Count(), folder);
}

}  // namespace

bool MainWindow::AskProjectFile(const wxString& message, long style, wxString* chosen) {
    wxFileDialog dialog(this, message, "", "", kProjectWildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *chosen = dialog.GetPath();
    return true;
}

void MainWindow::OnNewProject(wxCommandEvent&) {
    wxString path;
    if (AskProjectFile("New Project", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &path))
        NewProject(path);
}

void MainWindow::OnLoadProject(wxCommandEvent&) {
    wxString path;
    if (AskProjectFile("Open Project", wxFD_OPEN | wxFD_FILE_MUST_EXIST, &path))
        LoadProject(path);
}

void MainWindow::NewProject(const wxString& path) {
    std::string textFolder;
    RString problem;
    if (!StartNewProject(PathBytes(path).c_str(), textFolder, &problem)) {
        ShowProblem(this, "New Project", problem);
        return;
    }
    // The project still opens with its languages in memory, but the user must
    // know the project file is not on disk.
    if (!problem.IsEmpty())
        ShowProblem(this, "New Project", problem);

    exportPath.clear();
    wxString configuredExportPath;
    if (ReadSetting(kSettingExportPath, &configuredExportPath))
        exportPath = configuredExportPath;
    bool groupProperties = GroupPropertiesEnabled();
    if (!OpenStore(textFolder, 0, groupProperties))
        return;
    // Opening writes nothing: a new project's Languages.ini is its first save.
    if (!wxFileName::FileExists(PathText(textFolder + "Languages.ini")))
        m_store->Save();
    RunTextBrowser(nullptr);
}

void MainWindow::LoadProject(const wxString& path) {
    // The library reads the project file after changing the working folder.
    wxFileName file(path);
    file.MakeAbsolute();
    // Anything of that name goes on to the reader, which says what is wrong
    // with a folder, a FIFO or a link to nothing.
    if (!file.Exists(wxFILE_EXISTS_ANY)) {
        wxMessageBox(
            wxString::Format("The project file \"%s\" does not exist.", file.GetFullPath()),
            "Open Project", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    std::string textFolder;
    RString problem;
    if (!StartLoadProject(PathBytes(file.GetFullPath()).c_str(), textFolder, &problem)) {
        ShowRefusal(this, problem.c_str());
        return;
    }
    // Unlike a new project, a loaded one keeps a folder this run has chosen;
    // without one, the configured folder is used rather than wherever the
    // editor happened to be started.
    wxString configuredExportPath;
    if (exportPath.empty() && ReadSetting(kSettingExportPath, &configuredExportPath))
        exportPath = configuredExportPath;
    bool groupProperties = GroupPropertiesEnabled();
    if (!OpenStore(textFolder, 1, groupProperties))
        return;
    RunTextBrowser(ExportAfterSave);
}

bool MainWindow::OpenStore(const std::string& textFolder, int createDefaults,
                           bool groupProperties) {
    m_restoredOnOpen = false;
    m_store = new XTexts(textFolder.c_str(), createDefaults, true);
    m_store->m_enableGroupProperties = groupProperties ? 1 : 0;
    // A store that could not read everything would lose the rest on its next
    // save: it is not edited.
    if (m_store->LoadProblem()[0] != 0) {
        ShowRefusal(this, m_store->LoadProblem());
        delete m_store;
        m_store = nullptr;
        CloseProjectLanguages();
        return false;
    }
    if (!m_store->HealNotice().empty())
        wxMessageBox(PathText(m_store->HealNotice().c_str()), "Open Project",
                     wxOK | wxICON_INFORMATION, this);
    ShowConversions(this, m_store->ConvertedFiles());
    m_restoredOnOpen = ShowStrayContent(this, *m_store);
    return true;
}

void MainWindow::RunTextBrowser(AfterSaveFn afterSave) {
    TextBrowser* browser = new TextBrowser(this, "", ".", m_store);
    browser->m_afterSave = afterSave;
    // Texts restored when the project opened are in no file yet: closing
    // asks, as after any edit.
    browser->m_modified = m_restoredOnOpen;
    browser->AddBugReportTool();
    browser->ShowModal();
    // The tree's records and the disk watch point into the store, which goes
    // next; the window itself is deleted only later, at idle time.
    browser->StopDiskWatch();
    browser->m_tree->DeleteAllItems();
    browser->Destroy();
    CloseProjectLanguages();
    delete m_store;
    m_store = nullptr;
}
