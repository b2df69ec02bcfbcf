// How far the translation is: the translated count of each language on its
// tabs, the texts that still need the translator marked in the tree, and
// F8 / Shift+F8 to go to the next or previous of them.
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cstring>

#include "Common/String/RString.h"
#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTexts/TranslationCheck.h"
#include "src/XTreeCtrl.h"

namespace {

// Can text (of length bytes) have a warning against reference at all? Most
// texts hold none of the characters a warning is about: they are passed over
// with a few fast scans.
bool MayHaveWarning(const char* text, size_t length, const char* reference) {
    return HoldsAnyOf(text, length, "%\n\"\\") ||
           HoldsAnyOf(reference, std::strlen(reference), "%\n");
}

}  // namespace

bool TextBrowser::NeedsTranslation(const TextEntry& entry, int language) const {
    return NeedsTranslation(entry, language, ReferenceLanguage(language),
                            m_store->GetGroup(entry.groupID));
}

bool TextBrowser::NeedsTranslation(const TextEntry& entry, int language, int reference,
                                   const TextGroup* group) const {
    const char* text = TranslationOf(&entry, language);
    size_t length = std::strlen(text);
    if (length == 0)
        return true;
    if (!WithinGroupLimits(length, group))
        return true;
    // A header line that will not compile is work left too, in every language;
    // so is a translation that differs from that of a text with the same
    // reference text.
    if (!IsHeaderIdentifier(entry.id.c_str()))
        return true;
    if (FitNeedsWork(entry, language))
        return true;
    const char* referenceText = TranslationOf(&entry, reference);
    if (MayHaveWarning(text, length, referenceText) && HasTranslationWarning(text, referenceText))
        return true;
    return SameReferenceOf(reference).IsInconsistent(entry, language);
}

int TextBrowser::ReferenceLanguage(int language) const {
    int reference = SelectedLanguage(m_refNotebook);
    if (reference == language)
        reference = 0;
    return reference == language || reference >= GetLanguageCount() ? -1 : reference;
}

void TextBrowser::RefreshProgress(bool markItems) {
    FitGroupsChanged();
    int languages = GetLanguageCount();
    m_translatedCount.assign((size_t)(languages > 0 ? languages : 0), 0);
    m_textCount = 0;
    for (auto* node = m_store->m_entries.Head(); node != nullptr; node = node->next) {
        m_textCount++;
        for (int lang = 0; lang < languages; lang++) {
            if (TranslationOf(&node->data, lang)[0] != 0)
                m_translatedCount[(size_t)lang]++;
        }
    }
    // The counts now come from the store: what was watched starts afresh.
    m_watchedEntry = nullptr;
    if (markItems) {
        MarkAllItems();
    } else {
        m_markedEditLanguage = SelectedLanguage(m_editNotebook);
        m_markedRefLanguage = SelectedLanguage(m_refNotebook);
    }
    UpdateTabLabels();
}

void TextBrowser::UpdateTabLabels() {
    for (wxNotebook* notebook : {m_refNotebook, m_editNotebook}) {
        if (notebook == nullptr)
            continue;
        for (size_t page = 0; page < notebook->GetPageCount(); page++) {
            size_t translated = page < m_translatedCount.size() ? m_translatedCount[page] : 0;
            // A project without texts has nothing to count.
            wxString label = Cp1252ToWx(GetLanguageName((int)page));
            if (m_textCount != 0)
                label += wxString::Format(" %zu/%zu", translated, m_textCount);
            if (notebook->GetPageText(page) != label)
                notebook->SetPageText(page, label);
        }
    }
}

void TextBrowser::MarkItem(const wxTreeItemId& item) {
    TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
    if (ref == nullptr || ref->IsGroup())
        return;
    bool needed = NeedsTranslation(*ref->text, SelectedLanguage(m_editNotebook));
    wxColour colour = needed ? m_markColour : wxNullColour;
    if (m_tree->GetItemTextColour(item) != colour)
        m_tree->SetItemTextColour(item, colour);
}

void TextBrowser::MarkNewItem(XTreeCtrl* tree, const wxTreeItemId& item) {
    tree->SetItemTextColour(item, m_markColour);
}

void TextBrowser::MarkAllItems() {
    m_markedEditLanguage = SelectedLanguage(m_editNotebook);
    m_markedRefLanguage = SelectedLanguage(m_refNotebook);
    std::vector<wxTreeItemId> items;
    CollectTextItems(m_tree->GetRootItem(), items);
    for (const wxTreeItemId& item : items)
        MarkItem(item);
}

// Every item below from, in the order the tree shows them.
void TextBrowser::CollectTextItems(const wxTreeItemId& from,
                                   std::vector<wxTreeItemId>& items) const {
    if (!from.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(from, cookie); child.IsOk();
         child = m_tree->GetNextChild(from, cookie)) {
        items.push_back(child);
        CollectTextItems(child, items);
    }
}

bool TextBrowser::SelectNextToTranslate(bool forward) {
    std::vector<wxTreeItemId> items;
    CollectTextItems(m_tree->GetRootItem(), items);
    if (items.empty())
        return false;
    wxTreeItemId selected = m_tree->GetSelection();
    size_t count = items.size();
    // Without a selection below the root the search starts before the first
    // item (forward) or after the last (backward).
    size_t start = forward ? count - 1 : 0;
    for (size_t i = 0; i < count; i++) {
        if (items[i] == selected)
            start = i;
    }
    int language = SelectedLanguage(m_editNotebook);
    for (size_t step = 1; step <= count; step++) {
        size_t at = forward ? (start + step) % count : (start + count - step) % count;
        const wxTreeItemId& item = items[at];
        if (item == selected || !IsTextItem(item))
            continue;
        TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
        if (!NeedsTranslation(*ref->text, language))
            continue;
        // The length check of the text being left may keep the selection.
        m_tree->SelectItem(item);
        if (m_tree->GetSelection() != item)
            return false;
        m_tree->EnsureVisible(item);
        return true;
    }
    return false;
}
