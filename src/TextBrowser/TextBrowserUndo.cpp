// Undo and redo of translations: every value a translation takes while it is
// edited is remembered, per text and language, for as long as the browser is
// open, so that switching texts and languages loses nothing. Typing is undone
// in runs, as in text editors: a word, or what was typed up to a pause; a
// paste, a cut or a replacement is a step of its own.
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include <algorithm>

#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTreeCtrl.h"

namespace {

// A pause longer than this ends a run of typing.
constexpr long long kRunPauseMs = 1000;

enum RunKind { kNoRun = 0, kTyped = 1, kDeleted = 2 };

// How before became after: one character typed (and which), one deleted,
// or anything else (kNoRun).
int KindOfChange(const std::string& before, const std::string& after, char* typed) {
    size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        prefix++;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        suffix++;
    size_t inserted = after.size() - prefix - suffix;
    size_t removed = before.size() - prefix - suffix;
    if (inserted == 1 && removed == 0) {
        *typed = after[prefix];
        return kTyped;
    }
    return inserted == 0 && removed == 1 ? kDeleted : kNoRun;
}

bool IsWordBreak(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

}  // namespace

void TextBrowser::StoreTranslation(TextEntry* entry, int language, const std::string& value) {
    const RString* record = TranslationRecord(entry, language);
    // Only a language the text has can take the value.
    if (record == nullptr || value == record->c_str())
        return;
    bool wasEmpty = record->c_str()[0] == 0;
    SetTranslation(entry, language, value.c_str());
    m_modified = true;
    TranslationsChanged(language);
    NoteTwinsChanged(entry, language);
    if (wasEmpty != value.empty() && (size_t)language < m_translatedCount.size())
        m_translatedCount[(size_t)language] += value.empty() ? (size_t)-1 : 1;
}

// Compares the selected translation with its last value and records the
// change in its history.
void TextBrowser::WatchEdit() {
    TextItemRef* ref = GetSelectedRef();
    const TextEntry* entry = ref != nullptr && !ref->IsGroup() ? ref->text : nullptr;
    int language = SelectedLanguage(m_editNotebook);
    std::string value = TranslationOf(entry, language);
    bool same = entry != nullptr && entry == m_watchedEntry && language == m_watchedLanguage;
    if (same && value != m_watchedValue)
        RecordEdit(entry, language, value);
    if (!same)
        m_runKind = kNoRun;  // a run never spans two texts
    m_watchedEntry = entry;
    m_watchedLanguage = language;
    m_watchedValue = value;
}

void TextBrowser::RecordEdit(const TextEntry* entry, int language, const std::string& value) {
    EditHistory& history = m_editHistory[{entry, language}];
    history.redo.clear();
    char typed = 0;
    int kind = KindOfChange(m_watchedValue, value, &typed);
    long long now = wxGetUTCTimeMillis().GetValue();
    // A space after a word begins a new step, which the next word joins:
    // one Ctrl+Z takes back " Game" from "Start Game".
    bool newWord = kind == kTyped && IsWordBreak(typed) && !IsWordBreak(m_runLastTyped);
    bool continues = kind != kNoRun && kind == m_runKind && !newWord &&
                     now - m_runTime <= kRunPauseMs && !history.undo.empty();
    if (!continues)
        history.undo.push_back(m_watchedValue);
    m_runKind = kind;
    m_runLastTyped = kind == kTyped ? typed : 0;
    m_runTime = now;
}

void TextBrowser::ForgetEditHistory(const TextEntry* entry) {
    m_watchedEntry = nullptr;
    m_runKind = kNoRun;
    // A replacement names the texts it changed, and the index of reference
    // texts points at them: both go with any text.
    m_replaceUndo.clear();
    m_replaceRedo.clear();
    m_sameReferenceValid = false;
    m_sameReference.Clear();
    m_twinsToMark.clear();
    m_markAllTwins = false;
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
    // Out of its limits, the text goes back to where it was last within them.
    // A replacement made last is taken back whole, whichever text is shown.
    return UndoReplacement() || RestoreLastInRange() || StepEditHistory(true);
}

bool TextBrowser::RedoEdit() {
    return RedoReplacement() || StepEditHistory(false);
}

bool TextBrowser::RestoreLastInRange() {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    if (ref == nullptr || ref->IsGroup() || TranslationRecord(ref->text, language) == nullptr)
        return false;
    WatchEdit();  // nothing typed may be left unrecorded
    const TextGroup* group = GetGroup(ref->group);
    std::string stored = TranslationOf(ref->text, language);
    if (WithinGroupLimits(stored.size(), group))
        return false;
    EditHistory& history = m_editHistory[{ref->text, language}];
    size_t at = history.undo.size();
    while (at > 0 && !WithinGroupLimits(history.undo[at - 1].size(), group))
        at--;
    if (at == 0)
        return false;
    // The values stepped over can be redone, the latest first.
    history.redo.push_back(stored);
    for (size_t i = history.undo.size(); i > at; i--)
        history.redo.push_back(history.undo[i - 1]);
    std::string value = history.undo[at - 1];
    history.undo.resize(at - 1);
    StoreTranslation(ref->text, language, value);
    m_watchedValue = value;
    m_runKind = kNoRun;
    ShowText(m_editText, language);
    RefreshTranslatorView();
    return true;
}

bool TextBrowser::StepEditHistory(bool back) {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    if (ref == nullptr || ref->IsGroup() || TranslationRecord(ref->text, language) == nullptr)
        return false;
    WatchEdit();  // nothing typed may be left unrecorded
    std::string stored = TranslationOf(ref->text, language);
    EditHistory& history = m_editHistory[{ref->text, language}];
    std::vector<std::string>& from = back ? history.undo : history.redo;
    std::vector<std::string>& to = back ? history.redo : history.undo;
    if (from.empty())
        return false;
    to.push_back(stored);
    std::string value = from.back();
    from.pop_back();

    StoreTranslation(ref->text, language, value);
    // Watched before it is shown, so showing it is not a change of its own.
    m_watchedValue = value;
    m_runKind = kNoRun;  // what is typed next is a step of its own
    ShowText(m_editText, language);
    RefreshTranslatorView();
    return true;
}
