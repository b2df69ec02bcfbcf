// What the row tree does with the mouse and the keyboard, and the label
// editor. The events and their order follow the toolkit's own tree for the
// same user actions.
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

#include "src/Tree/RowTreeCtrl.h"

namespace {

// A second click on the selected label that comes later than this starts
// renaming; a quicker one is a double click.
constexpr int kRenameDelayMs = 600;
constexpr int kHorizontalWheelStep = 16;  // pixels a horizontal notch scrolls, per row of it

}  // namespace

// ---------------------------------------------------------------------------
// Mouse

void RowTreeCtrl::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    SetFocus();
    m_renameTimer.Stop();
    m_renameItem = kNone;
    m_dragging = m_dragRefused = false;
    int flags = 0;
    uint32_t index = IndexOf(HitTest(event.GetPosition(), flags));
    m_pressed = kNone;
    if (index == kNone)
        return;
    if ((flags & wxTREE_HITTEST_ONITEMBUTTON) != 0) {
        ExpandIndex(index, (m_nodes[index].flags & kExpanded) == 0);
        return;
    }
    m_pressed = index;
    m_pressPoint = event.GetPosition();
    m_pressedWasSelected = index == m_selection;
    if (!m_pressedWasSelected)
        SelectIndex(index);
}

void RowTreeCtrl::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    int flags = 0;
    wxTreeItemId hit = HitTest(event.GetPosition(), flags);
    uint32_t index = IndexOf(hit);
    if (m_dragging) {
        m_dragging = false;
        if (m_tipItem != kNone)
            SetItemDropHighlight(IdOf(m_tipItem), false);
        m_tipItem = kNone;
        wxTreeEvent end(wxEVT_TREE_END_DRAG, this, hit);
        end.SetPoint(event.GetPosition());
        SendTreeEvent(wxEVT_TREE_END_DRAG, index, &end);
    } else if (index != kNone && index == m_pressed && m_pressedWasSelected &&
               (flags & wxTREE_HITTEST_ONITEMLABEL) != 0 && HasFlag(wxTR_EDIT_LABELS)) {
        m_renameItem = index;
        m_renameTimer.StartOnce(kRenameDelayMs);
    }
    m_pressed = kNone;
}

void RowTreeCtrl::OnDoubleClick(wxMouseEvent& event) {
    event.Skip();
    m_renameTimer.Stop();
    m_renameItem = kNone;
    int flags = 0;
    uint32_t index = IndexOf(HitTest(event.GetPosition(), flags));
    if (index == kNone)
        return;
    if ((flags & wxTREE_HITTEST_ONITEMBUTTON) != 0) {
        ExpandIndex(index, (m_nodes[index].flags & kExpanded) == 0);
        return;
    }
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, this, IdOf(index));
    activated.SetPoint(event.GetPosition());
    if (!HandleWindowEvent(activated) && HasButton(m_nodes[index]))
        ExpandIndex(index, (m_nodes[index].flags & kExpanded) == 0);
}

// The row is selected on the press, before the right-click event: the
// popup menu a handler opens acts on the selection.
void RowTreeCtrl::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    m_renameTimer.Stop();
    uint32_t index = IndexOf(HitTest(event.GetPosition()));
    if (index == kNone) {
        event.Skip();
        return;
    }
    SelectIndex(index);
    if (IndexOf(IdOf(index)) == kNone)
        return;
    wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, this, IdOf(index));
    click.SetPoint(event.GetPosition());
    HandleWindowEvent(click);
    event.Skip();  // the toolkit makes the context menu event of it
}

void RowTreeCtrl::OnMotion(wxMouseEvent& event) {
    event.Skip();
    uint32_t index = IndexOf(HitTest(event.GetPosition()));
    if (event.LeftIsDown() && m_pressed != kNone && !m_dragging && !m_dragRefused) {
        wxPoint moved = event.GetPosition() - m_pressPoint;
        int dragX = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
        int dragY = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
        if (std::abs(moved.x) >= dragX || std::abs(moved.y) >= dragY) {
            // Dragging is refused unless a handler allows it.
            wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, this, IdOf(m_pressed));
            begin.SetPoint(m_pressPoint);
            begin.Veto();
            SendTreeEvent(wxEVT_TREE_BEGIN_DRAG, m_pressed, &begin);
            m_dragging = begin.IsAllowed();
            m_dragRefused = !m_dragging;
            m_tipItem = kNone;
        }
    }
    if (m_dragging) {
        // The row under the pointer shows where the item would go.
        if (index != m_tipItem) {
            if (m_tipItem != kNone)
                SetItemDropHighlight(IdOf(m_tipItem), false);
            m_tipItem = index;
            if (index != kNone && index != m_pressed)
                SetItemDropHighlight(IdOf(index), true);
        }
        return;
    }
    if (index != m_tipItem)
        ShowToolTipFor(index);
}

