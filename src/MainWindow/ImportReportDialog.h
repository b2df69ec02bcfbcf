// The report of an import, shown before anything changes in the store: the
// summary, then what would be updated, refused, unknown or kept. "Import and
// Save" applies it; "Cancel" (also Enter and Escape) leaves the project as it
// is.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;
struct ImportReport;

class ImportReportDialog : public wxDialog {
public:
    // file and language are shown in the heading.
    ImportReportDialog(wxWindow* parent, const ImportReport& report, const wxString& file,
                       const wxString& language);

    // The report as shown: the summary, then one line per entry.
    wxString GetReportText() const;
    // Whether "Import and Save" is offered (something would be updated).
    bool CanImport() const;

private:
    wxTextCtrl* m_text;
    bool m_canImport;
};
