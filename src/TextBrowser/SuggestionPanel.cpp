#include "src/TextBrowser/SuggestionPanel.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "src/Encoding.h"
#include "src/ReadableColour.h"

namespace {

constexpr int kPollMs = 50;
constexpr int kMargin = 4;
const char* const kArrow = "  \u2192  ";

// The pieces of a stored text to draw: plain, marked, plain ... (line breaks
// shown as the "\n" the translator types).
struct Piece {
    wxString text;
    bool marked;
};

std::vector<Piece> PiecesOf(const std::string& text, const std::vector<TextSpan>& marks) {
    std::vector<Piece> pieces;
    size_t at = 0;
    auto plain = [&](size_t end) {
        if (end > at)
            pieces.push_back({Cp1252ToWx(text.substr(at, end - at).c_str()), false});
    };
    for (const TextSpan& mark : marks) {
        plain(mark.start);
        pieces.push_back({Cp1252ToWx(text.substr(mark.start, mark.length).c_str()), true});
        at = mark.start + mark.length;
    }
    plain(text.size());
    for (Piece& piece : pieces) {
        piece.text.Replace("\r", "");
        piece.text.Replace("\n", "\\n");
    }
    return pieces;
}

}  // namespace

SuggestionPanel::SuggestionPanel(wxWindow* parent)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME, "suggestions"),
      m_poll(this) {
    // The list's default font, taken as the panel's own: without a font of
    // its own, every GetFont (each row measured or drawn, at every change of
    // the selected text) asks the toolkit for a list's defaults, which under
    // GTK builds and styles a widget each time.
    SetFont(GetFont());
    Bind(wxEVT_TIMER, &SuggestionPanel::OnPoll, this);
    ShowMessage(wxEmptyString);
}

void SuggestionPanel::BuildMemory(PackedTexts ids, PackedTexts texts,
                                  std::function<void()> onReady) {
    m_onReady = std::move(onReady);
    m_memory.Start(std::move(ids), std::move(texts));
    m_poll.Start(kPollMs);
}

void SuggestionPanel::OnPoll(wxTimerEvent&) {
    if (Memory() == nullptr)
        return;
    m_poll.Stop();
    if (m_onReady)
        m_onReady();
}

void SuggestionPanel::ShowSuggestions(std::vector<Suggestion> suggestions) {
    m_suggestions = std::move(suggestions);
    m_message.clear();
    if (m_suggestions.empty())
        m_message = "No suggestions from the project";
    FitRows(m_suggestions.empty() ? 1 : m_suggestions.size());
}

void SuggestionPanel::ShowMessage(const wxString& message) {
    m_suggestions.clear();
    m_message = message;
    FitRows(1);
}

// As high as its rows, so that the editor above keeps the rest of the page.
// With nothing to say (no text, no language to compare with) it is hidden.
void SuggestionPanel::FitRows(size_t rows) {
    // A new count sets the scroll bar again, which under GTK lays the whole
    // window out anew; the usual change (one message for another, a list of
    // the same length) keeps the count and is only drawn again.
    if (GetItemCount() != rows) {
        SetItemCount(rows);
        RefreshAll();
    } else if (IsShown()) {
        Refresh();
    }
    wxSize wanted(-1, (int)rows * OnMeasureItem(0) + 4);
    bool shown = !m_suggestions.empty() || !m_message.empty();
    if (GetMinSize() == wanted && IsShown() == shown)
        return;
    SetMinSize(wanted);
    Show(shown);
    if (GetParent() != nullptr)
        GetParent()->Layout();
}

wxString SuggestionPanel::RowText(size_t row) const {
    if (row >= m_suggestions.size())
        return row == 0 ? m_message : wxString();
    const Suggestion& suggestion = m_suggestions[row];
    wxString text = wxString::Format("Ctrl+%zu  %d%%  ", row + 1, suggestion.score);
    for (const Piece& piece : PiecesOf(suggestion.reference, {}))
        text += piece.text;
    text += wxString::FromUTF8(kArrow);
    for (const Piece& piece : PiecesOf(suggestion.translation, {}))
        text += piece.text;
    return text;
}

wxCoord SuggestionPanel::OnMeasureItem(size_t) const {
    return GetCharHeight() + 4;
}

void SuggestionPanel::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const {
    wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    if (IsSelected(row))
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    int x = rect.x + kMargin;
    int y = rect.y + 2;
    if (row >= m_suggestions.size()) {
        dc.SetTextForeground(ReadableGrey());
        dc.DrawText(m_message, x, y);
        return;
    }
    const Suggestion& suggestion = m_suggestions[row];
    wxFont plainFont = GetFont();
    wxFont markFont = plainFont.Bold();
    auto draw = [&](const wxString& piece, bool marked, const wxColour& colour) {
        dc.SetFont(marked ? markFont : plainFont);
        dc.SetTextForeground(marked ? ReadableRed() : colour);
        dc.DrawText(piece, x, y);
        x += dc.GetTextExtent(piece).x;
    };
    draw(wxString::Format("Ctrl+%zu  %d%%  ", row + 1, suggestion.score), false, ReadableGrey());
    for (const Piece& piece : PiecesOf(suggestion.reference, suggestion.referenceMarks))
        draw(piece.text, piece.marked, ReadableGrey());
    draw(wxString::FromUTF8(kArrow), false, ReadableGrey());
    for (const Piece& piece : PiecesOf(suggestion.translation, suggestion.translationMarks))
        draw(piece.text, piece.marked, text);
}