// A handler may give the row a tooltip; otherwise a label cut off by the
// window's edge shows whole in one.
void RowTreeCtrl::ShowToolTipFor(uint32_t index) {
    m_tipItem = index;
    if (index == kNone) {
        UnsetToolTip();
        return;
    }
    wxTreeEvent tip(wxEVT_TREE_ITEM_GETTOOLTIP, this, IdOf(index));
    SendTreeEvent(wxEVT_TREE_ITEM_GETTOOLTIP, index, &tip);
    wxString text = tip.GetLabel();
    if (text.empty()) {
        wxRect label;
        if (GetBoundingRect(IdOf(index), label, true) &&
            (label.x < 0 || label.GetRight() >= GetClientSize().x))
            text = LabelOf(m_nodes[index]);
    }
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(text);
}

// The desktop's usual three rows a notch.
void RowTreeCtrl::OnWheel(wxMouseEvent& event) {
    int delta = std::max(1, event.GetWheelDelta());
    int notches = event.GetWheelRotation() / delta;
    if (notches == 0)
        return;
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        Scroll(std::max(0, m_xOffset + notches * kWheelRows * kHorizontalWheelStep), -1);
    else
        ScrollLines(-notches * kWheelRows);
    if (m_tipItem != kNone)
        ShowToolTipFor(IndexOf(HitTest(event.GetPosition())));
}

void RowTreeCtrl::OnFocus(wxFocusEvent& event) {
    RefreshItem(m_selection);
    RefreshItem(m_focused);
    event.Skip();
}

// After a right click, the item under the pointer gets the menu event too,
// as in the toolkit's tree. The keyboard's menu is handled with the keys, at
// the selected row.
void RowTreeCtrl::OnContextMenu(wxContextMenuEvent& event) {
    if (event.GetPosition() == wxDefaultPosition)
        return;
    wxPoint point = ScreenToClient(event.GetPosition());
    uint32_t index = IndexOf(HitTest(point));
    if (index == kNone)
        return;
    wxTreeEvent menu(wxEVT_TREE_ITEM_MENU, this, IdOf(index));
    menu.SetPoint(point);
    SendTreeEvent(wxEVT_TREE_ITEM_MENU, index, &menu);
}

void RowTreeCtrl::SendItemMenu() {
    uint32_t index = m_selection;
    if (index == kNone)
        return;
    EnsureVisible(IdOf(index));
    wxRect label;
    GetBoundingRect(IdOf(index), label, true);
    wxTreeEvent menu(wxEVT_TREE_ITEM_MENU, this, IdOf(index));
    menu.SetPoint(wxPoint(label.x + std::min(label.width, 16), label.GetBottom()));
    SendTreeEvent(wxEVT_TREE_ITEM_MENU, index, &menu);
}

void RowTreeCtrl::OnRenameTimer(wxTimerEvent& WXUNUSED(event)) {
    uint32_t index = m_renameItem;
    m_renameItem = kNone;
    if (index != kNone && index == m_selection && m_editor == nullptr)
        EditLabel(IdOf(index));
}

// ---------------------------------------------------------------------------
// Keyboard

void RowTreeCtrl::OnKeyDown(wxKeyEvent& event) {
    wxTreeEvent key(wxEVT_TREE_KEY_DOWN, this, wxTreeItemId());
    key.SetKeyEvent(event);
    key.SetEventObject(this);
    // A handler that does not skip the key takes it from the tree.
    if (HandleWindowEvent(key))
        return;
    if (!HandleKey(event))
        event.Skip();
}

void RowTreeCtrl::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                   : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

void RowTreeCtrl::SelectRow(long row) {
    EnsureRows();
    if (m_rows.empty())
        return;
    row = std::max(0L, std::min(row, (long)m_rows.size() - 1));
    uint32_t index = m_rows[(size_t)row];
    if (index == m_selection)
        EnsureVisible(IdOf(index));
    else
        SelectIndex(index);
}

