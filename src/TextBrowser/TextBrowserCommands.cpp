// The tree's popup menus and the commands behind them that delete and move
// texts and groups or open a group's properties. Label editing, "New Group",
// "New Text" and "Rename" are in TextBrowserLabels.cpp.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <vector>

#include "Common/Debug/Assert.h"
#include "src/Encoding.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextGroupProperty.h"
#include "src/XTreeCtrl.h"

namespace {

const char* const kCommandsSource = "src/TextBrowser/TextBrowserCommands";

// The "Move to..." entries cover every group the 16-bit group index of a tree
// item can name, so no listed group is one that cannot be chosen.
constexpr int kMoveToLastId = ID_TB_MOVE_TO_FIRST + INT16_MAX;

TextItemRef* RefOf(XTreeCtrl* tree, const wxTreeItemId& item) {
    if (!item.IsOk())
        return nullptr;
    return static_cast<TextItemRef*>(tree->GetItemData(item));
}

// Does a text with this group index belong to the group item of index group?
// The item without a group (NO_GROUP) holds the texts whose index names none.
bool BelongsTo(int32_t groupID, int group, int groupCount) {
    if (group >= 0 && group < groupCount)
        return groupID == group;
    return groupID < 0 || groupID >= groupCount;
}

}  // namespace

void TextBrowser::BindEditingCommands() {
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &TextBrowser::OnItemRightClick, this, ID_TB_TREE);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &TextBrowser::OnItemEditBegin, this, ID_TB_TREE);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &TextBrowser::OnItemEditEnd, this, ID_TB_TREE);
    Bind(wxEVT_TREE_KEY_DOWN, &TextBrowser::OnTreeKeyDown, this, ID_TB_TREE);
    Bind(wxEVT_TREE_ITEM_MENU, &TextBrowser::OnItemMenu, this, ID_TB_TREE);
    Bind(wxEVT_TREE_BEGIN_DRAG, &TextBrowser::OnBeginDrag, this, ID_TB_TREE);
    Bind(wxEVT_TREE_END_DRAG, &TextBrowser::OnEndDrag, this, ID_TB_TREE);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuNewGroup, this, ID_TB_NEW_GROUP);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuRename, this, ID_TB_RENAME_GROUP);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuDeleteGroup, this, ID_TB_DELETE_GROUP);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuPropertyGroup, this, ID_TB_PROPERTY_GROUP);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuNewText, this, ID_TB_NEW_TEXT);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuRename, this, ID_TB_RENAME_TEXT);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuDeleteText, this, ID_TB_DELETE_TEXT);
    Bind(wxEVT_MENU, &TextBrowser::OnMenuMoveTo, this, ID_TB_MOVE_TO_FIRST, kMoveToLastId);
}

void TextBrowser::OnItemRightClick(wxTreeEvent& event) {
    // The menu event the tree sends after the click finds the menu handled.
    m_rightClickShownMenu = true;
    if (m_tree->GetEditControl() != nullptr) {
        event.Veto();  // a label is being edited
        return;
    }
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
#ifndef wxHAS_GENERIC_TREECTRL
    // The generic tree has already tried to select the item on the button
    // press; a second try would repeat the length check's message.
    m_tree->SelectItem(item);
#endif
    // The commands act on the selected item: when the length check kept the
    // selection on the text being left, the clicked item gets no menu.
    if (m_tree->GetSelection() != item)
        return;
    wxMenu* menu = PopupMenuFor(item);
    if (menu == nullptr)
        return;
    PopupMenu(menu, ScreenToClient(m_tree->ClientToScreen(event.GetPoint())));
}

wxMenu* TextBrowser::PopupMenuFor(const wxTreeItemId& item) {
    if (item == m_tree->GetRootItem())
        return m_rootMenu;
    TextItemRef* ref = RefOf(m_tree, item);
    if (ref == nullptr)
        return nullptr;  // a new item still waiting for its name
    if (ref->IsGroup()) {
        // The item that holds texts without a group has no group record to
        // rename, fill or show: it can only be deleted with its texts.
        bool hasRecord = GetGroup(ref->group) != nullptr;
        for (int id : {ID_TB_NEW_TEXT, ID_TB_RENAME_GROUP, ID_TB_PROPERTY_GROUP}) {
            if (m_groupMenu->FindItem(id) != nullptr)
                m_groupMenu->Enable(id, hasRecord);
        }
        return m_groupMenu;
    }
    // The text's own group is disabled, found by its index: of several groups
    // of the same name, the one the text is in.
    for (wxMenuItem* entry : m_moveToMenu->GetMenuItems())
        entry->Enable(entry->GetId() != ID_TB_MOVE_TO_FIRST + ref->group);
    return m_textMenu;
}

