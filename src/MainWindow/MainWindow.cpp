/*
 * Builds the frame and handles quitting, the about box and the choice of export folder. The event
 * table at the end ties each menu id to its handler; those that open a project are in
 * ProjectCommands.cpp. They share two things with this code: m_store, which the destructor frees
 * if it is still set, and exportPath, which lives outside the class and is read at each export of
 * headers.
 */
#include "src/MainWindow/MainWindow.h"

#include <wx/aboutdlg.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "src/Settings.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

MainWindow::MainWindow(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              wxFrameNameStr),
      m_store(nullptr) {
    // Icon files, for the platforms whose window icons come in that format.
    if (wxImage::FindHandler(wxBITMAP_TYPE_ICO) == nullptr)
        wxImage::AddHandler(new wxICOHandler);

    // This follows the handler's registration because an ICO file cannot be decoded without it.
    // The check before it keeps a second window from registering another.
    SetIcons(ProgramIcons());

    SetMenuBar(CreateMenus());
    CreateStatusBar(1);
    SetStatusText(wxEmptyString);
}

MainWindow::~MainWindow() {
    // Languages go before the store, as in RunTextBrowser. That method sets m_store to null after
    // deleting it, so a project already closed is not freed twice.
    CloseProjectLanguages();
    delete m_store;
    m_store = nullptr;
}

wxMenuBar* MainWindow::CreateMenus() {
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_NEW_PROJECT, "&New Project\tF2", "Create new project");
    fileMenu->Append(ID_LOAD_PROJECT, "&Load Project\tF3", "Load existing project");
    fileMenu->AppendSeparator();
    // The label holds a character outside ASCII, so it is decoded explicitly as UTF-8 instead of
    // by the current locale.
    fileMenu->Append(ID_EXPORT_TRANSLATION, wxString::FromUTF8("Export for translation\u2026"),
                     "Export a language of a project as a PO, XLIFF or CSV file");
    fileMenu->Append(ID_IMPORT_TRANSLATIONS, wxString::FromUTF8("Import translations\u2026"),
                     "Import a translated PO, XLIFF or CSV file into a project");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_EXPORT_PATH, "Export path", "Set export path for current project");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, "E&xit\tAlt-X", "Quit this program");

    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(helpMenu, "&Help");
    return menuBar;
}

void MainWindow::OnQuit(wxCommandEvent&) {
    // True means the close cannot be vetoed. The event still passes through OnClose, whose Skip
    // lets wxWidgets destroy the frame; without that the window would stay open.
    Close(true);
}

void MainWindow::OnClose(wxCloseEvent& event) {
    // No question here: unsaved texts are the modal text browser's business,
    // and it is always closed before this window can be.
    event.Skip();
}

wxAboutDialogInfo MainWindow::MakeAboutInfo() const {
    wxAboutDialogInfo info;
    info.SetName(GetTitle());
    info.SetCopyright(kAboutCopyright);
    info.SetWebSite(kMakerWebSite, kMakerName);
    return info;
}

void MainWindow::OnAbout(wxCommandEvent&) {
    wxAboutBox(MakeAboutInfo(), nullptr);
}

bool MainWindow::AskExportFolder(const wxString& initialFolder, wxString* chosen) {
    wxDirDialog dialog(this, "Export Path for current project", initialFolder, wxDD_DEFAULT_STYLE,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *chosen = dialog.GetPath();
    return true;
}

void MainWindow::OnExportPath(wxCommandEvent&) {
    wxString chosen;
    if (!AskExportFolder(exportPath, &chosen))
        return;
    // Cancelling leaves both the variable and the setting alone. The setting matters even in this
    // run: NewProject clears exportPath and reads it back from there.
    exportPath = chosen;
    // Written even when unchanged: confirming the dialog is what saves it.
    WriteSetting(kSettingExportPath, exportPath);
}

// clang-format off
wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
    EVT_MENU(wxID_EXIT, MainWindow::OnQuit)
    EVT_MENU(wxID_ABOUT, MainWindow::OnAbout)
    EVT_MENU(ID_EXPORT_PATH, MainWindow::OnExportPath)
    EVT_MENU(ID_NEW_PROJECT, MainWindow::OnNewProject)
    EVT_MENU(ID_LOAD_PROJECT, MainWindow::OnLoadProject)
    EVT_MENU(ID_EXPORT_TRANSLATION, MainWindow::OnExportTranslation)
    EVT_MENU(ID_IMPORT_TRANSLATIONS, MainWindow::OnImportTranslations)
    EVT_CLOSE(MainWindow::OnClose)
wxEND_EVENT_TABLE()