bool RowTreeCtrl::HandleKey(const wxKeyEvent& event) {
    EnsureRows();
    if (m_rows.empty())
        return false;
    uint32_t current = m_focused != kNone ? m_focused : m_selection;
    uint32_t row = RowOf(current);
    long page = std::max(1, VisibleRowCount() - 1);
    int code = event.GetKeyCode();
    if (event.HasAnyModifiers() && !(code == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT))
        return false;
    if (row == kNone) {
        // Nothing selected yet: the first key of a move selects the top row.
        switch (code) {
            case WXK_UP:
            case WXK_DOWN:
            case WXK_HOME:
            case WXK_END:
            case WXK_PAGEUP:
            case WXK_PAGEDOWN:
                SelectRow(0);
                return true;
            default:
                return false;
        }
    }
    const Node& node = m_nodes[current];
    bool expanded = (node.flags & kExpanded) != 0;
    switch (code) {
        case WXK_UP:
            SelectRow((long)row - 1);
            return true;
        case WXK_DOWN:
            SelectRow((long)row + 1);
            return true;
        case WXK_HOME:
            SelectRow(0);
            return true;
        case WXK_END:
            SelectRow((long)m_rows.size() - 1);
            return true;
        case WXK_PAGEUP:
            SelectRow((long)row - page);
            return true;
        case WXK_PAGEDOWN:
            SelectRow((long)row + page);
            return true;
        case WXK_LEFT:
            if (expanded && HasButton(node))
                ExpandIndex(current, false);
            else if (node.parent != kNone)
                SelectIndex(node.parent);
            return true;
        case WXK_RIGHT:
            if (HasButton(node) && !expanded)
                ExpandIndex(current, true);
            else if (expanded && node.firstChild != kNone)
                SelectIndex(node.firstChild);
            return true;
        case WXK_ADD:
        case WXK_NUMPAD_ADD:
        case '+':
            ExpandIndex(current, true);
            return true;
        case WXK_SUBTRACT:
        case WXK_NUMPAD_SUBTRACT:
        case '-':
            ExpandIndex(current, false);
            return true;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: {
            // Taken here in any case: Enter in the tree never presses a
            // dialog's default button.
            wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, this, IdOf(current));
            if (!HandleWindowEvent(activated) && HasButton(m_nodes[current]))
                ExpandIndex(current, !expanded);
            return true;
        }
        case WXK_F2:
            if (HasFlag(wxTR_EDIT_LABELS) && m_selection != kNone)
                EditLabel(IdOf(m_selection));
            return true;
        case WXK_MENU:
        case WXK_WINDOWS_MENU:
        case WXK_F10:
            if (code == WXK_F10 && !event.ShiftDown())
                return false;
            SendItemMenu();
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// Label editing

wxTextCtrl* RowTreeCtrl::EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return nullptr;
    if (m_editor != nullptr)
        FinishEdit(false);
    m_renameTimer.Stop();
    EnsureVisible(item);
    // The event comes before the editor exists: a handler may refuse it.
    if (!SendTreeEvent(wxEVT_TREE_BEGIN_LABEL_EDIT, index) || IndexOf(item) == kNone)
        return nullptr;
    wxRect label;
    if (!GetBoundingRect(item, label, true))
        return nullptr;
    wxTextCtrl* editor = nullptr;
    if (textCtrlClass != nullptr)
        editor = wxDynamicCast(textCtrlClass->CreateObject(), wxTextCtrl);
    if (editor == nullptr)
        editor = new wxTextCtrl();
    int width = std::max(label.width + 40, 100);
    width = std::max(40, std::min(width, GetClientSize().x - label.x));
    editor->Create(this, wxID_ANY, LabelOf(m_nodes[index]), wxPoint(label.x - 2, label.y),
                   wxSize(width, label.height), wxTE_PROCESS_ENTER);
    m_editor = editor;
    m_editItem = index;
    editor->Bind(wxEVT_KEY_DOWN, &RowTreeCtrl::OnEditorKey, this);
    editor->Bind(wxEVT_KILL_FOCUS, &RowTreeCtrl::OnEditorFocusLost, this);
    editor->SetFocus();
    editor->SelectAll();
    return editor;
}

void RowTreeCtrl::EndEditLabel(const wxTreeItemId& WXUNUSED(item), bool discardChanges) {
    if (m_editor != nullptr)
        FinishEdit(discardChanges);
}

void RowTreeCtrl::OnEditorKey(wxKeyEvent& event) {
    int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        FinishEdit(false);
        SetFocus();
    } else if (code == WXK_ESCAPE) {
        FinishEdit(true);
        SetFocus();
    } else {
        event.Skip();
    }
}

// Leaving the editor keeps what was typed.
void RowTreeCtrl::OnEditorFocusLost(wxFocusEvent& event) {
    event.Skip();
    if (!m_finishingEdit)
        CallAfter([this]() {
            if (m_editor != nullptr && wxWindow::FindFocus() != m_editor)
                FinishEdit(false);
        });
}

// A label confirmed unchanged is reported as cancelled; a handler that vetoes
// the end keeps the old label.
void RowTreeCtrl::FinishEdit(bool cancelled) {
    if (m_editor == nullptr || m_finishingEdit)
        return;
    m_finishingEdit = true;
    wxTextCtrl* editor = m_editor;
    uint32_t index = m_editItem;
    wxString label = editor->GetValue();
    if (IndexOf(IdOf(index)) != kNone) {
        if (label == LabelOf(m_nodes[index]))
            cancelled = true;
        wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, this, IdOf(index));
        // A cancelled edit carries no label, as in the toolkit's tree.
        end.SetLabel(cancelled ? wxString() : label);
        end.SetEditCanceled(cancelled);
        bool allowed = SendTreeEvent(wxEVT_TREE_END_LABEL_EDIT, index, &end);
        if (allowed && !cancelled && IndexOf(IdOf(index)) != kNone)
            SetItemText(IdOf(index), label);
    }
    m_editor = nullptr;
    m_editItem = kNone;
    editor->Unbind(wxEVT_KILL_FOCUS, &RowTreeCtrl::OnEditorFocusLost, this);
    editor->Hide();
    // It may be in its own key handler: it goes once that has returned.
    wxTheApp->ScheduleForDestruction(editor);
    m_finishingEdit = false;
}
