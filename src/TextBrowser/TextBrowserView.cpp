// The translator's view of the browser: a length counter below each notebook,
// warnings about the edited translation in the notice bar, the keys of the
// view's commands, and the window title. The browser's handlers call
// RefreshTranslatorView whenever what is shown may have changed.
#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "src/Encoding.h"
#include "src/ReadableColour.h"
#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTexts/TranslationCheck.h"
#include "src/XTreeCtrl.h"

namespace {

// "17 characters", "17 characters / max 24", "1 character / min 2, max 24".
wxString CounterText(size_t length, const TextGroup* group) {
    wxString text = wxString::Format(length == 1 ? "%zu character" : "%zu characters", length);
    if (group == nullptr || (group->min == 0 && group->max == 0))
        return text;
    wxString limits;
    if (group->min != 0)
        limits = wxString::Format("min %u", (unsigned)group->min);
    if (group->max != 0)
        limits += wxString::Format("%smax %u", limits.empty() ? "" : ", ", (unsigned)group->max);
    return text + " / " + limits;
}

// Keeps counter right below control, on whichever page the control is.
void PlaceBelow(wxWindow* counter, wxTextCtrl* control) {
    wxWindow* page = control->GetParent();
    if (counter->GetParent() != page) {
        if (counter->GetContainingSizer() != nullptr)
            counter->GetContainingSizer()->Detach(counter);
        counter->Reparent(page);
    }
    wxSizer* sizer = page->GetSizer();
    if (sizer == nullptr)
        return;
    int controlAt = -1, counterAt = -1;
    for (size_t i = 0; i < sizer->GetItemCount(); i++) {
        wxWindow* window = sizer->GetItem(i)->GetWindow();
        if (window == control)
            controlAt = (int)i;
        if (window == counter)
            counterAt = (int)i;
    }
    if (counterAt == controlAt + 1 && counterAt > 0)
        return;
    if (counterAt >= 0)
        sizer->Detach(counter);
    // Clear of the tab strip, whose selection mark reaches into the page.
    sizer->Add(counter, 0, wxEXPAND | wxALL, 4);
    page->Layout();
}

}  // namespace

void TextBrowser::BuildTranslatorView() {
    m_counterColour = GetForegroundColour();
    m_warnColour = ReadableRedOnWindow();
    m_markColour = ReadableRed();
    // The edited text's counter shares its row with the fit counters.
    m_fitBar = new FitBar(m_editText->GetParent(), m_counterColour, m_warnColour);
    for (wxStaticText** counter : {&m_refCounter, &m_editCounter}) {
        wxWindow* parent = counter == &m_refCounter ? m_refText->GetParent() : m_fitBar;
        *counter = new wxStaticText(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE, "counter");
    }
    m_fitBar->SetCounter(m_editCounter);
    OpenFitBoxes();
    PlaceCounters();

    // Keys rather than tools: the toolbar keeps the tools it always had. The
    // tooltips of the tools name the keys that do the same.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_F8, ID_TB_NEXT_TO_TRANSLATE},
        {wxACCEL_SHIFT, WXK_F8, ID_TB_PREVIOUS_TO_TRANSLATE},
        {wxACCEL_CTRL, WXK_RETURN, ID_TB_SAVE_AND_NEXT},
        {wxACCEL_CTRL, WXK_NUMPAD_ENTER, ID_TB_SAVE_AND_NEXT},
        {wxACCEL_CTRL, 'Z', ID_TB_UNDO_EDIT},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_TB_REDO_EDIT},
        {wxACCEL_CTRL, 'Y', ID_TB_REDO_EDIT},
        {wxACCEL_CTRL, 'S', ID_TB_SAVE},
        {wxACCEL_NORMAL, WXK_F5, ID_TB_RELOAD},
        // '+' is a shifted key on most layouts.
        {wxACCEL_CTRL, '+', ID_TB_ZOOM_IN},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '+', ID_TB_ZOOM_IN},
        {wxACCEL_CTRL, '=', ID_TB_ZOOM_IN},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '=', ID_TB_ZOOM_IN},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, ID_TB_ZOOM_IN},
        {wxACCEL_CTRL, '-', ID_TB_ZOOM_OUT},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_TB_ZOOM_OUT},
        {wxACCEL_CTRL, '0', ID_TB_ZOOM_RESET},
        {wxACCEL_CTRL, WXK_NUMPAD0, ID_TB_ZOOM_RESET},
        {wxACCEL_CTRL, '1', ID_TB_SUGGESTION_1},
        {wxACCEL_CTRL, '2', ID_TB_SUGGESTION_1 + 1},
        {wxACCEL_CTRL, '3', ID_TB_SUGGESTION_3},
        {wxACCEL_CTRL, 'H', ID_TB_FIND_REPLACE},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'R', ID_TB_COPY_REFERENCE},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    Bind(wxEVT_MENU, &TextBrowser::OnTranslatorCommand, this, ID_TB_NEXT_TO_TRANSLATE,
         ID_TB_ZOOM_RESET);
    BindKeyboardFlow();
    Bind(wxEVT_IDLE, &TextBrowser::OnTranslatorIdle, this);
    BuildSuggestions();
    BuildSpelling();
    BuildHelpers();
}

