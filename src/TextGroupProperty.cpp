#include "src/TextGroupProperty.h"

#include <wx/display.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdint>

#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
#include <gtk/gtk.h>
#endif

#include "src/Encoding.h"
#include "src/ReadableColour.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"

namespace {

const char* const kMinRow = "Min Characters";
const char* const kMaxRow = "Max Characters";
const char* const kTitle = "Properties of group";

}  // namespace

wxBEGIN_EVENT_TABLE(TextGroupProperty, wxDialog) wxEND_EVENT_TABLE()

    TextGroupProperty::TextGroupProperty(wxWindow* parent, wxWindowID id, XTexts* store)
    : wxDialog(parent, id, kTitle, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW |
                   wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN,
               "dialog"),
      m_store(store) {
    SetIcons(ProgramIcons());  // the "korvane" icon
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    m_grid = new wxPropertyGrid(
        this, id + 1, wxDefaultPosition, wxDefaultSize,
        wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxPG_DESCRIPTION | wxTAB_TRAVERSAL,
        "wxPropertyGrid");
    m_grid->Bind(wxEVT_PG_CHANGING, &TextGroupProperty::OnPropertyChanging, this);
    m_grid->Bind(wxEVT_PG_CHANGED, &TextGroupProperty::OnPropertyChanged, this);
    m_grid->Append(new wxUIntProperty(kMinRow, kMinRow, wxULongLong(0)));
    m_grid->Append(new wxUIntProperty(kMaxRow, kMaxRow, wxULongLong(UINT32_MAX)));
    AddFitRows();
    m_grid->Disable();  // until a group is loaded
    sizer->Add(m_grid, 1, wxEXPAND);
    // Why a typed value was not taken, in the window rather than in a box.
    m_error = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_error->SetForegroundColour(ReadableRedOnWindow());
    m_error->Hide();
    sizer->Add(m_error, 0, wxEXPAND | wxALL, 3);
    Bind(wxEVT_CHAR_HOOK, &TextGroupProperty::OnKey, this);
    Bind(wxEVT_ACTIVATE, &TextGroupProperty::OnActivate, this);

    // Beside its parent, to the left, but never off the screen.
    SetSize(220, 180);
    // At this width the centred splitter would cut the labels: they get the
    // room they need, the numbers the rest.
    Layout();
    m_grid->SetSplitterLeft();
    wxPoint at = GetPosition();
    if (parent != nullptr)
        at = parent->GetScreenRect().GetTopLeft();
    at.x -= GetSize().x;
    int display = wxDisplay::GetFromWindow(parent != nullptr ? parent : this);
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : (unsigned)display).GetClientArea();
    if (at.x < area.GetLeft() && parent != nullptr)
        at.x = parent->GetScreenRect().GetRight() + 1;  // no room: on its right
    if (at.x + GetSize().x > area.GetRight())
        at.x = area.GetRight() - GetSize().x;
    if (at.x < area.GetLeft())
        at.x = area.GetLeft();
    if (at.y < area.GetTop())
        at.y = area.GetTop();
    Move(at);
}

// The browser runs modally. On GTK a modal window holds a grab over its window
// group, and every click and key meant for another window of that group goes
// to the modal one. A window shown while a modal loop runs is made modal too
// by wx, so that it is not blocked: then it is the browser that takes no
// input. The property window is meant to be used beside the browser, so once
// shown it is made modeless again and moved into a window group of its own,
// where no grab holds it and its own grab holds nothing else.
bool TextGroupProperty::Show(bool show) {
    bool changed = wxDialog::Show(show);
    if (show)
        LeaveBrowserWindowGroup();
    return changed;
}

void TextGroupProperty::LeaveBrowserWindowGroup() {
#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
    GtkWindow* window = GTK_WINDOW(GetHandle());
    gtk_window_set_modal(window, FALSE);
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, window);
    g_object_unref(group);  // the window keeps it
#endif
}

void TextGroupProperty::WatchTree(XTreeCtrl* tree) {
    tree->Bind(wxEVT_TREE_DELETE_ITEM, &TextGroupProperty::OnTreeItemDeleted, this);
}

