// The texts that were changed both in the editor and on disk, for the user to
// choose a side for each before the merge goes on. Each row shows both sides;
// the two boxes below show the selected row's texts whole. Keyboard: Up and
// Down choose a row, Left keeps the editor's side, Right takes the disk's,
// Space switches, Enter merges, Esc cancels the merge (and the save).
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "src/XTexts/DiskMerge.h"

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class DiskConflictDialog : public wxDialog {
public:
    // conflicts are the merge's: each choice is written into them (a merge
    // that is cancelled is dropped whole). keptOurs lists the conflicts of
    // Languages.ini, where the editor's side is kept.
    DiskConflictDialog(wxWindow* parent, std::vector<DiskConflict>& conflicts,
                       const std::vector<std::string>& keptOurs);

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_oursText = nullptr;
    wxTextCtrl* m_theirsText = nullptr;
    // Sets the side of the selected rows (every row when none is selected).
    void ChooseSelected(bool takeTheirs);
    bool TakesTheirs(size_t row) const { return m_conflicts[row].takeTheirs; }

private:
    void ShowRow(long row);
    void RefreshRow(long row);
    void Toggle(long row);
    void OnKey(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    void OnOK(wxCommandEvent& event);

    std::vector<DiskConflict>& m_conflicts;
};
