// The tree's own ways to reach the text commands: the keyboard's menu and
// dragging a text onto another group.
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

namespace {

TextItemRef* RefOf(XTreeCtrl* tree, const wxTreeItemId& item) {
    return item.IsOk() ? static_cast<TextItemRef*>(tree->GetItemData(item)) : nullptr;
}

}  // namespace

// The Menu key and Shift+F10 open the selected row's menu. After a right
// click the menu is already shown: the menu event that follows it is passed.
void TextBrowser::OnItemMenu(wxTreeEvent& event) {
    if (m_rightClickShownMenu) {
        m_rightClickShownMenu = false;
        return;
    }
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item != m_tree->GetSelection() || m_tree->GetEditControl() != nullptr)
        return;
    wxMenu* menu = PopupMenuFor(item);
    if (menu != nullptr)
        PopupMenu(menu, ScreenToClient(m_tree->ClientToScreen(event.GetPoint())));
}

// Only a text can be dragged, and not while a label is edited.
void TextBrowser::OnBeginDrag(wxTreeEvent& event) {
    if (IsTextItem(event.GetItem()) && m_tree->GetEditControl() == nullptr) {
        m_draggedItem = event.GetItem();
        event.Allow();
    }
}

// A text dropped on a group, or on a text of another group, moves there as
// "Move to..." moves it: the same command does it.
void TextBrowser::OnEndDrag(wxTreeEvent& event) {
    wxTreeItemId dragged = m_draggedItem;
    m_draggedItem = wxTreeItemId();
    TextItemRef* source = RefOf(m_tree, dragged);
    TextItemRef* target = RefOf(m_tree, event.GetItem());
    if (source == nullptr || target == nullptr || source->IsGroup() ||
        dragged != m_tree->GetSelection() || target->group == source->group ||
        GetGroup(target->group) == nullptr)
        return;
    wxCommandEvent move(wxEVT_MENU, ID_TB_MOVE_TO_FIRST + target->group);
    OnMenuMoveTo(move);
}
