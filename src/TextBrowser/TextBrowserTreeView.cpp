// What the tree shows, kept over a rebuild (Move to, Reload), and the tree's
// own ways to reach the text commands: the keyboard's menu and dragging a
// text onto another group.
#include <unordered_set>

#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

namespace {

TextItemRef* RefOf(XTreeCtrl* tree, const wxTreeItemId& item) {
    return item.IsOk() ? static_cast<TextItemRef*>(tree->GetItemData(item)) : nullptr;
}

}  // namespace

// Groups and texts are named by their labels: a reload makes new records, and
// a move gives a text another group, but the names stay.
TextBrowser::TreeView TextBrowser::RememberTreeView() const {
    TreeView view;
    wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return view;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId group = m_tree->GetFirstChild(root, cookie); group.IsOk();
         group = m_tree->GetNextChild(root, cookie)) {
        if (m_tree->IsExpanded(group))
            view.expandedGroups.push_back(m_tree->GetItemText(group));
    }
    wxTreeItemId selected = m_tree->GetSelection();
    if (selected.IsOk() && selected != root) {
        view.selected = m_tree->GetItemText(selected);
        view.selectedIsText = IsTextItem(selected);
    }
    return view;
}

void TextBrowser::RestoreTreeView(const TreeView& view) {
    wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    std::unordered_set<std::wstring> expanded;
    for (const wxString& label : view.expandedGroups)
        expanded.insert(label.ToStdWstring());
    wxTreeItemId found;
    wxTreeItemIdValue groups;
    for (wxTreeItemId group = m_tree->GetFirstChild(root, groups); group.IsOk();
         group = m_tree->GetNextChild(root, groups)) {
        wxString label = m_tree->GetItemText(group);
        if (expanded.count(label.ToStdWstring()) != 0)
            m_tree->Expand(group);
        if (view.selected.empty() || found.IsOk())
            continue;
        if (!view.selectedIsText) {
            if (label == view.selected)
                found = group;
            continue;
        }
        wxTreeItemIdValue texts;
        for (wxTreeItemId text = m_tree->GetFirstChild(group, texts); text.IsOk();
             text = m_tree->GetNextChild(group, texts)) {
            if (m_tree->GetItemText(text) == view.selected) {
                found = text;
                break;
            }
        }
    }
    if (found.IsOk()) {
        m_tree->SelectItem(found);
        m_tree->EnsureVisible(found);
    }
}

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
