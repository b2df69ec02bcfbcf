#include "src/MainWindow/ImportReportDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/Exchange/Import.h"

namespace {

wxString ReportText(const ImportReport& report) {
    wxString text;
    for (const std::string& line : ReportLines(report))
        text += wxString::FromUTF8(line) + "\n";
    return text + wxString::FromUTF8(ReportSummary(report));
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
    sizer->Add(new wxStaticText(this, wxID_ANY, heading), 0, wxALL, 10);
    m_text = new wxTextCtrl(this, wxID_ANY, ReportText(report), wxDefaultPosition, wxSize(560, 260),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    sizer->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* import = new wxButton(this, wxID_OK, "Import and Save");
    import->Enable(m_canImport);
    buttons->AddButton(import);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    (m_canImport ? import : FindWindow(wxID_CANCEL))->SetFocus();
}

wxString ImportReportDialog::GetReportText() const {
    return m_text->GetValue();
}

bool ImportReportDialog::CanImport() const {
    return m_canImport;
}
