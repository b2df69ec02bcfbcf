// Filling the tree from the store, showing the selected text on the two
// notebooks, and matching texts by translation for the tree's search.
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

#include "Common/Debug/Log.h"
#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

namespace {

// Holds the texts whose group index names no group: they stay visible and
// editable, and are never dropped from the store by being hidden.
const char* const kNoGroupLabel = "(no group)";

// A label's bytes in the tree, for reserving them ahead of a fill: an
// identifier of about twenty characters and its length. Longer ones only make
// the labels' block grow once or twice more.
constexpr size_t kUsualLabelBytes = 24;

wxTreeItemId AddGroupItem(XTreeCtrl* tree, const wxTreeItemId& root, const wxString& label,
                          int16_t group) {
    wxTreeItemId item = tree->AppendItem(root, label);
    tree->SetItemImage(item, tree->m_closedImage, wxTreeItemIcon_Normal);
    tree->SetItemImage(item, tree->m_openImage, wxTreeItemIcon_Expanded);
    tree->SetItemData(item, new TextItemRef(nullptr, group));
    return item;
}

}  // namespace

wxTreeItemId TextBrowser::FillTree(XTreeCtrl* tree, const char* filter) {
    wxBusyCursor busy;
    TextBrowser* browser = static_cast<TextBrowser*>(tree->GetClientData());
    XTexts* store = browser->m_store;
    // The filter of the texts needing work never hides the text the user is on.
    TextItemRef* selected = browser->GetSelectedRef();
    const TextEntry* kept = selected != nullptr ? selected->text : nullptr;
    bool onlyWork = browser->IsWorkFilterOn();

    // The "Move to..." entry and its submenu are made anew with the groups.
    wxMenuItem* moveTo = browser->m_textMenu->FindItem(ID_TB_MOVE_TO);
    if (moveTo != nullptr)
        browser->m_textMenu->Destroy(moveTo);
    browser->m_moveToMenu = new wxMenu();

    tree->DeleteAllItems();
    // The root, the groups, a group for texts without one and every text,
    // with room for identifiers of a usual length.
    size_t items = (size_t)store->m_groups.Count() + (size_t)store->m_entries.Count() + 2;
    tree->ReserveItems(items, items * kUsualLabelBytes);
    wxTreeItemId root = tree->AddRoot("Texts");
    tree->SetRootItem(root);
    tree->SetItemImage(root, tree->m_closedImage, wxTreeItemIcon_Normal);
    tree->SetItemImage(root, tree->m_openImage, wxTreeItemIcon_Expanded);

    std::vector<wxTreeItemId> groupItems;
    std::vector<const TextGroup*> groups;  // the store's, by index
    groupItems.reserve((size_t)store->m_groups.Count());
    groups.reserve((size_t)store->m_groups.Count());
    int index = 0;
    for (auto* node = store->m_groups.Head(); node != nullptr; node = node->next, index++) {
        wxString name = Cp1252ToWx(node->data.name.c_str());
        groupItems.push_back(AddGroupItem(tree, root, name, (int16_t)index));
        groups.push_back(&node->data);
        // A group name is shown as typed: '&' is no mnemonic and a tab no accelerator.
        wxString label = wxControl::EscapeMnemonics(name);
        label.Replace("\t", " ");
        browser->m_moveToMenu->Append(ID_TB_MOVE_TO_FIRST + index, label, "");
    }
    tree->SortChildren(root);
    browser->m_textMenu->Append(ID_TB_MOVE_TO, "Move to...", browser->m_moveToMenu, "");

    int language = SelectedLanguage(browser->m_editNotebook);
    int reference = browser->ReferenceLanguage(language);
    bool byTranslation = tree->IsSearchInText();
    wxTreeItemId first;
    wxTreeItemId noGroup;
    for (auto* node = store->m_entries.Head(); node != nullptr; node = node->next) {
        TextEntry& entry = node->data;
        if (filter != nullptr) {
            const RString* key = byTranslation ? TranslationRecord(&entry, language) : &entry.id;
            if (!ContainsIgnoringCase(key, filter))
                continue;
        }
        bool inGroup = entry.groupID >= 0 && (size_t)entry.groupID < groups.size();
        const TextGroup* group = inGroup ? groups[(size_t)entry.groupID] : nullptr;
        bool needsWork = browser->NeedsTranslation(entry, language, reference, group);
        if (onlyWork && &entry != kept && !needsWork)
            continue;
        wxTreeItemId parent;
        if (inGroup) {
            parent = groupItems[(size_t)entry.groupID];
        } else {
            if (!noGroup.IsOk())
                noGroup = AddGroupItem(tree, root, kNoGroupLabel, NO_GROUP);
            parent = noGroup;
        }
        wxTreeItemId item = tree->AppendCp1252Item(parent, entry.id.c_str(), 2, -1,
                                                   new TextItemRef(&entry, (int16_t)entry.groupID));
        // Marked while the text is at hand, instead of in a second walk.
        if (needsWork)
            browser->MarkNewItem(tree, item);
        if (!first.IsOk())
            first = item;
    }

    if (filter != nullptr || onlyWork) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = tree->GetFirstChild(root, cookie);
        while (child.IsOk()) {
            wxTreeItemId next = tree->GetNextSibling(child);
            if (!tree->ItemHasChildren(child))
                tree->Delete(child);
            child = next;
        }
    }

    // The label index and the suggestions' memory follow the store, not the
    // tree: whoever changes the store's texts says so (InvalidateTextIndex).
    browser->RefreshProgress(false);
    LogInfo(LOG_CAT_TREEFILL, "%s %s", "Fine", "Texts");
    tree->Expand(root);
    // Nothing is selected after a rebuild (the caller may then select first).
    browser->ShowSelection();
    return first;
}

