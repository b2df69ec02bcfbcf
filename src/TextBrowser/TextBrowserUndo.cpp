// Undo and redo of translations: every value a translation takes while it is
// edited is remembered, per text and language, for as long as the browser is
// open, so that switching texts and languages loses nothing.
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

// Compares the selected translation with its last value and records the
// change; the translated count of its language follows.
void TextBrowser::WatchEdit() {
    TextItemRef* ref = GetSelectedRef();
    const TextEntry* entry = ref != nullptr && !ref->IsGroup() ? ref->text : nullptr;
    int language = SelectedLanguage(m_editNotebook);
    std::string value = TranslationOf(entry, language);
    if (entry != nullptr && entry == m_watchedEntry && language == m_watchedLanguage &&
        value != m_watchedValue) {
        EditHistory& history = m_editHistory[{entry, language}];
        history.undo.push_back(m_watchedValue);
        history.redo.clear();
        if (m_watchedValue.empty() != value.empty() && (size_t)language < m_translatedCount.size())
            m_translatedCount[(size_t)language] += value.empty() ? (size_t)-1 : 1;
    }
    m_watchedEntry = entry;
    m_watchedLanguage = language;
    m_watchedValue = value;
}

void TextBrowser::ForgetEditHistory(const TextEntry* entry) {
    m_watchedEntry = nullptr;
    if (entry == nullptr) {
        m_editHistory.clear();
        return;
    }
    for (auto it = m_editHistory.begin(); it != m_editHistory.end();) {
        if (it->first.first == entry)
            it = m_editHistory.erase(it);
        else
            ++it;
    }
}

bool TextBrowser::UndoEdit() {
    return StepEditHistory(true);
}

bool TextBrowser::RedoEdit() {
    return StepEditHistory(false);
}

bool TextBrowser::StepEditHistory(bool back) {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    if (ref == nullptr || ref->IsGroup() || TranslationRecord(ref->text, language) == nullptr)
        return false;
    WatchEdit();  // nothing typed may be left unrecorded
    std::string stored = TranslationOf(ref->text, language);
    std::string shown;
    // An emptied control left the store as it was: the first undo shows the
    // stored text again.
    if (back && (!WxToCp1252(m_editText->GetValue(), shown) || shown != stored)) {
        ShowText(m_editText, language);
        RefreshTranslatorView();
        return true;
    }
    EditHistory& history = m_editHistory[{ref->text, language}];
    std::vector<std::string>& from = back ? history.undo : history.redo;
    std::vector<std::string>& to = back ? history.redo : history.undo;
    if (from.empty())
        return false;
    to.push_back(stored);
    std::string value = from.back();
    from.pop_back();

    SetTranslation(ref->text, language, value.c_str());
    m_modified = true;
    if (value.empty() != stored.empty() && (size_t)language < m_translatedCount.size())
        m_translatedCount[(size_t)language] += value.empty() ? (size_t)-1 : 1;
    // Watched before it is shown, so showing it is not a change of its own.
    m_watchedValue = value;
    ShowText(m_editText, language);
    RefreshTranslatorView();
    return true;
}