void TextBrowser::OnMenuDeleteGroup(wxCommandEvent&) {
    wxTreeItemId item = m_tree->GetSelection();
    TextItemRef* ref = RefOf(m_tree, item);
    if (ref == nullptr || !ref->IsGroup())
        return;
    int group = ref->group;
    int groupCount = m_store->m_groups.Count();

    // Every text of the group goes, also those a filter hides from the tree:
    // none may stay behind with the index of a group that no longer exists.
    int count = 0;
    for (auto* node = m_store->m_entries.Head(); node != nullptr; node = node->next) {
        if (BelongsTo(node->data.groupID, group, groupCount))
            count++;
    }
    if (count != 0) {
        wxString message = wxString::Format(
            "%s group contains %d texts.\nDo you want to delete the group with all related texts?",
            m_tree->GetItemText(item), count);
        if (AskUser(message, "Childs detected", false) != wxYES)
            return;
    }

    // The tree items go before the entries they point at.
    m_tree->DeleteChildren(item);
    ForgetEditHistory();
    auto* node = m_store->m_entries.Head();
    while (node != nullptr) {
        if (BelongsTo(node->data.groupID, group, groupCount))
            node = m_store->m_entries.Remove(node);
        else
            node = node->next;
    }
    if (group >= 0 && group < groupCount) {
        // Later groups move down by one: their texts follow them.
        for (auto* entry = m_store->m_entries.Head(); entry != nullptr; entry = entry->next) {
            if (entry->data.groupID > group)
                entry->data.groupID--;
        }
        m_store->m_groups.Remove(m_store->m_groups.GetNode(group));
    }
    InvalidateTextIndex();
    FillTree(m_tree, nullptr);
    m_modified = true;
}

void TextBrowser::OnMenuDeleteText(wxCommandEvent&) {
    wxTreeItemId item = m_tree->GetSelection();
    TextItemRef* ref = RefOf(m_tree, item);
    if (ref == nullptr)
        return;
    wxString message =
        wxString::Format("Are you sure you want to delete text '%s'?", m_tree->GetItemText(item));
    if (AskUser(message, "Delete text", false) != wxYES)
        return;
    if (!R_CHECK(kCommandsSource,
                 ref->IsGroup()==FALSE&&"TextBrowser::OnMenuDeleteText IsGroup detected while deleting text!"))
        return;

    // The item goes first, so no handler of the selection it moves can read
    // the entry after it was destroyed.
    TextEntry* entry = ref->text;
    wxTreeItemId parent = m_tree->GetItemParent(item);
    m_tree->Delete(item);
    ForgetEditHistory(entry);
    for (auto* node = m_store->m_entries.Head(); node != nullptr; node = node->next) {
        if (&node->data == entry) {
            m_store->m_entries.Remove(node);
            break;
        }
    }
    InvalidateTextIndex();
    RefreshProgress();
    if (parent.IsOk())
        m_tree->SelectItem(parent);
    m_modified = true;
}

void TextBrowser::OnMenuMoveTo(wxCommandEvent& event) {
    TextItemRef* ref = RefOf(m_tree, m_tree->GetSelection());
    if (ref == nullptr || ref->IsGroup())
        return;
    int group = event.GetId() - ID_TB_MOVE_TO_FIRST;
    if (GetGroup(group) == nullptr)
        return;
    ref->text->groupID = group;
    m_tree->Refill(m_tree->RememberView());
    // Unlike before, a move is a change that a close asks about.
    m_modified = true;
}

void TextBrowser::OnMenuPropertyGroup(wxCommandEvent&) {
    TextItemRef* ref = RefOf(m_tree, m_tree->GetSelection());
    if (ref == nullptr || !ref->IsGroup()) {
        R_CHECK(kCommandsSource,
                FALSE&&"TextBrowser::OnMenuPropertyGroup = wrong reference (!IsGroup while editing a group ID) ");
        return;
    }
    TextGroupProperty* window = new TextGroupProperty(this, ID_TB_GROUP_PROPERTIES, m_store);
    window->SetClientData(m_tree);
    Bind(wxEVT_TREE_SEL_CHANGED, &TextGroupProperty::OnTreeSelChanged, window, ID_TB_TREE);
    Bind(wxEVT_CHILD_FOCUS, &TextGroupProperty::OnBrowserFocus, window);
    window->WatchTree(m_tree);
    wxTreeEvent empty;
    window->OnTreeSelChanged(empty);
    window->Show();
}
