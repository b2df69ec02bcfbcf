// Texts whose reference translations are the same but whose translations
// in the edited language differ: marked like the other texts needing work,
// named in the notice bar, and kept in the tree by the search row's filter of
// the texts needing work. The index of reference texts is built when first
// asked and again after the reference texts or the texts themselves changed.
#include <algorithm>

#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTreeCtrl.h"

namespace {

// The notice names at most this many of the differing texts.
constexpr size_t kNamedTwins = 4;

// Beyond this many texts whose marks may have changed, the whole tree is
// marked again instead.
constexpr size_t kTwinsMarkedOneByOne = 10000;

}  // namespace

const SameReferenceIndex& TextBrowser::SameReference(int language) const {
    return SameReferenceOf(ReferenceLanguage(language));
}

const SameReferenceIndex& TextBrowser::SameReferenceOf(int reference) const {
    if (!m_sameReferenceValid || m_sameReference.Reference() != reference) {
        m_sameReference.Build(*m_store, reference);
        m_sameReferenceValid = true;
    }
    return m_sameReference;
}

bool TextBrowser::IsInconsistent(const TextEntry& entry, int language) const {
    return SameReference(language).IsInconsistent(entry, language);
}

std::vector<const TextEntry*> TextBrowser::InconsistentWith(const TextEntry& entry,
                                                            int language) const {
    return SameReference(language).Differing(entry, language);
}

void TextBrowser::NoteTwinsChanged(const TextEntry* entry, int language) {
    if (language != SelectedLanguage(m_editNotebook))
        return;  // the marks are of the edited language only
    const std::vector<const TextEntry*>* twins = SameReference(language).Twins(*entry);
    if (twins == nullptr || m_markAllTwins)
        return;
    // Many changes at once (an undone replacement) mark the whole tree once.
    if (m_twinsToMark.size() + twins->size() > kTwinsMarkedOneByOne) {
        m_markAllTwins = true;
        m_twinsToMark.clear();
        return;
    }
    m_twinsToMark.insert(m_twinsToMark.end(), twins->begin(), twins->end());
}

void TextBrowser::MarkChangedTwins() {
    if (m_markAllTwins) {
        m_markAllTwins = false;
        MarkAllItems();
        return;
    }
    if (m_twinsToMark.empty())
        return;
    std::sort(m_twinsToMark.begin(), m_twinsToMark.end());
    std::vector<wxTreeItemId> items;
    CollectTextItems(m_tree->GetRootItem(), items);
    for (const wxTreeItemId& item : items) {
        auto* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
        if (ref != nullptr && !ref->IsGroup() &&
            std::binary_search(m_twinsToMark.begin(), m_twinsToMark.end(), ref->text))
            MarkItem(item);
    }
    m_twinsToMark.clear();
}

std::string TextBrowser::ConsistencyWarning(const TextEntry& entry, int language) const {
    std::vector<const TextEntry*> others = InconsistentWith(entry, language);
    if (others.empty())
        return "";
    std::string names;
    for (size_t i = 0; i < others.size() && i < kNamedTwins; i++)
        names += (i == 0 ? "" : ", ") + std::string(others[i]->id.c_str());
    if (others.size() > kNamedTwins)
        names += " and " + std::to_string(others.size() - kNamedTwins) + " more";
    return std::string("same ") + GetLanguageName(ReferenceLanguage(language)) + " as " + names +
           ", translated differently";
}

// ---------------------------------------------------------------------------
// The texts needing work

bool TextBrowser::IsWorkFilterOn() const {
    return m_tree != nullptr && m_tree->IsOwnerFilterOn();
}
