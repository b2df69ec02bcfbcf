// The browser in a translator's hands, keyboard first: it opens with the
// focus in the tree; Enter on a text goes to its editor and on a group opens
// or closes it, and never ends the browser; Esc in the editor brings back the
// last translation within the group's limits; F8, Shift+F8 and Ctrl+Enter
// leave the focus in the editor; Ctrl+Plus, Ctrl+Minus and Ctrl+0 zoom the
// two text controls.
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

namespace {

// The zoom stays within readable sizes.
constexpr int kMinZoom = -4;
constexpr int kMaxZoom = 24;

bool IsEnter(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

}  // namespace

void TextBrowser::BindKeyboardFlow() {
    // Seen before any control: Enter must not reach the dialog's default
    // button from the tree or the read-only text.
    Bind(wxEVT_CHAR_HOOK, &TextBrowser::OnFlowKey, this);
    Bind(wxEVT_SHOW, &TextBrowser::OnFlowShow, this);
    SetZoom(m_zoom);
}

void TextBrowser::OnFlowKey(wxKeyEvent& event) {
    wxWindow* focus = FindFocus();
    int key = event.GetKeyCode();
    bool plain = !event.HasAnyModifiers();
    if (plain && IsEnter(key) && focus == m_tree) {
        ActivateTreeItem(m_tree->GetSelection());
        return;
    }
    if (plain && IsEnter(key) && focus == m_refText)
        return;  // nothing to do in a read-only text, and nothing to end
    if (plain && key == WXK_ESCAPE && focus == m_editText) {
        if (!RestoreLastInRange())
            wxBell();
        return;
    }
    event.Skip();
}

void TextBrowser::ActivateTreeItem(const wxTreeItemId& item) {
    if (!item.IsOk())
        return;
    if (IsTextItem(item)) {
        FocusEditorAtEnd();
        return;
    }
    if (!m_tree->ItemHasChildren(item))
        return;
    if (m_tree->IsExpanded(item))
        m_tree->Collapse(item);
    else
        m_tree->Expand(item);
}

void TextBrowser::FocusEditorAtEnd() {
    if (!m_editText->IsEnabled())
        return;
    m_editText->SetFocus();
    m_editText->SetInsertionPointEnd();
}

// The focus goes to the tree once the window is on the screen (the toolkit
// gives it to the first control that takes it, the read-only text).
void TextBrowser::OnFlowShow(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown())
        return;
    CallAfter([this]() {
        m_tree->SetFocus();
        wxTreeItemId selected = m_tree->GetSelection();
        if (selected.IsOk())
            m_tree->SetFocusedItem(selected);
    });
}

void TextBrowser::SetZoom(int zoom) {
    if (zoom < kMinZoom)
        zoom = kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    m_zoom = zoom;
    // The desktop's font at its size, made larger or smaller by the zoom.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFractionalPointSize(font.GetFractionalPointSize() + zoom);
    for (wxTextCtrl* control : {m_refText, m_editText}) {
        control->SetFont(font);
        control->Refresh();
    }
}
