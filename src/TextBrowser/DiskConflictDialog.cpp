/*
 * Lets the user pick a side for each text that was changed both in the editor and on disk. The
 * list shows one row per conflict, in the order of m_conflicts, and the row number is the index
 * into it, so the rows must not be sorted or removed on their own. Buttons, arrow keys, Space and
 * activating a row all end in the takeTheirs flag of a conflict, after which RefreshRow updates
 * the last column. The two boxes below show the selected row's texts in full. The dialog only
 * records choices; merging is left to its caller.
 */
#include "src/TextBrowser/DiskConflictDialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/Encoding.h"
#include "src/XTexts/LanguageList.h"

namespace {

// Starting above wxID_HIGHEST keeps these from clashing with the toolkit's stock identifiers such
// as wxID_OK.
enum { ID_KEEP_MINE = wxID_HIGHEST + 1, ID_TAKE_DISK };
// Used as column numbers in SetItem, so the order must match the AppendColumn calls in the
// constructor.
enum Column { kText, kLanguage, kOurs, kTheirs, kKept };

const char* const kDeleted = "(text deleted)";

wxString Side(const std::optional<std::string>& text) {
    // An absent text and an empty one differ: only the absent one shows as deleted, the empty one
    // shows as nothing.
    return text ? Cp1252ToWx(text->c_str()) : wxString(kDeleted);
}

// One line of a cell: a line break shows as the pilcrow the browser's
// warnings use for it.
wxString Cell(const std::optional<std::string>& text) {
    wxString cell = Side(text);
    // CRLF must be replaced before the bare LF: "a\r\nb" becomes "a¶b", while the other order
    // would leave the '\r' in the cell.
    cell.Replace("\r\n", L"\u00b6");
    cell.Replace("\n", L"\u00b6");
    return cell;
}

}  // namespace

DiskConflictDialog::DiskConflictDialog(wxWindow* parent, std::vector<DiskConflict>& conflicts,
                                       const std::vector<std::string>& keptOurs)
    : wxDialog(parent, wxID_ANY, "Texts changed on disk and in the editor", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_conflicts(conflicts) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "These texts were changed both here and on disk since the project "
                                "was read. Choose the side to keep for each:\n"
                                "Left keeps yours, Right takes the disk's, Space switches; Enter "
                                "merges."),
               0, wxALL, 8);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(640, 160),
                            wxLC_REPORT | wxLC_HRULES);
    m_list->AppendColumn("Text", wxLIST_FORMAT_LEFT, 130);
    m_list->AppendColumn("Language", wxLIST_FORMAT_LEFT, 80);
    m_list->AppendColumn("Yours", wxLIST_FORMAT_LEFT, 170);
    m_list->AppendColumn("On disk", wxLIST_FORMAT_LEFT, 170);
    m_list->AppendColumn("Keep", wxLIST_FORMAT_LEFT, 70);
    for (size_t i = 0; i < conflicts.size(); i++) {
        long row = m_list->InsertItem((long)i, Cp1252ToWx(conflicts[i].id.c_str()));
        m_list->SetItem(row, kLanguage, Cp1252ToWx(GetLanguageName(conflicts[i].language)));
        m_list->SetItem(row, kOurs, Cell(conflicts[i].ours));
        m_list->SetItem(row, kTheirs, Cell(conflicts[i].theirs));
        // Fills the last column from the flag the conflict arrives with, so a choice made
        // beforehand is shown.
        RefreshRow(row);
    }
    // The list alone has a stretch factor in the outer sizer, so extra height goes to it when the
    // dialog is enlarged.
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* sides = new wxFlexGridSizer(2, 2, 2, 8);
    sides->AddGrowableCol(0);
    sides->AddGrowableCol(1);
    sides->AddGrowableRow(1);
    sides->Add(new wxStaticText(this, wxID_ANY, "Yours:"));
    sides->Add(new wxStaticText(this, wxID_ANY, "On disk:"));
    long textStyle = wxTE_MULTILINE | wxTE_READONLY;
    m_oursText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 60), textStyle);
    m_theirsText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 60), textStyle);
    sides->Add(m_oursText, 1, wxEXPAND);
    sides->Add(m_theirsText, 1, wxEXPAND);
    sizer->Add(sides, 0, wxEXPAND | wxALL, 8);

    // These changes are listed for information only; the dialog offers no choice about them.
    if (!keptOurs.empty()) {
        wxString kept = "Kept your side of these changes to the groups and identifiers:";
        for (const std::string& line : keptOurs)
            kept += "\n" + Cp1252ToWx(line.c_str());
        sizer->Add(new wxStaticText(this, wxID_ANY, kept), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_KEEP_MINE, "Keep &mine"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_TAKE_DISK, "Take from &disk"), 0, wxRIGHT, 16);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "&Merge");
    buttons->Add(ok, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    // Makes Enter press Merge when the focus is on a control that does not use the key itself; the
    // list handles Enter in OnKey.
    ok->SetDefault();
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseSelected(false); }, ID_KEEP_MINE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseSelected(true); }, ID_TAKE_DISK);
    Bind(wxEVT_BUTTON, &DiskConflictDialog::OnOK, this, wxID_OK);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &DiskConflictDialog::OnKey, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &DiskConflictDialog::OnSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        long row = event.GetIndex();
        Toggle(row);
    });
    if (!conflicts.empty()) {
        // Starting with a selected, focused row lets the keys work at once. Without a selection,
        // Left or Right would apply to every row.
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        ShowRow(0);
    }
    m_list->SetFocus();
    CentreOnParent();
}

