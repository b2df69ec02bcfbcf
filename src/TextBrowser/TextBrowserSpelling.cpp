// Spell checking of the lower editor: the misspelled words of the edited
// translation are underlined as it changes, and a right click on one offers
// the dictionary's suggestions and "Add to the project's word list". The
// dictionary is the system's Hunspell dictionary for the language's code,
// loaded on a thread of its own when the language is first edited (the
// words are underlined once it is there); a language without one has
// nothing underlined, and the status line says so once.
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <set>

#include "src/Encoding.h"
#include "src/Exchange/ExchangeText.h"
#include "src/ReadableColour.h"
#include "src/Spelling/SpellChecker.h"
#include "src/Spelling/WordList.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LanguageList.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLoadPollMs = 50;

}  // namespace

// The dictionaries loaded so far and the project's word list.
class BrowserSpelling {
public:
    explicit BrowserSpelling(std::string textFolder) : m_folder(std::move(textFolder)) {
        m_listStamp = ListStamp();
        m_listProblem = ReadWordList(m_folder, &m_words);
    }

    // Reads the word list again when it changed on disk (an update brought
    // the team's words), and tells every dictionary; false when it had not.
    bool FollowList() {
        std::string stamp = ListStamp();
        if (stamp == m_listStamp)
            return false;
        m_listStamp = stamp;
        std::vector<std::string> words;
        m_listProblem = ReadWordList(m_folder, &words);
        for (auto& checker : m_checkers) {
            if (!checker.second)
                continue;
            for (const std::string& word : m_words)
                checker.second->Forget(word);
            for (const std::string& word : words)
                checker.second->Accept(word);
        }
        m_words = std::move(words);
        m_generation++;
        return true;
    }

    // The checker of language, or null while its dictionary is being loaded
    // (on a thread of its own: a large one takes a moment) or when the
    // system has none; *notice is what to say about that, the first time.
    SpellChecker* For(int language, std::string* notice) {
        TakeLoaded();
        auto found = m_checkers.find(language);
        if (found != m_checkers.end())
            return found->second.get();
        if (m_loading.count(language) != 0)
            return nullptr;
        std::string code = SpellingCode(language);
        std::string dictionary = SpellChecker::DictionaryFor(code);
        if (dictionary.empty()) {
            *notice = "No spelling dictionary for " + std::string(GetLanguageName(language)) +
                      " (\"" + code + "\") in " + kDictionaryFolder + ": its words are not checked";
            m_checkers[language] = nullptr;
            return nullptr;
        }
        m_loading[language] = std::async(std::launch::async, [dictionary]() {
            return std::make_unique<SpellChecker>(dictionary);
        });
        // A list that cannot be read is said once, with the first dictionary.
        if (!m_listProblem.empty() && !m_listProblemTold) {
            *notice = m_listProblem;
            m_listProblemTold = true;
        }
        return nullptr;
    }

    bool Loading() const { return !m_loading.empty(); }

    // Takes the dictionaries that have been loaded; true when there was one.
    bool TakeLoaded() {
        bool taken = false;
        for (auto it = m_loading.begin(); it != m_loading.end();) {
            if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            std::unique_ptr<SpellChecker> checker = it->second.get();
            for (const std::string& word : m_words)
                checker->Accept(word);
            m_checkers[it->first] = std::move(checker);
            it = m_loading.erase(it);
            taken = true;
        }
        if (taken)
            m_generation++;
        return taken;
    }

    std::string Add(const std::string& word) {
        if (!m_listProblem.empty())
            return m_listProblem;
        std::string problem = AddToWordList(m_folder, word);
        if (!problem.empty())
            return problem;
        m_words.push_back(word);
        m_listStamp = ListStamp();  // the change is this one
        for (auto& checker : m_checkers) {
            if (checker.second)
                checker.second->Accept(word);
        }
        m_generation++;
        return "";
    }

    std::string ListPath() const { return WordListPath(m_folder); }
    // Grows with every word added: what was checked before is checked again.
    int Generation() const { return m_generation; }

    std::vector<Misspelling> shown;  // underlined in the editor now
    std::string shownText;           // what they were found in
    int shownLanguage = -1;
    int shownGeneration = -1;

private:
    // What tells one version of the list from another: its size and time.
    std::string ListStamp() const {
        std::error_code error;
        fs::path path(WordListPath(m_folder));
        auto size = fs::file_size(path, error);
        if (error)
            return "";
        auto time = fs::last_write_time(path, error);
        return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
    }

    std::string m_listStamp;
    std::string m_folder;
    std::vector<std::string> m_words;
    std::string m_listProblem;
    bool m_listProblemTold = false;
    std::map<int, std::unique_ptr<SpellChecker>> m_checkers;
    std::map<int, std::future<std::unique_ptr<SpellChecker>>> m_loading;
    int m_generation = 0;

public:
    // Looks for loaded dictionaries while any is being loaded.
    std::unique_ptr<wxTimer> loadTimer;
};

