// What the user types into the lower control: the store follows it keystroke
// by keystroke, within what the store can hold (Windows-1252 characters, the
// group's maximum length), and a text out of its group's range cannot be left.
#include <wx/infobar.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>

#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTreeCtrl.h"

void TextBrowser::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    wxString value = m_editText->GetValue();
    if (!m_showingText && !AcceptTypedValue(value))
        return;
    m_lastEditValue = value;

    int language = SelectedLanguage(m_editNotebook);
    TextItemRef* ref = GetSelectedRef();
    std::string bytes;
    // An emptied control is stored too: the screen and the saved file never
    // disagree, and the text is untranslated again. Showing a text fills the
    // control without this event, so only the user's edits arrive here.
    if (ref != nullptr && !ref->IsGroup() && WxToCp1252(value, bytes))
        StoreTranslation(ref->text, language, bytes);

    if (SelectedLanguage(m_refNotebook) == language)
        MirrorEditText();
    WithNoticesAtPause([this]() { RefreshTranslatorView(); });
}

// Keys are checked before they reach the control: a character Windows-1252
// cannot hold, or one more character than the group's maximum, is not typed.
void TextBrowser::OnEditChar(wxKeyEvent& event) {
    wxChar key = event.GetUnicodeKey();
    bool inserts = key == WXK_RETURN || (key != WXK_NONE && key >= 32 && key != WXK_DELETE);
    if (!inserts || event.HasModifiers()) {
        event.Skip();
        return;
    }
    uint32_t codePoint = key == WXK_RETURN ? '\n' : (uint32_t)key;
    if (UnicodeToCp1252(codePoint) <= 0) {
        RefuseCharacter(codePoint);
        return;
    }
    long from = 0, to = 0;
    m_editText->GetSelection(&from, &to);
    unsigned long length = (unsigned long)m_editText->GetValue().length();
    unsigned long replaced = (unsigned long)(to - from);
    if (m_editMaxLength != 0 && length - replaced + 1 > m_editMaxLength) {
        wxBell();
        return;
    }
    event.Skip();
}

bool TextBrowser::AcceptTypedValue(const wxString& value) {
    long bad = FindNonCp1252(value);
    bool tooLong = m_editMaxLength != 0 && value.length() > m_editMaxLength &&
                   value.length() > m_lastEditValue.length();
    if (bad < 0 && !tooLong)
        return true;
    if (bad >= 0)
        RefuseCharacter((uint32_t)value[(size_t)bad].GetValue());
    else
        wxBell();
    CallAfter(&TextBrowser::RestoreEditValue);
    return false;
}

void TextBrowser::RefuseCharacter(uint32_t codePoint) {
    ShowNotice(wxString::Format(
        "\"%s\" (U+%04X) cannot be stored: the project's texts are written in the Windows-1252 "
        "character set. The text keeps its last valid value.",
        wxString(wxUniChar(codePoint)), codePoint));
}

void TextBrowser::RestoreEditValue() {
    if (m_editText->GetValue() == m_lastEditValue)
        return;
    long insertion = m_editText->GetInsertionPoint();
    long grown = (long)m_editText->GetValue().length() - (long)m_lastEditValue.length();
    m_editText->ChangeValue(m_lastEditValue);
    long restored = insertion - grown;
    if (restored < 0)
        restored = 0;
    if (restored > m_editText->GetLastPosition())
        restored = m_editText->GetLastPosition();
    m_editText->SetInsertionPoint(restored);
    RefreshTranslatorView();
}

void TextBrowser::ShowNotice(const wxString& text) {
    RemoveDiskButtons();
    m_noticeText = text;
    if (m_noticesAtPause && !m_notice->IsShown()) {
        StartNoticePause();
        return;
    }
    m_noticeTimer.Stop();
    // Showing the bar again only replaces its message: one notice, not a storm.
    m_notice->ShowMessage(text, wxICON_WARNING);
}

void TextBrowser::HideNotice() {
    m_noticeText.clear();
    // An unanswered offer to merge from disk outlasts the notices shown over it.
    if (ShowDiskOffer())
        return;
    if (m_noticesAtPause && m_notice->IsShown()) {
        // The bar stays until the pause, saying nothing: its last message
        // may be about another text.
        m_notice->ShowMessage(wxEmptyString, wxICON_NONE);
        StartNoticePause();
        return;
    }
    m_noticeTimer.Stop();
    if (m_notice->IsShown())
        m_notice->Dismiss();
}

void TextBrowser::StartNoticePause() {
    if (m_noticeTimer.GetOwner() != this) {  // a timer owns itself until told
        m_noticeTimer.SetOwner(this, wxWindow::NewControlId());
        Bind(
            wxEVT_TIMER, [this](wxTimerEvent&) { ApplyNoticeBar(); }, m_noticeTimer.GetId());
    }
    m_noticeTimer.StartOnce(m_typingPauseMs);
}

// Showing or hiding the bar lays out the whole window (every pane moves by its
// height): under a key that is a stall, and with a key held the window would
// jump at each text whose warnings differ. The message itself is known at once.
void TextBrowser::WithNoticesAtPause(const std::function<void()>& update) {
    m_noticesAtPause = true;
    update();
    m_noticesAtPause = false;
    if (m_noticeTimer.IsRunning())
        StartNoticePause();  // still typing or moving: the bar waits for the pause
}

void TextBrowser::ApplyNoticeBar() {
    if (m_noticeText.empty()) {
        if (m_notice->IsShown())
            m_notice->Dismiss();
    } else if (!m_notice->IsShown()) {
        m_notice->ShowMessage(m_noticeText, wxICON_WARNING);
    }
}

void TextBrowser::MirrorEditText() {
    m_refText->Freeze();
    m_refText->Clear();
    m_refText->WriteText(m_editText->GetValue());
    m_refText->ScrollLines(m_refText->GetNumberOfLines());
    m_refText->Thaw();
}

void TextBrowser::OnSelChanging(wxTreeEvent& event) {
    if (!event.GetItem().IsOk())
        return;
    wxTreeItemId leaving = m_tree->GetSelection();
    if (!IsTextItem(leaving))
        return;
    TextItemRef* ref = static_cast<TextItemRef*>(m_tree->GetItemData(leaving));
    // A text whose group index names no group has no limits to test.
    TextGroup* group = GetGroup(ref->group);
    if (group == nullptr)
        return;

    unsigned long length = (unsigned long)m_editText->GetValue().length();
    if (WithinGroupLimits(length, group))
        return;
    wxString message = wxString::Format(
        "Input text is out of characters range for group '%s': Min. %u characters, Max. %u "
        "characters",
        Cp1252ToWx(group->name.c_str()), (unsigned)group->min, (unsigned)group->max);
    event.Veto();
    // Said in the notice bar, beside the red counter, not in a message box:
    // a box on every attempt stalls a review pass, and would take the keys
    // typed next (in the search field, the rest of the word). The notice
    // goes as soon as the text is within the limits again.
    m_rangeNotice = message;
    ShowNotice(message);
    wxBell();
}