void TextBrowser::ShowText(wxTextCtrl* control, int language) {
    TextItemRef* ref = GetSelectedRef();
    const char* text = "";
    unsigned long maxLength = 0;
    if (ref != nullptr && !ref->IsGroup()) {
        text = TranslationOf(ref->text, language);
        TextGroup* group = GetGroup(ref->text->groupID);
        maxLength = group != nullptr ? group->max : 0;
    }
    wxString shown = Cp1252ToWx(text);
    if (control->GetValue() == shown)
        return;

    // A stored text longer than the maximum is shown whole: the maximum only
    // limits what is typed afterwards. The control is filled without a
    // change event: showing a text never changes the store.
    if (control == m_editText) {
        m_editMaxLength = maxLength;
        m_lastEditValue = shown;
    }
    control->ChangeValue(shown);
    if (control == m_editText && SelectedLanguage(m_refNotebook) == language)
        MirrorEditText();
}

void TextBrowser::OnSelChanged(wxTreeEvent& event) {
    event.Skip();
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // The notice spoke of the text being left. It goes only once the new
    // text's view is made: a warning of the new text takes its place in the
    // bar as it stands, instead of the bar closing and opening again (each a
    // layout of the whole window).
    m_noticeText.clear();
    WithNoticesAtPause([this]() {
        ShowSelection();
        RefreshTranslatorView();
        if (m_noticeText.empty())
            HideNotice();
    });
}

// Typing goes into the store only while a text is selected: with anything
// else selected, or nothing, the controls are empty and cannot be typed into.
void TextBrowser::ShowSelection() {
    bool isText = IsTextItem(m_tree->GetSelection());
    m_editNotebook->Enable(isText);
    m_editText->Enable(isText);
    if (isText) {
        ShowText(m_refText, SelectedLanguage(m_refNotebook));
        ShowText(m_editText, SelectedLanguage(m_editNotebook));
        return;
    }
    m_showingText = true;
    m_editMaxLength = 0;
    m_editText->ChangeValue(wxEmptyString);
    m_lastEditValue.clear();
    m_showingText = false;
    m_refText->ChangeValue(wxEmptyString);
}

void TextBrowser::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    bool upper = event.GetId() == ID_TB_REF_NOTEBOOK;
    wxNotebook* notebook = upper ? m_refNotebook : m_editNotebook;
    wxTextCtrl* control = upper ? m_refText : m_editText;
    if (notebook == nullptr || control == nullptr)
        return;  // still being built
    PlaceTextOnPage(notebook, control, event.GetSelection());
    if (m_tree->GetSelection().IsOk())
        ShowText(control, event.GetSelection());
    RefreshTranslatorView();
}

int TextBrowser::MatchTranslation(const char* search, const wxTreeItemId& item, void* data) {
    TextBrowser* browser = static_cast<TextBrowser*>(data);
    std::string label;
    if (!WxToCp1252(browser->m_tree->GetItemText(item), label))
        return 0;
    TextEntry* entry = browser->FindTextById(label.c_str());
    if (entry == nullptr)
        return 0;
    int language = SelectedLanguage(browser->m_editNotebook);
    return ContainsIgnoringCase(TranslationRecord(entry, language), search) ? 1 : 0;
}

TextEntry* TextBrowser::FindTextById(const char* id) {
    if (!m_textIndexValid) {
        m_textIndex.clear();
        m_textIndex.reserve((size_t)m_store->m_entries.Count());
        for (auto* node = m_store->m_entries.Head(); node != nullptr; node = node->next)
            m_textIndex.emplace(node->data.id.c_str(), &node->data);  // keeps the first
        m_textIndexValid = true;
    }
    auto found = m_textIndex.find(id);
    return found == m_textIndex.end() ? nullptr : found->second;
}

TextGroup* TextBrowser::GetGroup(int index) const {
    return m_store->GetGroup(index);
}

TextItemRef* TextBrowser::GetSelectedRef() const {
    wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk())
        return nullptr;
    return static_cast<TextItemRef*>(m_tree->GetItemData(item));
}

bool TextBrowser::IsTextItem(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == m_tree->GetRootItem())
        return false;
    TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
    return ref != nullptr && !ref->IsGroup();
}
