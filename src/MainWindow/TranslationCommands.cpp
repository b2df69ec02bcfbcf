// The main window's exchange commands: "Export for translation…" writes one
// language of a project as a PO, XLIFF or CSV file; "Import translations…"
// reads such a file back, shows what it would change and, only when the user
// confirms, applies it and saves the project.
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <string>

#include "src/Encoding.h"
#include "src/Exchange/Exchange.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/Import.h"
#include "src/MainWindow/ImportReportDialog.h"
#include "src/MainWindow/MainWindow.h"
#include "src/MainWindow/PathText.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ProjectFiles.h"
#include "src/XTexts/XTexts.h"

namespace {

// One filter for both the save and the open dialog. Which filter the user picks is not read back:
// an export goes by the ending of the file name alone, see FormatOfPath below.
const char* const kTranslationWildcard =
    "PO file (*.po)|*.po|XLIFF file (*.xlf;*.xliff)|*.xlf;*.xliff|CSV file (*.csv)|*.csv";
const char* const kExportCaption = "Export for translation";
const char* const kImportCaption = "Import translations";

void ShowProblem(wxWindow* parent, const wxString& caption, const wxString& problem) {
    wxMessageBox(problem, caption, wxOK | wxICON_EXCLAMATION, parent);
}

// The file name without folder and extension, as UTF-8 bytes: "/games/Quest.abc" gives "Quest".
std::string ProjectName(const wxString& projectPath) {
    return std::string(wxFileName(projectPath).GetName().utf8_str());
}

// Whether the file's language lets it go into lang: a file for another
// language is refused; one that names none goes in only when the user says
// so (No is the default answer).
bool ImportsIntoLanguage(wxWindow* parent, const ImportFile& translated, const wxString& file,
                         int lang) {
    // Language names of the project are Windows-1252 bytes, while the language named in a
    // translation file is read as UTF-8. Each needs its own conversion before both can stand in
    // one message.
    wxString language = Cp1252ToWx(GetLanguageName(lang));
    switch (MatchLanguage(translated, lang)) {
        case LanguageMatch::Matches:
            return true;
        case LanguageMatch::Other:
            ShowProblem(parent, kImportCaption,
                        wxString::Format("\"%s\" is a file for the language '%s', not %s.", file,
                                         wxString::FromUTF8(translated.language), language));
            return false;
        case LanguageMatch::None:
            break;
    }
    wxString question = wxString::Format(
        "\"%s\" does not name its language.\n\nImport it into %s all the same?", file, language);
    return wxMessageBox(question, kImportCaption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        parent) == wxYES;
}

// Shows what importing the file would do and, once confirmed, imports and
// saves.
void ShowImportReport(MainWindow* window, const ImportFile& translated, const wxString& file,
                      int lang) {
    wxString language = Cp1252ToWx(GetLanguageName(lang));
    // The same report is shown and then handed to ApplyImport, so what is applied is what the user
    // confirmed. The store must not change between the two calls.
    ImportReport report = PlanImport(*window->m_store, lang, translated);
    ImportReportDialog dialog(window, report, file, language);
    // Both conditions are needed: even an OK changes nothing when the dialog says there is nothing
    // it can import. Returning here leaves the project files as they were, since Save is not
    // reached.
    if (dialog.ShowModal() != wxID_OK || !dialog.CanImport())
        return;
    // Changes the store in memory; the Save below is what brings the changes to disk. The caller
    // closes the project afterwards, so changes that could not be saved are gone after the
    // message.
    int changed = ApplyImport(*window->m_store, lang, report);
    RString failed;
    if (window->m_store->Save(&failed))
        window->SetStatusText(
            wxString::Format("Imported %d translations into %s and saved", changed, language));
    else
        ShowProblem(window, kImportCaption,
                    wxString::Format("The translations could not be saved: \"%s\" could not be "
                                     "written.",
                                     PathText(failed.c_str())));
}

}  // namespace

// Returns false on cancel and leaves chosen untouched, so callers must test the result before
// using the path.
bool MainWindow::AskTranslationFile(const wxString& message, long style, wxString* chosen) {
    wxFileDialog dialog(this, message, "", "", kTranslationWildcard, style);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *chosen = dialog.GetPath();
    return true;
}

// Opens the project as "Load Project" does, without writing anything: a
// project whose Languages.ini is missing is refused instead of given
// default groups.
bool MainWindow::OpenExchangeProject(const wxString& projectPath, const wxString& caption) {
    wxFileName file(projectPath);
    // Made absolute first, so that the messages below name the full path even when a relative one
    // was passed in.
    file.MakeAbsolute();
    std::string textFolder;
    RString problem;
    if (!file.FileExists()) {
        ShowProblem(
            this, caption,
            wxString::Format("The project file \"%s\" does not exist.", file.GetFullPath()));
        return false;
    }
    // Fills textFolder, to which file names are appended directly below, so it has to end in a
    // path separator.
    if (!StartLoadProject(PathBytes(file.GetFullPath()).c_str(), textFolder, &problem)) {
        ShowProblem(this, caption, PathText(problem.c_str()));
        return false;
    }
    // The language count can only be tested after StartLoadProject. Refusing zero languages here
    // also means that AskLanguage has at least one entry to preselect. The languages already
    // loaded are closed again before the refusal is shown.
    if (!wxFileName::FileExists(PathText(textFolder + "Languages.ini")) ||
        GetLanguageCount() == 0) {
        CloseProjectLanguages();
        ShowProblem(this, caption,
                    wxString::Format("The project \"%s\" has no texts or no languages.",
                                     file.GetFullPath()));
        return false;
    }
    // After a true result the caller owns the open project and must end with CloseExchangeProject
    // on every path, cancelled dialogs included.
    return OpenStore(textFolder, 0, false);
}