void TextBrowser::BuildSpelling() {
    m_spelling = std::make_shared<BrowserSpelling>(m_store->GetFolder());
    m_spelling->loadTimer = std::make_unique<wxTimer>(this);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            if (m_spelling->TakeLoaded())
                UpdateSpelling();
            if (!m_spelling->Loading())
                m_spelling->loadTimer->Stop();
        },
        m_spelling->loadTimer->GetId());
    m_editText->Bind(wxEVT_CONTEXT_MENU, &TextBrowser::OnEditContextMenu, this);
}

void TextBrowser::UpdateSpelling() {
    if (!m_spelling)
        return;
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    std::string text;
    if (ref != nullptr && !ref->IsGroup())
        text = TranslationOf(ref->text, language);
    BrowserSpelling& spelling = *m_spelling;
    spelling.FollowList();
    if (text == spelling.shownText && language == spelling.shownLanguage &&
        spelling.Generation() == spelling.shownGeneration)
        return;
    std::vector<Misspelling> wrong;
    if (!text.empty() && language >= 0) {
        std::string notice;
        SpellChecker* checker = spelling.For(language, &notice);
        if (!notice.empty())
            ShowStatus(Cp1252ToWx(notice.c_str()));
        if (checker != nullptr)
            wrong = checker->Check(text);
        if (spelling.Loading() && !spelling.loadTimer->IsRunning())
            spelling.loadTimer->Start(kLoadPollMs);
    }
    // The control holds what the store holds, one character per byte.
    long end = m_editText->GetLastPosition();
    wxTextAttr plain;
    plain.SetFontUnderlined(wxTEXT_ATTR_UNDERLINE_NONE);
    if (!spelling.shown.empty() && end > 0)
        m_editText->SetStyle(0, end, plain);
    wxTextAttr underlined;
    underlined.SetFontUnderlined(wxTEXT_ATTR_UNDERLINE_SPECIAL, ReadableRedOnWindow());
    for (const Misspelling& word : wrong) {
        long from = (long)word.start;
        long to = std::min((long)(word.start + word.length), end);
        if (from < to)
            m_editText->SetStyle(from, to, underlined);
    }
    spelling.shown = std::move(wrong);
    spelling.shownText = text;
    spelling.shownLanguage = language;
    spelling.shownGeneration = spelling.Generation();
}

std::vector<std::string> TextBrowser::MisspelledWords() const {
    std::vector<std::string> words;
    if (m_spelling) {
        for (const Misspelling& word : m_spelling->shown)
            words.push_back(word.word);
    }
    return words;
}

bool TextBrowser::AddToWordList(const std::string& word) {
    std::string problem = m_spelling ? m_spelling->Add(word) : "";
    if (!problem.empty()) {
        ShowStatus(Cp1252ToWx(problem.c_str()));
        return false;
    }
    ShowStatus("\"" + Cp1252ToWx(word.c_str()) + "\" added to " +
               wxString(m_spelling->ListPath().c_str(), *wxConvFileName));
    UpdateSpelling();
    return true;
}

// On a misspelled word, the spelling menu takes the place of the control's
// own; anywhere else the control's own menu comes.
void TextBrowser::OnEditContextMenu(wxContextMenuEvent& event) {
    long at = m_editText->GetInsertionPoint();
    wxPoint where = event.GetPosition();
    if (where != wxDefaultPosition) {
        long hit = 0;
        if (m_editText->HitTest(m_editText->ScreenToClient(where), &hit) != wxTE_HT_UNKNOWN)
            at = hit;
    }
    const Misspelling* clicked = nullptr;
    if (m_spelling) {
        for (const Misspelling& word : m_spelling->shown) {
            if ((long)word.start <= at && at <= (long)(word.start + word.length))
                clicked = &word;
        }
    }
    int language = SelectedLanguage(m_editNotebook);
    std::string notice;
    SpellChecker* checker = clicked != nullptr ? m_spelling->For(language, &notice) : nullptr;
    if (checker == nullptr) {
        event.Skip();
        return;
    }
    Misspelling word = *clicked;
    std::vector<std::string> suggestions = checker->Suggest(word.word);
    wxMenu menu;
    for (size_t i = 0; i < suggestions.size(); i++)
        menu.Append(ID_TB_SPELLING_FIRST + (int)i, Cp1252ToWx(suggestions[i].c_str()));
    if (suggestions.empty())
        menu.Append(wxID_ANY, "(no suggestions)")->Enable(false);
    menu.AppendSeparator();
    menu.Append(ID_TB_ADD_TO_WORD_LIST, "Add to the project's word list");
    wxPoint menuAt = where == wxDefaultPosition ? where : m_editText->ScreenToClient(where);
    int chosen = m_editText->GetPopupMenuSelectionFromUser(menu, menuAt);
    if (chosen == ID_TB_ADD_TO_WORD_LIST) {
        AddToWordList(word.word);
    } else if (chosen >= ID_TB_SPELLING_FIRST &&
               chosen < ID_TB_SPELLING_FIRST + (int)suggestions.size()) {
        const std::string& replacement = suggestions[(size_t)(chosen - ID_TB_SPELLING_FIRST)];
        std::string value = m_spelling->shownText;
        value.replace(word.start, word.length, replacement);
        ReplaceTranslationAsOneStep(value);
        // Typing goes on after the word put right (a right click leaves the
        // focus where it was).
        m_editText->SetFocus();
        m_editText->SetInsertionPoint((long)(word.start + replacement.size()));
    }
}