void TextBrowser::OnTranslatorCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_TB_NEXT_TO_TRANSLATE:
        case ID_TB_PREVIOUS_TO_TRANSLATE:
        case ID_TB_SAVE_AND_NEXT:
            // The translation is in the store already: Ctrl+Enter closes the
            // run of typing and goes on like F8. Either way the next keys
            // typed go into the text gone to.
            m_runKind = 0;
            if (!SelectNextToTranslate(event.GetId() != ID_TB_PREVIOUS_TO_TRANSLATE))
                wxBell();
            else
                FocusEditorAtEnd();
            break;
        case ID_TB_ZOOM_IN:
            SetZoom(m_zoom + 1);
            break;
        case ID_TB_ZOOM_OUT:
            SetZoom(m_zoom - 1);
            break;
        case ID_TB_ZOOM_RESET:
            SetZoom(0);
            break;
        case ID_TB_UNDO_EDIT:
        case ID_TB_REDO_EDIT:
            // Only the translation being edited is undone, never behind the
            // back of a user typing in the search field or a label.
            if (FindFocus() == m_editText &&
                !(event.GetId() == ID_TB_UNDO_EDIT ? UndoEdit() : RedoEdit()))
                wxBell();
            break;
    }
}

void TextBrowser::PlaceCounters() {
    if (m_refCounter == nullptr)
        return;  // still being built
    PlaceBelow(m_refCounter, m_refText);
    PlaceBelow(m_fitBar, m_editText);
    PlaceSuggestions();
}

void TextBrowser::RefreshTranslatorView() {
    if (m_editCounter == nullptr)
        return;
    PlaceCounters();
    WatchEdit();
    if (SelectedLanguage(m_editNotebook) != m_markedEditLanguage ||
        SelectedLanguage(m_refNotebook) != m_markedRefLanguage)
        MarkAllItems();
    else if (IsTextItem(m_tree->GetSelection()))
        MarkItem(m_tree->GetSelection());
    UpdateCounter(m_editCounter, m_editText);
    UpdateCounter(m_refCounter, m_refText);
    UpdateTabLabels();
    UpdateRangeNotice();
    UpdateProblemNotice();
    UpdateSuggestions();
    UpdateSpelling();
}

// The refused move's reason goes once the text is within its limits again.
void TextBrowser::UpdateRangeNotice() {
    if (m_rangeNotice.empty())
        return;
    if (m_noticeText == m_rangeNotice && !EditCounterWarns())
        HideNotice();
    if (m_noticeText != m_rangeNotice)
        m_rangeNotice.clear();
}

void TextBrowser::OnSearchResult(bool found) {
    static const wxString kNotFound = "not found";
    if (!found)
        ShowNotice(kNotFound);
    else if (m_noticeText == kNotFound)
        HideNotice();
}

void TextBrowser::GroupLimitsChanged() {
    MarkAllItems();
    if (m_editCounter == nullptr)
        return;
    TextItemRef* ref = GetSelectedRef();
    if (ref != nullptr && !ref->IsGroup()) {
        TextGroup* group = GetGroup(ref->text->groupID);
        m_editMaxLength = group != nullptr ? group->max : 0;
    }
    RefreshTranslatorView();
}

