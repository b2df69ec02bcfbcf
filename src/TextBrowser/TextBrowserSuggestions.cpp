// Suggestions from the project in the browser: the panel under the lower
// editor follows the selected text, and Ctrl+1, Ctrl+2 and Ctrl+3 (or a
// double click on a row) copy a suggestion's translation into the editor as
// one step of its undo history. The memory is one language's texts, the one
// the edited translation is compared with, copied out of the store and
// indexed on a thread of its own whenever that language or the set of texts
// changes; until it is ready, the panel says so.
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/SuggestionPanel.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

void TextBrowser::BuildSuggestions() {
    m_suggestions = new SuggestionPanel(m_editText->GetParent());
    m_suggestions->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
        if (event.GetSelection() >= 0 && !ApplySuggestion((size_t)event.GetSelection()))
            wxBell();
    });
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            if (!ApplySuggestion((size_t)(event.GetId() - ID_TB_SUGGESTION_1)))
                wxBell();
        },
        ID_TB_SUGGESTION_1, ID_TB_SUGGESTION_3);
    PlaceSuggestions();
    // The memory is built at open, once the tree is filled and the pages
    // the layout remembers are shown (the store is only sure to be there
    // while the browser is on the screen).
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            UpdateSuggestions();
    });
}

// Right below the lower counter, on whichever page the editor is.
void TextBrowser::PlaceSuggestions() {
    if (m_suggestions == nullptr)
        return;
    wxWindow* page = m_editText->GetParent();
    wxSizer* sizer = page->GetSizer();
    if (sizer == nullptr)
        return;
    if (m_suggestions->GetParent() != page) {
        if (m_suggestions->GetContainingSizer() != nullptr)
            m_suggestions->GetContainingSizer()->Detach(m_suggestions);
        m_suggestions->Reparent(page);
    }
    // The counter sits in the fit bar, which sits below the editor.
    wxSizerItem* counter =
        sizer->GetItem(m_fitBar != nullptr ? (wxWindow*)m_fitBar : m_editCounter);
    wxSizerItem* panel = sizer->GetItem(m_suggestions);
    size_t last = sizer->GetItemCount() - 1;
    if (panel != nullptr && sizer->GetItem(last) == panel && counter != nullptr)
        return;
    if (panel != nullptr)
        sizer->Detach(m_suggestions);
    sizer->Add(m_suggestions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    page->Layout();
}

void TextBrowser::UpdateSuggestions() {
    if (m_suggestions == nullptr)
        return;
    int language = SelectedLanguage(m_editNotebook);
    int reference = ReferenceLanguage(language);
    if (reference != m_memoryLanguage || m_memoryStale) {
        PackedTexts ids, texts;
        CopyLanguage(*m_store, reference, &ids, &texts);
        m_memoryLanguage = reference;
        m_memoryStale = false;
        m_suggestedMemory = nullptr;
        m_suggestions->BuildMemory(std::move(ids), std::move(texts), [this]() {
            m_suggestedMemory = nullptr;
            if (IsShown())
                UpdateSuggestions();
        });
    }
    TextItemRef* ref = GetSelectedRef();
    if (ref == nullptr || ref->IsGroup() || reference < 0) {
        m_suggestedEntry = nullptr;
        m_suggestions->ShowMessage(wxEmptyString);
        return;
    }
    std::shared_ptr<const ProjectMemory> memory = m_suggestions->Memory();
    std::string referenceText = TranslationOf(ref->text, reference);
    if (memory != nullptr && memory.get() == m_suggestedMemory && ref->text == m_suggestedEntry &&
        language == m_suggestedLanguage && referenceText == m_suggestedReference)
        return;
    m_suggestedEntry = ref->text;
    m_suggestedLanguage = language;
    m_suggestedReference = referenceText;
    m_suggestedMemory = memory.get();
    if (memory == nullptr) {
        m_suggestions->ShowMessage("Suggestions from the project are being gathered\u2026");
        return;
    }
    auto translationOf = [this, language](const std::string& id) {
        return std::string(TranslationOf(FindTextById(id.c_str()), language));
    };
    m_suggestions->ShowSuggestions(
        Suggest(*memory, ref->text->id.c_str(), referenceText, translationOf));
}

bool TextBrowser::ApplySuggestion(size_t number) {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    if (m_suggestions == nullptr || ref == nullptr || ref->IsGroup() ||
        TranslationRecord(ref->text, language) == nullptr || !m_editText->IsEnabled())
        return false;
    UpdateSuggestions();
    if (number >= m_suggestions->Suggestions().size())
        return false;
    ReplaceTranslationAsOneStep(m_suggestions->Suggestions()[number].translation);
    FocusEditorAtEnd();
    return true;
}

void TextBrowser::ReplaceTranslationAsOneStep(const std::string& value) {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    if (ref == nullptr || ref->IsGroup() || TranslationRecord(ref->text, language) == nullptr)
        return;
    WatchEdit();  // what was typed before is a step of its own
    std::string stored = TranslationOf(ref->text, language);
    if (value == stored)
        return;
    EditHistory& history = m_editHistory[{ref->text, language}];
    history.undo.push_back(stored);
    history.redo.clear();
    StoreTranslation(ref->text, language, value);
    // Watched before it is shown, so showing it is not a change of its own.
    m_watchedValue = value;
    m_runKind = 0;
    ShowText(m_editText, language);
    if (SelectedLanguage(m_refNotebook) == language)
        MirrorEditText();
    RefreshTranslatorView();
}
