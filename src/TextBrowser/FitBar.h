// The fit part of the browser: below the edited translation, beside its
// character counter, the width of the longest line in pixels and the number
// of lines (red when they overflow the group's fit box), and a preview of the
// text in the box drawn with the game's font. It holds the project's boxes
// (as the group properties window edits them) and the fonts they use. For a
// group without a box, and in a project without boxes, it shows only the
// counter it is given.
#pragma once

#include <wx/colour.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "src/Fit/FitProject.h"
#include "src/XTexts/DiskSnapshot.h"

class FitPreviewWindow;
class XTexts;
class wxStaticText;

class FitBar : public wxPanel {
public:
    FitBar(wxWindow* parent, const wxColour& normal, const wxColour& warn);

    // The character counter, made with this bar as its parent, first in its row.
    void SetCounter(wxStaticText* counter);

    // Reads the text folder's boxes and opens their fonts: "" or the problem
    // (naming its file); with a problem no box is used.
    std::string Open(const std::string& projectPath, const XTexts& store);
    // Uses the boxes given (edited, not yet saved) instead.
    std::string UseBoxes(const std::vector<FitBox>& boxes);
    // The groups' indexes changed (a group added, deleted or reloaded): the
    // boxes follow their group by name.
    void GroupsChanged() { UseBoxes(m_boxes); }
    const std::vector<FitBox>& Boxes() const { return m_boxes; }
    // Whether the boxes changed since they were read or written.
    bool BoxesEdited() const { return m_edited; }
    void SetBoxesEdited(bool edited) { m_edited = edited; }
    // Whether FitBoxes.ini now holds other than what was last read or
    // written here (a pull, another editor): its content, not its times.
    bool BoxesFileChanged();
    // FitBoxes.ini was just written with Boxes(): they are edited no more.
    void NoteBoxesWritten();

    // Measures a translation (Windows-1252) of a text of the group: false
    // when the group has no box.
    bool Measure(int32_t groupID, const char* text, FitResult* result);
    // Shows the measurement and the preview of the text being edited, or
    // hides them (groupID without a box, or no text).
    void ShowText(int32_t groupID, const char* text);

    // What the two fit counters say ("" while hidden), whether they warn,
    // and the preview shown.
    wxString GetWidthText() const;
    wxString GetLinesText() const;
    bool WidthWarns() const;
    bool LinesWarns() const;
    const FitPreviewWindow* Preview() const { return m_preview; }

private:
    void ShowFit(bool shown);
    void SetCounterText(wxStaticText* counter, const wxString& text, bool warn);

    FitProject m_project;
    std::vector<FitBox> m_boxes;
    std::string m_projectPath;
    const XTexts* m_store = nullptr;
    bool m_edited = false;
    FileStamp m_boxesOnDisk;  // FitBoxes.ini as last read or written

    wxStaticText* m_width = nullptr;
    wxStaticText* m_lines = nullptr;
    FitPreviewWindow* m_preview = nullptr;
    wxSize m_laidOutSize;
    // What is shown, to skip measuring the same again.
    bool m_shownValid = false;
    int32_t m_shownGroup = -1;
    bool m_shownNone = true;
    std::string m_shownText;
    wxColour m_normal;
    wxColour m_warn;
};
