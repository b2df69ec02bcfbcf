// Naming groups and texts in the tree: "New Group", "New Text", "Rename" and
// F2 open the tree's label editor; the name typed there becomes a group's
// name as typed, or a text's identifier in upper case with every character
// other than a digit, a letter, '_' or '+' made '_', unique in the store.
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <string>

#include "src/Encoding.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/TranslationCheck.h"
#include "src/XTreeCtrl.h"

namespace {

// Names typed into the editor: at most this many characters when the user
// starts the edit in the tree, this many when a command opens it.
constexpr unsigned long kTreeEditMaxLength = 31;
constexpr unsigned long kCommandEditMaxLength = 100;

// Why name cannot be stored, or empty when it can. A group name is written
// as the value of one line of Languages.ini, so a line break would cut it;
// every other character that Windows-1252 holds is kept as typed.
wxString NameProblem(const wxString& name, bool isGroup) {
    long bad = FindNonCp1252(name);
    if (bad >= 0) {
        uint32_t codePoint = (uint32_t)name[(size_t)bad].GetValue();
        return wxString::Format(
            "\"%s\" (U+%04X) cannot be stored: the project's texts are written in the "
            "Windows-1252 character set.",
            wxString(wxUniChar(codePoint)), codePoint);
    }
    if (isGroup && (name.find('\n') != wxString::npos || name.find('\r') != wxString::npos))
        return "A group name cannot hold a line break.";
    // The editors hold no more; a name longer than that came past them.
    if (name.length() > kCommandEditMaxLength)
        return wxString::Format("A name can have at most %lu characters.", kCommandEditMaxLength);
    return wxString();
}

}  // namespace

void TextBrowser::OnTreeKeyDown(wxTreeEvent& event) {
    if (event.GetKeyCode() != WXK_F2) {
        event.Skip();  // the tree's own keys (arrows, search) go on
        return;
    }
    wxCommandEvent rename(wxEVT_MENU, ID_TB_RENAME_TEXT);
    OnMenuRename(rename);
}

void TextBrowser::OnMenuRename(wxCommandEvent&) {
    if (m_tree->GetEditControl() != nullptr)
        return;  // one label editor at a time
    wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk() || item == m_tree->GetRootItem())
        return;
    OpenLabelEditor(item, kCommandEditMaxLength);
}

void TextBrowser::OnMenuNewGroup(wxCommandEvent&) {
    wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemId item = m_tree->AppendItem(root, "GROUP");
    m_tree->SetItemImage(item, m_tree->m_closedImage, wxTreeItemIcon_Normal);
    m_tree->SetItemImage(item, m_tree->m_openImage, wxTreeItemIcon_Expanded);
    m_newItemPending = true;
    m_tree->SelectItem(item);
    OpenLabelEditor(item, kCommandEditMaxLength);
}

void TextBrowser::OnMenuNewText(wxCommandEvent&) {
    wxTreeItemId parent = m_tree->GetSelection();
    if (!parent.IsOk() || m_tree->GetItemParent(parent) != m_tree->GetRootItem())
        return;  // texts are made in a group
    wxTreeItemId item = m_tree->AppendItem(parent, "ITEM", 2, -1, nullptr);
    m_newItemPending = true;
    m_tree->Expand(parent);
    m_tree->SelectItem(item);
    OpenLabelEditor(item, kCommandEditMaxLength);
}

wxTextCtrl* TextBrowser::OpenLabelEditor(const wxTreeItemId& item, unsigned long maxLength) {
    m_editByCommand = true;
    m_editEscaped = false;
    wxTextCtrl* editor = m_tree->EditLabel(item);
    m_editByCommand = false;
    if (editor == nullptr) {
        // Refused: a new item without an editor would never get its name.
        if (m_newItemPending) {
            m_newItemPending = false;
            m_tree->Delete(item);
        }
        return nullptr;
    }
    editor->SetMaxLength(maxLength);
    WatchLabelEditor(editor);
    return editor;
}

void TextBrowser::WatchLabelEditor(wxTextCtrl* editor) {
    editor->Bind(wxEVT_CHAR_HOOK, &TextBrowser::OnLabelEditorKey, this);
}

void TextBrowser::OnLabelEditorKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
        m_editEscaped = true;
    event.Skip();  // the editor itself ends the edit
}

void TextBrowser::OnItemEditBegin(wxTreeEvent& event) {
    wxTreeItemId item = event.GetItem();
    TextItemRef* ref = item.IsOk() ? static_cast<TextItemRef*>(m_tree->GetItemData(item)) : nullptr;
    bool isRoot = !item.IsOk() || item == m_tree->GetRootItem();
    // The item that holds texts without a group has no group record to rename.
    bool noGroupItem = ref != nullptr && ref->IsGroup() && GetGroup(ref->group) == nullptr;
    if (isRoot || noGroupItem) {
        event.Veto();
        return;
    }
    if (m_editByCommand)
        return;  // the command sets its own limit on the editor it gets
    // The generic tree makes its editor after this event (an editor already
    // open is an older one): an edit the user started in the tree gets its
    // limit as soon as its editor exists.
    m_editEscaped = false;
    CallAfter([this]() {
        if (wxTextCtrl* editor = m_tree->GetEditControl()) {
            editor->SetMaxLength(kTreeEditMaxLength);
            WatchLabelEditor(editor);
        }
    });
}

