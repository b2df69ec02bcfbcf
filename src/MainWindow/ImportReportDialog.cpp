/*
 * Turns a finished import report into a dialog that offers to apply or drop it. The constructor
 * copies what it needs, the report's text and whether anything would be updated, so the dialog
 * does not use the report afterwards. Nothing here changes a store: the choice comes back as
 * wxID_OK or wxID_CANCEL, and applying it is the caller's part.
 */
#include "src/MainWindow/ImportReportDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/Exchange/Import.h"

namespace {

// The summary first, so that a long report does not hide it.
wxString ReportText(const ImportReport& report) {
    wxString text = wxString::FromUTF8(ReportSummary(report));
    // The newline goes before each line, so a report without lines is just the summary, with no
    // blank line after it.
    for (const std::string& line : ReportLines(report))
        text += "\n" + wxString::FromUTF8(line);
    return text;
}

}  // namespace

ImportReportDialog::ImportReportDialog(wxWindow* parent, const ImportReport& report,
                                       const wxString& file, const wxString& language)
    : wxDialog(parent, wxID_ANY, "Import translations", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_canImport(report.Count(ImportOutcome::Updated) != 0) {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxString heading = wxString::Format("Importing \"%s\" into %s:", file, language);
    if (!m_canImport)
        heading += "\nThe file changes no translation.";
    else
        heading += "\nNothing changes until you click \"Import and Save\".";
    sizer->Add(new wxStaticText(this, wxID_ANY, heading), 0, wxALL, 10);
    m_text = new wxTextCtrl(this, wxID_ANY, ReportText(report), wxDefaultPosition, wxSize(560, 260),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    sizer->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    // The standard id lets wxDialog close itself with wxID_OK, so no handler is bound. With no
    // Updated entry the button stays disabled.
    wxButton* import = new wxButton(this, wxID_OK, "&Import and Save");
    import->Enable(m_canImport);
    buttons->AddButton(import);
    wxButton* cancel = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(cancel);
    // Realize arranges the buttons in the platform's order, so it comes after both are added.
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // Changing the project takes a click (or Alt+I): Enter, pressed to get
    // past the report, cancels.
    cancel->SetDefault();
    SetDefaultItem(cancel);
    cancel->SetFocus();
}

wxString ImportReportDialog::GetReportText() const {
    return m_text->GetValue();
}

bool ImportReportDialog::CanImport() const {
    return m_canImport;
}
