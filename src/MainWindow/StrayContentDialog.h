// Said once when a project opens whose language files hold lines that are
// no translation of any text, when some of them name a text that
// Languages.ini lacks (what a merge keeps of a text deleted on one side and
// edited on the other): the report of the lines, and "Restore as Texts",
// which makes those translations texts again. "Close" (also Enter and
// Escape) leaves them to the next save, which removes them, as before.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

enum { ID_RESTORE_KEPT = 12100 };

class StrayContentDialog : public wxDialog {
public:
    // report: the lines as said when nothing can be restored; kept: how many
    // of them name a text Languages.ini lacks.
    StrayContentDialog(wxWindow* parent, const wxString& report, size_t kept);

    wxString GetReportText() const;

private:
    wxTextCtrl* m_text;
};
