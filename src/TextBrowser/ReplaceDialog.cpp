/*
 * Runs the find and replace dialog by planning the whole replacement again at each change of a
 * field or option. UpdatePlan fills m_plan and m_checked, which run in parallel by row, and then
 * tells the preview how many rows there are. The preview stores no rows: it asks for text, check
 * mark and colour as it draws, straight from the dialog. So both vectors must be complete before
 * Reset, and a changed check mark needs its row redrawn. Finish copies the wanted changes to
 * m_chosen and ends the dialog; nothing here writes to the store.
 */
#include "src/TextBrowser/ReplaceDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/Encoding.h"
#include "src/ReadableColour.h"

namespace {

// In the order of the AppendColumn calls, since the list asks for a cell by its column number.
enum Column { kId, kBefore, kAfter, kProblem };

// One line of a cell: a line break shows as a pilcrow.
wxString Cell(const std::string& text) {
    wxString cell = Cp1252ToWx(text.c_str());
    // The pair goes first: were "\n" replaced before it, a "\r" would stay behind in the cell.
    // "a\r\nb" becomes one pilcrow between a and b.
    cell.Replace("\r\n", L"\u00b6");
    cell.Replace("\n", L"\u00b6");
    return cell;
}

// The typed text as store bytes; false, with *refused set, when it holds a
// character the project's texts cannot hold (a replacement of nothing must
// never stand in for it).
bool FieldBytes(wxTextCtrl* field, std::string& bytes, wxString* refused) {
    uint32_t bad = 0;
    // On success *refused is not touched, so one string can serve both fields in turn.
    if (WxToCp1252(field->GetValue(), bytes, &bad))
        return true;
    *refused = wxString::Format(
        "\"%s\" (U+%04X) cannot be stored: the project's texts are written in the "
        "Windows-1252 character set.",
        wxString(wxUniChar(bad)), bad);
    return false;
}

}  // namespace

ReplacePreview::ReplacePreview(ReplaceDialog* dialog)
    : wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(770, 220),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES, wxDefaultValidator, "preview"),
      m_dialog(dialog) {
    // In a virtual list the boxes have no state of their own; OnGetItemIsChecked supplies it from
    // the dialog.
    EnableCheckBoxes();
    AppendColumn("Identifier", wxLIST_FORMAT_LEFT, 130);
    AppendColumn("Before", wxLIST_FORMAT_LEFT, 150);
    AppendColumn("After", wxLIST_FORMAT_LEFT, 150);
    AppendColumn("Problem", wxLIST_FORMAT_LEFT, 340);
    m_flagged.SetTextColour(ReadableRedOnWindow());
}

void ReplacePreview::Reset(size_t rows) {
    // The count alone is not enough: a new plan may have as many rows as the old one but other
    // texts, so everything is redrawn too.
    SetItemCount((long)rows);
    Refresh();
}

// Called while drawing, for a row below the count given to Reset, so item needs no check against
// m_plan here.
wxString ReplacePreview::OnGetItemText(long item, long column) const {
    const PlannedChange& change = m_dialog->m_plan[(size_t)item];
    switch (column) {
        case kId:
            return Cp1252ToWx(change.id.c_str());
        case kBefore:
            return Cell(change.before);
        case kAfter:
            return Cell(change.after);
        default:
            return (change.refused ? "not replaced: " : "") + Cell(change.problem);
    }
}

bool ReplacePreview::OnGetItemIsChecked(long item) const {
    return m_dialog->IsChecked((size_t)item);
}

// The list does not take ownership of the attribute, so one member serves all flagged rows. It is
// mutable because this const method hands out a pointer that is not const. Null means the usual
// look.
wxItemAttr* ReplacePreview::OnGetItemAttr(long item) const {
    return m_dialog->m_plan[(size_t)item].Flagged() ? &m_flagged : nullptr;
}

