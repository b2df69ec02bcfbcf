/*
 * Shows a prepared report of stray lines and asks whether to restore the kept translations among
 * them. ShowStrayContent supplies the text and the count, and opens the dialog just when the count
 * is not zero. The answer is the modal result, and the caller does the restoring.
 */
#include "src/MainWindow/StrayContentDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

StrayContentDialog::StrayContentDialog(wxWindow* parent, const wxString& report, size_t kept)
    : wxDialog(parent, wxID_ANY, "Open Project", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_text = new wxTextCtrl(this, wxID_ANY, report, wxDefaultPosition, wxSize(600, 200),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 10);
    // The verb follows the count: 1 gives "1 line names", 3 gives "3 lines name".
    wxString offer = wxString::Format(
        "%s a text that Languages.ini does not list: a merge keeps such a translation "
        "when one side deleted the text and the other edited it.\n",
        kept == 1 ? wxString("1 line names") : wxString::Format("%zu lines name", kept));
    offer += kept == 1 ? "\"Restore as Texts\" makes it a text again, in the group of the text "
                         "next to it in the file; then save to write it into every file."
                       : "\"Restore as Texts\" makes them texts again, each in the group of the "
                         "text next to it in its file; then save to write them into every file.";
    wxStaticText* said = new wxStaticText(this, wxID_ANY, offer);
    // Wrapping to the report's width comes before the sizer is fitted; otherwise the long
    // sentences would stretch the dialog.
    said->Wrap(600);
    sizer->Add(said, 0, wxLEFT | wxRIGHT, 10);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* restore = new wxButton(this, ID_RESTORE_KEPT, "&Restore as Texts");
    // AddButton recognises standard ids only, so this one is given its role directly.
    buttons->SetAffirmativeButton(restore);
    wxButton* close = new wxButton(this, wxID_CANCEL, "&Close");
    buttons->SetCancelButton(close);
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // wxDialog does not close by itself on this custom id, so the handler ends it with the value
    // ShowStrayContent compares against.
    restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(ID_RESTORE_KEPT); });
    // Restoring takes a click (or Alt+R): Enter, pressed to get past the
    // report, leaves the project as it was read.
    close->SetDefault();
    SetDefaultItem(close);
    close->SetFocus();
}

wxString StrayContentDialog::GetReportText() const {
    return m_text->GetValue();
}