void TextBrowser::OnItemEditEnd(wxTreeEvent& event) {
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item == m_tree->GetRootItem()) {
        event.Veto();
        return;
    }
    bool isNew = m_newItemPending;
    wxString label = event.GetLabel();
    if (event.IsEditCancelled()) {
        // The generic tree reports a label confirmed unchanged as cancelled
        // too: only Esc cancels a new item; otherwise it takes its default name.
        if (!isNew)
            return;
        if (m_editEscaped) {
            m_newItemPending = false;
            RemovePendingItemLater(item);
            return;
        }
        label = m_tree->GetItemText(item);
    }

    // From here on the browser sets the label itself (or removes the item).
    event.Veto();
    m_newItemPending = false;
    if (label.empty()) {
        if (isNew)
            RemovePendingItemLater(item);
        return;
    }
    bool isGroup = m_tree->GetItemParent(item) == m_tree->GetRootItem();
    wxString problem = NameProblem(label, isGroup);
    std::string name;
    if (!problem.empty() || !WxToCp1252(label, name)) {
        wxMessageBox(problem + (isNew ? "\nThe new item is not created." : "\nThe name is kept."),
                     "Invalid name", wxOK | wxICON_EXCLAMATION, this);
        if (isNew)
            RemovePendingItemLater(item);
        return;
    }

    if (isGroup)
        AcceptGroupName(item, name, isNew);
    else
        AcceptTextName(item, name, isNew);
    m_modified = true;
}

void TextBrowser::AcceptGroupName(const wxTreeItemId& item, const std::string& name, bool isNew) {
    if (isNew) {
        auto* node = m_store->m_groups.PushBack();
        if (node == nullptr)
            return;
        node->data.name = name.c_str();
        // The tree is rebuilt once the editor has let go of the item.
        CallAfter([this]() {
            wxTreeItemId first = FillTree(m_tree, nullptr);
            if (first.IsOk())
                m_tree->SelectItem(first);
        });
        return;
    }
    TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
    TextGroup* group = ref != nullptr ? GetGroup(ref->group) : nullptr;
    if (group == nullptr)
        return;
    std::string before = group->name.c_str();
    group->name = name.c_str();
    FitGroupRenamed(before, name);
    m_tree->SetItemText(item, Cp1252ToWx(name.c_str()));
}

void TextBrowser::AcceptTextName(const wxTreeItemId& item, const std::string& name, bool isNew) {
    RString id(name.c_str());
    id.ToUpper();
    MakeIdentifier(id.Data());

    TextEntry* entry = nullptr;
    if (isNew) {
        TextItemRef* parentRef =
            static_cast<TextItemRef*>(m_tree->GetItemData(m_tree->GetItemParent(item)));
        entry = m_store->AddText();
        if (entry == nullptr || parentRef == nullptr)
            return;
        entry->groupID = parentRef->group;
        m_tree->SetItemData(item, new TextItemRef(entry, parentRef->group));
        RefreshProgress();
    } else {
        TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
        if (ref == nullptr || ref->IsGroup())
            return;
        entry = ref->text;
    }
    entry->id = id;
    m_store->MakeUniqueId(entry);
    InvalidateTextIndex();
    m_tree->SetItemText(item, Cp1252ToWx(entry->id.c_str()));
    // Kept as named, but the header export would write a macro that does not
    // compile: the user hears of it now.
    std::string headerProblem = HeaderIdentifierProblem(entry->id.c_str());
    if (!headerProblem.empty())
        ShowNotice("Warning: " + Cp1252ToWx(entry->id.c_str()) + ": " + headerProblem);
    MarkItem(item);
    if (isNew && m_tree->GetSelection() == item) {
        // The new text is the selected one: what is typed next is its translation.
        ShowSelection();
        CallAfter([this]() {
            if (m_editText->IsEnabled())
                m_editText->SetFocus();
        });
    }
}

void TextBrowser::RemovePendingItemLater(const wxTreeItemId& item) {
    // The label editor still refers to the item until the edit has ended.
    CallAfter([this, item]() {
        if (IsInTree(item))
            m_tree->Delete(item);
    });
}

bool TextBrowser::IsInTree(const wxTreeItemId& item) const {
    wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk() || !item.IsOk())
        return false;
    // New items are made under the root or under one of its groups.
    wxTreeItemIdValue groups;
    for (wxTreeItemId group = m_tree->GetFirstChild(root, groups); group.IsOk();
         group = m_tree->GetNextChild(root, groups)) {
        if (group == item)
            return true;
        wxTreeItemIdValue texts;
        for (wxTreeItemId text = m_tree->GetFirstChild(group, texts); text.IsOk();
             text = m_tree->GetNextChild(group, texts)) {
            if (text == item)
                return true;
        }
    }
    return false;
}