ReplaceDialog::ReplaceDialog(wxWindow* parent, XTexts* store, int language,
                             const wxString& languageName)
    : wxDialog(parent, wxID_ANY, "Find and Replace in " + languageName, wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_store(store),
      m_language(language) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxFlexGridSizer(2, 2, 4, 8);
    // The column of the text fields takes the extra width when the dialog is enlarged; the labels
    // keep theirs.
    fields->AddGrowableCol(1);
    // Created in the order Tab walks: find, replace, options, preview, buttons.
    fields->Add(new wxStaticText(this, wxID_ANY, "&Find:"), 0, wxALIGN_CENTER_VERTICAL);
    m_find = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(320, -1), 0,
                            wxDefaultValidator, "find");
    fields->Add(m_find, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "Replace &with:"), 0, wxALIGN_CENTER_VERTICAL);
    m_replace = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(320, -1), 0,
                               wxDefaultValidator, "replace");
    fields->Add(m_replace, 1, wxEXPAND);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 8);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    m_matchCase = new wxCheckBox(this, wxID_ANY, "Match &case");
    m_wholeWord = new wxCheckBox(this, wxID_ANY, "Whole w&ords");
    options->Add(m_matchCase, 0, wxRIGHT, 16);
    options->Add(m_wholeWord);
    sizer->Add(options, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_preview = new ReplacePreview(this);
    sizer->Add(m_preview, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // Without auto-resize the label keeps the width the sizer gives it, however long the summary
    // or the refusal message gets.
    m_summary = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE, "summary");
    sizer->Add(m_summary, 0, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_REPLACE_ALL, "Replace &all"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_REPLACE_CHECKED, "Replace c&hecked"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    // Esc acts as the Close button: the dialog ends with wxID_CANCEL and Finish is not run.
    SetEscapeId(wxID_CANCEL);

    // Each of these four events makes a new plan, which also drops the check marks set by hand on
    // the old one.
    m_find->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdatePlan(); });
    m_replace->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdatePlan(); });
    m_matchCase->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePlan(); });
    m_wholeWord->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePlan(); });
    // A click on a box is only reported here; the mark changes because SetChecked records it and
    // has the row drawn again.
    m_preview->Bind(wxEVT_LIST_ITEM_CHECKED,
                    [this](wxListEvent& event) { SetChecked((size_t)event.GetIndex(), true); });
    m_preview->Bind(wxEVT_LIST_ITEM_UNCHECKED,
                    [this](wxListEvent& event) { SetChecked((size_t)event.GetIndex(), false); });
    // Space switches the selected rows, as a click on their boxes does.
    m_preview->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        if (event.GetKeyCode() != WXK_SPACE)
            return;
        // The search starts from -1, before the first row, and gives -1 when no selected row is
        // left. Each row is switched by itself, so a mixed selection stays mixed.
        for (long row = m_preview->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
             row >= 0; row = m_preview->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            SetChecked((size_t)row, !IsChecked((size_t)row));
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, ID_REPLACE_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, ID_REPLACE_CHECKED);
    // Needs every control above to exist: it reads the fields and options, and sets the preview,
    // the summary and the state of both buttons.
    UpdatePlan();
    m_find->SetFocus();
    CentreOnParent();
}

// A row beyond the current plan is ignored. IsChecked has no such test, so its callers must pass a
// row of the plan.
void ReplaceDialog::SetChecked(size_t row, bool checked) {
    if (row >= m_checked.size())
        return;
    m_checked[row] = checked;
    m_preview->RefreshItem((long)row);
}

void ReplaceDialog::UpdatePlan() {
    ReplaceOptions options;
    options.matchCase = m_matchCase->GetValue();
    options.wholeWord = m_wholeWord->GetValue();
    std::string find, replacement;
    wxString refused;
    // Emptied first, so that a refused field leaves no plan at all: the preview is empty and both
    // buttons are disabled.
    m_plan.clear();
    // When the find field is refused the replacement is not looked at, so the message is about the
    // first of the two.
    if (FieldBytes(m_find, find, &refused) && FieldBytes(m_replace, replacement, &refused))
        m_plan = PlanReplace(*m_store, m_language, find, replacement, options);
    // A flagged change is made only when the user checks it or asks for all.
    m_checked.assign(m_plan.size(), true);
    size_t flagged = 0;
    for (size_t row = 0; row < m_plan.size(); row++) {
        if (m_plan[row].Flagged()) {
            m_checked[row] = false;
            flagged++;
        }
    }
    // Only now do m_plan and m_checked agree in length, as the list needs when it draws.
    m_preview->Reset(m_plan.size());
    wxString summary = wxString::Format(
        m_plan.size() == 1 ? "%zu text to change" : "%zu texts to change", m_plan.size());
    if (flagged != 0)
        summary += wxString::Format(", %zu of them in red (unchecked)", flagged);
    // A refusal takes the place of the count, which would only say that there are 0 texts to
    // change.
    m_summary->SetLabel(refused.empty() ? summary : refused);
    FindWindow(ID_REPLACE_ALL)->Enable(!m_plan.empty());
    FindWindow(ID_REPLACE_CHECKED)->Enable(!m_plan.empty());
}

// With three planned changes, the second flagged and no box touched, "Replace checked" chooses the
// first and third, "Replace all" all three. The order of the plan is kept.
void ReplaceDialog::Finish(bool checkedOnly) {
    // The choice may be empty: with every box unchecked, "Replace checked" still ends with
    // wxID_OK, so the caller must cope with no changes.
    m_chosen.clear();
    for (size_t row = 0; row < m_plan.size(); row++) {
        if (!checkedOnly || m_checked[row])
            m_chosen.push_back(m_plan[row]);
    }
    EndModal(wxID_OK);
}