// The pointer is cleared along with the delete, so m_store does not dangle until the next project
// is opened.
void MainWindow::CloseExchangeProject() {
    delete m_store;  // also empties ProjectLanguages
    m_store = nullptr;
    CloseProjectLanguages();
}

// The names are added in language order from 0, so the position selected in the list is the
// language index itself. Sorting or filtering the list would break that. Cancel gives -1, and
// initial must be a valid index.
int MainWindow::AskLanguage(const wxString& message, const wxString& caption, int initial) {
    wxArrayString names;
    for (int lang = 0; lang < GetLanguageCount(); lang++)
        names.Add(Cp1252ToWx(GetLanguageName(lang)));
    wxSingleChoiceDialog dialog(this, message, caption, names);
    dialog.SetSelection(initial);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}

void MainWindow::OnExportTranslation(wxCommandEvent&) {
    wxString path;
    if (AskProjectFile("Open Project", wxFD_OPEN | wxFD_FILE_MUST_EXIST, &path))
        ExportForTranslation(path);
}

void MainWindow::OnImportTranslations(wxCommandEvent&) {
    wxString path;
    if (AskProjectFile("Open Project", wxFD_OPEN | wxFD_FILE_MUST_EXIST, &path))
        ImportTranslations(path);
}

void MainWindow::ExportForTranslation(const wxString& projectPath) {
    if (!OpenExchangeProject(projectPath, kExportCaption))
        return;
    // Preselects the second language as the one to translate and the first as the source: with
    // three languages, 1 and then 0. A project with a single language falls back to 0.
    int lang =
        AskLanguage("Language to translate:", kExportCaption, GetLanguageCount() > 1 ? 1 : 0);
    // A cancelled first question is carried on as -1 without asking the second, so the one test
    // below covers a cancel in any of the three dialogs. The file dialog comes up only when both
    // languages are chosen.
    int source = lang < 0 ? -1 : AskLanguage("Source language:", kExportCaption, 0);
    wxString file;
    if (source < 0 ||
        !AskTranslationFile(kExportCaption, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &file)) {
        CloseExchangeProject();
        return;
    }
    std::string problem;
    std::vector<std::string> notes;
    std::string target = PathBytes(file);
    ExchangeFormat format = FormatOfPath(target);
    // An unknown ending is caught before ExportTranslation is called, so nothing is written under
    // such a name, even if the user has agreed to overwrite the file.
    if (format == ExchangeFormat::Unknown)
        problem = "The file name must end in .po, .xlf, .xliff or .csv.";
    else
        ExportTranslation(*m_store, lang, source, format, target, ProjectName(projectPath),
                          &problem, &notes);
    // An empty problem is the only sign of success; the notes just choose between the two status
    // texts. With 200 texts and 3 notes, it says 200 exported and 3 marked fuzzy.
    if (problem.empty() && !notes.empty())
        SetStatusText(wxString::Format("Exported %d texts of %s to %s; %d marked fuzzy for review",
                                       m_store->m_entries.Count(),
                                       Cp1252ToWx(GetLanguageName(lang)), file, (int)notes.size()));
    else if (problem.empty())
        SetStatusText(wxString::Format("Exported %d texts of %s to %s", m_store->m_entries.Count(),
                                       Cp1252ToWx(GetLanguageName(lang)), file));
    else
        ShowProblem(this, kExportCaption, PathText(problem));
    // Must stay last: the status texts above still read the store's count and the language names.
    CloseExchangeProject();
}

void MainWindow::ImportTranslations(const wxString& projectPath) {
    if (!OpenExchangeProject(projectPath, kImportCaption))
        return;
    int lang =
        AskLanguage("Language to import into:", kImportCaption, GetLanguageCount() > 1 ? 1 : 0);
    wxString file;
    // The order matters: with a cancelled language question the file dialog is not shown.
    if (lang < 0 || !AskTranslationFile(kImportCaption, wxFD_OPEN | wxFD_FILE_MUST_EXIST, &file)) {
        CloseExchangeProject();
        return;
    }
    ImportFile translated;
    std::string problem;
    // Each step runs only if the one before passed, and a file that fails gets one message:
    // unreadable, then empty, then wrong language. All outcomes, a finished import too, meet at
    // the close below.
    if (!ReadTranslationFile(PathBytes(file), translated, &problem))
        ShowProblem(this, kImportCaption, PathText(problem));
    else if (translated.units.empty())
        ShowProblem(this, kImportCaption,
                    wxString::Format("\"%s\" holds no texts: nothing to import.", file));
    else if (ImportsIntoLanguage(this, translated, file, lang))
        ShowImportReport(this, translated, file, lang);
    CloseExchangeProject();
}
