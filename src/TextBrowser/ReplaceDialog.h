// Find and replace in the edited language: the find and replace fields, the
// case and whole-word options, and a preview of every change (identifier,
// before -> after), red where the result leaves its group's limits or changes
// placeholders, one checkbox per row (a click or Space switches it). "Replace
// all" or "Replace checked" ends the dialog with the changes to make; the
// browser makes them, as one undo step. Esc closes it without a change.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "src/Exchange/Replace.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class ReplacePreview;

class ReplaceDialog : public wxDialog {
public:
    enum { ID_REPLACE_ALL = wxID_HIGHEST + 300, ID_REPLACE_CHECKED };

    // Plans on store's translations in language; languageName is shown.
    ReplaceDialog(wxWindow* parent, XTexts* store, int language, const wxString& languageName);

    // The changes to make once the dialog ended with wxID_OK.
    const std::vector<PlannedChange>& Chosen() const { return m_chosen; }
    // The changes shown in the preview, and whether each is checked.
    const std::vector<PlannedChange>& Plan() const { return m_plan; }
    bool IsChecked(size_t row) const { return m_checked[row]; }
    void SetChecked(size_t row, bool checked);

    wxTextCtrl* m_find = nullptr;
    wxTextCtrl* m_replace = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    ReplacePreview* m_preview = nullptr;

private:
    friend class ReplacePreview;
    void UpdatePlan();
    void Finish(bool checkedOnly);

    XTexts* m_store;
    int m_language;
    std::vector<PlannedChange> m_plan;
    std::vector<bool> m_checked;
    std::vector<PlannedChange> m_chosen;
    wxStaticText* m_summary = nullptr;
};

// The preview list: a virtual list, so that a replacement touching every
// text of a large project shows at once.
class ReplacePreview : public wxListCtrl {
public:
    explicit ReplacePreview(ReplaceDialog* dialog);
    void Reset(size_t rows);

private:
    wxString OnGetItemText(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    ReplaceDialog* m_dialog;
    mutable wxItemAttr m_flagged;
};
