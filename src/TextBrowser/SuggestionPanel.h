// The list of suggestions under the lower editor: for the selected text, up
// to three texts of the project whose reference is the same or close, each as
// "Ctrl+N  score%  reference  ->  translation", with the placeholders and
// numbers that differ from the text's own drawn in red. It also owns the
// memory the suggestions come from, built on a thread of its own.
#pragma once

#include <wx/timer.h>
#include <wx/vlbox.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/Memory/Suggestions.h"

class SuggestionPanel : public wxVListBox {
public:
    explicit SuggestionPanel(wxWindow* parent);

    // Starts building the memory of one language's texts; onReady is called
    // (on the window's thread) once it can be asked.
    void BuildMemory(PackedTexts ids, PackedTexts texts, std::function<void()> onReady);
    // The memory of the last BuildMemory, or null while it is being built.
    std::shared_ptr<const ProjectMemory> Memory() const { return m_memory.Ready(); }

    void ShowSuggestions(std::vector<Suggestion> suggestions);
    // A line in place of the suggestions ("" for an empty list).
    void ShowMessage(const wxString& message);
    const std::vector<Suggestion>& Suggestions() const { return m_suggestions; }
    // What the panel shows, one line per row, as plain text.
    wxString RowText(size_t row) const;

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;
    void OnPoll(wxTimerEvent& event);
    void FitRows(size_t rows);

    BackgroundMemory m_memory;
    wxTimer m_poll;
    std::function<void()> m_onReady;
    std::vector<Suggestion> m_suggestions;
    wxString m_message;
};