void TextBrowser::UpdateCounter(wxStaticText* counter, wxTextCtrl* control) {
    if (counter == m_editCounter)
        UpdateFit();
    TextItemRef* ref = GetSelectedRef();
    wxString text;
    bool inRange = true;
    if (ref != nullptr && !ref->IsGroup()) {
        // What the length check counts: the characters of the control.
        size_t length = control->GetValue().length();
        const TextGroup* group = GetGroup(ref->text->groupID);
        text = CounterText(length, group);
        inRange = WithinGroupLimits(length, group);
    }
    wxColour colour = inRange ? m_counterColour : m_warnColour;
    if (counter->GetLabel() == text && counter->GetForegroundColour() == colour)
        return;
    counter->SetForegroundColour(colour);
    counter->SetLabel(text);
}

wxString TextBrowser::GetEditCounter() const {
    return m_editCounter != nullptr ? m_editCounter->GetLabel() : wxString();
}

bool TextBrowser::EditCounterWarns() const {
    return m_editCounter != nullptr && m_editCounter->GetForegroundColour() == m_warnColour;
}

wxString TextBrowser::GetRefCounter() const {
    return m_refCounter != nullptr ? m_refCounter->GetLabel() : wxString();
}

void TextBrowser::UpdateProblemNotice() {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    int reference = ReferenceLanguage(language);
    std::vector<std::string> warnings;
    if (ref != nullptr && !ref->IsGroup()) {
        const char* referenceText = TranslationOf(ref->text, reference);
        warnings = TranslationWarnings(TranslationOf(ref->text, language), referenceText,
                                       reference >= 0 ? GetLanguageName(reference) : "");
        std::string idProblem = HeaderIdentifierProblem(ref->text->id.c_str());
        if (!idProblem.empty())
            warnings.insert(warnings.begin(), idProblem);
        AddFitWarnings(*ref->text, language, warnings);
        std::string inconsistent = ConsistencyWarning(*ref->text, language);
        if (!inconsistent.empty())
            warnings.push_back(inconsistent);
    }
    if (warnings.empty()) {
        // Only a warning of this view is taken away; other notices stay.
        if (!m_problemNotice.empty() && m_noticeText == m_problemNotice)
            HideNotice();
        m_problemNotice.clear();
        return;
    }
    std::string joined;
    for (const std::string& warning : warnings)
        joined += (joined.empty() ? "" : "; ") + warning;
    wxString notice = "Warning: " + Cp1252ToWx(joined.c_str());
    if (notice != m_noticeText)
        ShowNotice(notice);
    m_problemNotice = notice;
}

wxString TextBrowser::ViewTitle() const {
    // The text folder is named after the project file, beside it.
    wxString folder(m_store->GetFolder(), *wxConvFileName);
    while (!folder.empty() && wxFileName::IsPathSeparator(folder.Last()))
        folder.RemoveLast();
    wxString project = folder.AfterLast(wxFileName::GetPathSeparator());
    if (project.empty())
        return "Scrivane";
    return "Scrivane - " + project + ".ini" + (m_modified ? " *" : "");
}

// The unsaved-changes flag is set in many places, and group limits change in
// the group properties window: the title, the counters and the selected
// text's mark follow at the next idle time, before the user sees anything.
void TextBrowser::OnTranslatorIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_editCounter != nullptr) {
        UpdateCounter(m_editCounter, m_editText);
        UpdateCounter(m_refCounter, m_refText);
        if (IsTextItem(m_tree->GetSelection()))
            MarkItem(m_tree->GetSelection());
        MarkChangedTwins();
    }
    // What the last save did stops being true at the next change.
    if (m_modified && m_statusFromSave) {
        m_statusFromSave = false;
        ShowStatus(wxEmptyString);
    }
    if (m_titleSet && m_titleModified == m_modified)
        return;
    m_titleModified = m_modified;
    m_titleSet = true;
    SetTitle(ViewTitle());
}
