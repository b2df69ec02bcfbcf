// The program's only frame: a menu bar, a one-field status bar and an empty
// client area. Projects are opened from its "File" menu and edited in the
// modal text browser.
#pragma once

#include <wx/aboutdlg.h>
#include <wx/frame.h>

#include <string>

class XTexts;

// Command ids of the main window's own menu items.
enum {
    ID_NEW_PROJECT = 0,
    ID_LOAD_PROJECT = 1,
    ID_EXPORT_PATH = 2,
    ID_EXPORT_TRANSLATION = 3,
    ID_IMPORT_TRANSLATIONS = 4,
};

class MainWindow : public wxFrame {
public:
    explicit MainWindow(const wxString& title);
    // Releases a project that is still open: its languages and its store.
    ~MainWindow() override;

    // The store of the open project, owned by this window; null when no
    // project is open. The project commands set and clear it.
    XTexts* m_store;

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnExportPath(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // The project commands (ProjectCommands.cpp): each opens a project, runs
    // the text browser on it modally and releases the project when it closes.
    void OnNewProject(wxCommandEvent& event);
    void OnLoadProject(wxCommandEvent& event);
    // What the commands do once the file is chosen; LoadProject also opens
    // the project named on the command line.
    void NewProject(const wxString& path);
    void LoadProject(const wxString& path);

    // "Export for translation…" and "Import translations…"
    // (TranslationCommands.cpp): each asks for a project file, then works on
    // that project without opening the text browser.
    void OnExportTranslation(wxCommandEvent& event);
    void OnImportTranslations(wxCommandEvent& event);
    void ExportForTranslation(const wxString& projectPath);
    void ImportTranslations(const wxString& projectPath);

    // What the about box shows: the window's title, the copyright text and
    // the maker's web site.
    wxAboutDialogInfo MakeAboutInfo() const;

protected:
    // Shows the export folder dialog, starting at `initialFolder`; true with
    // *chosen set when the user confirms. Virtual so that tests can answer
    // it: GTK's native folder dialog reports only a folder picked by hand.
    virtual bool AskExportFolder(const wxString& initialFolder, wxString* chosen);
    // Shows the project file dialog ("New Project" or "Open Project" with its
    // style); true with *chosen set when the user confirms. Virtual for the
    // same reason: GTK's native file dialog reports no path set by a program.
    virtual bool AskProjectFile(const wxString& message, long style, wxString* chosen);
    // Shows the file dialog of the translation commands (PO, XLIFF or CSV);
    // virtual for the same reason.
    virtual bool AskTranslationFile(const wxString& message, long style, wxString* chosen);

private:
    wxMenuBar* CreateMenus();
    bool OpenStore(const std::string& textFolder, int createDefaults, bool groupProperties);
    void RunTextBrowser(wxString (*afterSave)(XTexts* store, int* headerBreakers));
    bool OpenExchangeProject(const wxString& projectPath, const wxString& caption);
    void CloseExchangeProject();
    int AskLanguage(const wxString& message, const wxString& caption, int initial);

    // The open project's store took texts restored from kept translations
    // when it opened: the browser starts with unsaved changes.
    bool m_restoredOnOpen = false;

    wxDECLARE_EVENT_TABLE();
};