void DiskConflictDialog::ChooseSelected(bool takeTheirs) {
    bool any = m_list->GetSelectedItemCount() > 0;
    for (long row = 0; row < m_list->GetItemCount(); row++) {
        // With nothing selected the choice applies to all rows; otherwise only to the selected
        // ones, which may be several.
        if (any && m_list->GetItemState(row, wxLIST_STATE_SELECTED) == 0)
            continue;
        // Stored at once, not when Merge is pressed, and Cancel does not put the earlier flags
        // back.
        m_conflicts[(size_t)row].takeTheirs = takeTheirs;
        RefreshRow(row);
    }
}

void DiskConflictDialog::ShowRow(long row) {
    // A list event can carry -1 when it concerns no row, which must not be used as an index.
    if (row < 0 || (size_t)row >= m_conflicts.size())
        return;
    // ChangeValue sets the text without sending a text event. Side is used here, not Cell, so real
    // line breaks are kept.
    m_oursText->ChangeValue(Side(m_conflicts[(size_t)row].ours));
    m_theirsText->ChangeValue(Side(m_conflicts[(size_t)row].theirs));
}

void DiskConflictDialog::RefreshRow(long row) {
    bool theirs = m_conflicts[(size_t)row].takeTheirs;
    m_list->SetItem(row, kKept, theirs ? "disk's" : "yours");
}

void DiskConflictDialog::OnKey(wxListEvent& event) {
    long row = event.GetIndex();
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
        case WXK_RIGHT:
            // Right takes the disk's side and Left keeps the user's, matching the order of the
            // columns. Not skipping the event keeps the list from also using the key to scroll.
            ChooseSelected(event.GetKeyCode() == WXK_RIGHT);
            return;
        case WXK_SPACE:
            // Space switches only the row the event names, even when several are selected, unlike
            // Left and Right.
            Toggle(row);
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: {
            // OnOK ignores its argument, so this event exists only to satisfy the signature and is
            // not sent anywhere.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            OnOK(ok);
            return;
        }
        default:
            // Passes other keys on to the list; without it Up and Down would no longer move
            // through the rows.
            event.Skip();
    }
}

void DiskConflictDialog::OnSelected(wxListEvent& event) {
    ShowRow(event.GetIndex());
}

void DiskConflictDialog::Toggle(long row) {
    if (row < 0 || (size_t)row >= m_conflicts.size())
        return;
    m_conflicts[(size_t)row].takeTheirs = !m_conflicts[(size_t)row].takeTheirs;
    RefreshRow(row);
}

void DiskConflictDialog::OnOK(wxCommandEvent&) {
    // The first call ends the modal state, so a second one from the same key press finds IsModal
    // false and does nothing.
    if (IsModal())  // Enter may reach both the list and the default button
        EndModal(wxID_OK);
}