void TextGroupProperty::OnTreeSelChanged(wxTreeEvent& event) {
    event.Skip();
    XTreeCtrl* tree = static_cast<XTreeCtrl*>(GetClientData());
    if (tree == nullptr)
        return;
    wxTreeItemId item = tree->GetSelection();
    if (!item.IsOk())
        return;
    TextItemRef* ref = static_cast<TextItemRef*>(tree->GetItemData(item));
    if (ref == nullptr)
        return;  // the root, or a new item still without a name
    if (!ref->IsGroup()) {
        item = tree->GetItemParent(item);
        ref = item.IsOk() ? static_cast<TextItemRef*>(tree->GetItemData(item)) : nullptr;
        if (ref == nullptr)
            return;
    }
    CommitPendingEdit();  // into the group it was typed for
    ReleaseGroup();
    ShowError(wxEmptyString);
    SetTitle("Group: " + tree->GetItemText(item));
    m_group = m_store->GetGroup(ref->group);
    if (m_group == nullptr)
        return;
    m_groupItem = item;
    SetRow(kMinRow, m_group->min);
    SetRow(kMaxRow, m_group->max);
    LoadFitRows();
    m_grid->ClearModifiedStatus();
    m_grid->Enable();
}

namespace {

// The grid holds numbers wider than a limit: a larger one is taken as the
// largest limit there is.
uint32_t AsLimit(wxULongLong_t typed) {
    return typed > UINT32_MAX ? UINT32_MAX : (uint32_t)typed;
}

}  // namespace

void TextGroupProperty::OnPropertyChanging(wxPropertyGridEvent& event) {
    wxPGProperty* property = event.GetProperty();
    if (m_group == nullptr || property == nullptr || IsFitRow(property->GetName()))
        return;
    wxVariant value = event.GetValue();
    uint32_t typed = AsLimit(value.GetULongLong().GetValue());
    bool isMin = property->GetName() == kMinRow;
    uint32_t min = isMin ? typed : m_group->min;
    uint32_t max = isMin ? m_group->max : typed;
    if (max == 0 || min <= max) {
        ShowError(wxEmptyString);
        return;
    }
    event.Veto();
    event.SetValidationFailureBehavior(wxPG_VFB_MARK_CELL | wxPG_VFB_BEEP);
    ShowError(wxString::Format("Not taken: the minimum %u is above the maximum %u.", min, max));
}

void TextGroupProperty::OnPropertyChanged(wxPropertyGridEvent& event) {
    wxPGProperty* property = event.GetProperty();
    if (m_group == nullptr || property == nullptr)
        return;
    if (IsFitRow(property->GetName())) {
        FitRowChanged();
        return;
    }
    wxULongLong_t typed = m_grid->GetPropertyValueAsULongLong(property);
    uint32_t value = AsLimit(typed);
    wxString name = property->GetName();
    if (typed != value)
        SetRow(name.c_str(), value);  // the row shows what was taken
    if (name == kMinRow)
        m_group->min = value;
    else if (name == kMaxRow)
        m_group->max = value;
    else
        return;
    // A changed limit is a change a close asks about, and the browser's
    // marks and counters follow it at once.
    if (TextBrowser* browser = dynamic_cast<TextBrowser*>(GetParent())) {
        browser->m_modified = true;
        browser->GroupLimitsChanged();
    }
}

void TextGroupProperty::CommitPendingEdit() {
    if (m_grid->GetEditorControl() != nullptr && m_grid->IsEditorsValueModified())
        m_grid->CommitChangesFromEditor();
}

void TextGroupProperty::OnBrowserFocus(wxChildFocusEvent& event) {
    event.Skip();
    CommitPendingEdit();
}

void TextGroupProperty::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB)
        CommitPendingEdit();
    event.Skip();
}

void TextGroupProperty::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive())
        CommitPendingEdit();
}

void TextGroupProperty::ShowError(const wxString& text) {
    if (m_error->GetLabel() == text && m_error->IsShown() == !text.empty())
        return;
    m_error->SetLabel(text);
    m_error->Show(!text.empty());
    m_error->SetToolTip(text);
    Layout();
}

wxString TextGroupProperty::GetError() const {
    return m_error->IsShown() ? m_error->GetLabel() : wxString();
}

void TextGroupProperty::OnTreeItemDeleted(wxTreeEvent& event) {
    event.Skip();
    if (m_group != nullptr && event.GetItem() == m_groupItem) {
        ReleaseGroup();
        SetTitle(kTitle);
    }
}

void TextGroupProperty::ReleaseGroup() {
    m_group = nullptr;
    m_groupItem = wxTreeItemId();
    m_grid->Disable();
}

void TextGroupProperty::SetRow(const char* name, unsigned long value) {
    m_grid->SetPropertyValue(name, wxULongLong(value));
}
