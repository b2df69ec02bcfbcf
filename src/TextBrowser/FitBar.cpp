/*
 * Keeps the fit boxes and shows how the text being edited fits its group's box. Open reads the
 * boxes and passes them through UseBoxes to m_project, which ShowText then asks for the group's
 * measurer, box and font. The numbers go into two labels and the picture into the preview, and
 * ShowFit comes last, because it lays the bar out from what they hold by then. The m_shown fields
 * remember what ShowText last handled; UseBoxes marks them invalid, since the same text may
 * measure differently in another box.
 */
#include "src/TextBrowser/FitBar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "src/TextBrowser/FitPreview.h"
#include "src/XTexts/XTexts.h"

FitBar::FitBar(wxWindow* parent, const wxColour& normal, const wxColour& warn)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "fitBar"),
      m_normal(normal),
      m_warn(warn) {
    // Registered here, before Open can give m_project boxes whose fonts may need their page images
    // read.
    UseWxForFitPages();
    m_width = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "fitWidth");
    m_lines = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "fitLines");
    m_preview = new FitPreviewWindow(this);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_width, 0, wxLEFT, 12);
    row->Add(m_lines, 0, wxLEFT, 12);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(m_preview, 0, wxTOP, 4);
    SetSizer(column);
    // The new windows start out shown, so this first call counts as a change and does hide them.
    ShowFit(false);
}

void FitBar::SetCounter(wxStaticText* counter) {
    // Item 0 of the column is the counters' row, so the constructor must go on adding the row
    // first. The counter alone has a proportion, which pushes the two fit labels to the right end.
    wxSizer* row = GetSizer()->GetItem((size_t)0)->GetSizer();
    row->Insert(0, counter, 1, wxALIGN_CENTER_VERTICAL);
}

std::string FitBar::Open(const std::string& projectPath, const XTexts& store) {
    m_projectPath = projectPath;
    m_store = &store;
    m_edited = false;
    // Stamped before the read: a change while it is read shows as one later.
    m_boxesOnDisk = StampFile(FitBoxesPath(store.GetFolder()), true);
    std::string problem = ReadFitBoxes(store.GetFolder(), m_boxes);
    if (!problem.empty()) {
        // Whatever the failed read left in the list is dropped, and the empty list is applied so
        // that boxes of an earlier Open stop counting. The read's problem is the one returned.
        m_boxes.clear();
        UseBoxes(m_boxes);
        return problem;
    }
    return UseBoxes(m_boxes);
}

std::string FitBar::UseBoxes(const std::vector<FitBox>& boxes) {
    // Open and GroupsChanged pass m_boxes itself, which needs no copy.
    if (&boxes != &m_boxes)
        m_boxes = boxes;
    // Before Open there is no store to match groups against: the boxes are kept, but not applied.
    if (m_store == nullptr)
        return "";
    m_shownValid = false;
    return m_project.Use(m_projectPath, *m_store, m_boxes);
}

bool FitBar::BoxesFileChanged() {
    return m_store != nullptr && ContentChanged(FitBoxesPath(m_store->GetFolder()), m_boxesOnDisk);
}

void FitBar::NoteBoxesWritten() {
    m_edited = false;
    if (m_store != nullptr)
        m_boxesOnDisk = StampFile(FitBoxesPath(m_store->GetFolder()), true);
}

// Leaves *result untouched when it returns false, and the m_shown fields in either case, so the
// bar goes on showing its own text.
bool FitBar::Measure(int32_t groupID, const char* text, FitResult* result) {
    FitMeasurer* measurer = m_project.Measurer(groupID);
    if (measurer == nullptr)
        return false;
    *result = measurer->Measure(text);
    return true;
}

void FitBar::ShowText(int32_t groupID, const char* text) {
    // Asked at every idle time: only a change is measured and drawn again.
    if (m_shownValid && groupID == m_shownGroup && (text == nullptr) == m_shownNone &&
        (text == nullptr || m_shownText == text))
        return;
    // Room is kept only from key to key in one group. After UseBoxes the same group may have a box
    // of another size, so it starts anew too.
    if (!m_shownValid || groupID != m_shownGroup)
        m_preview->ForgetRoom();
    m_shownValid = true;
    m_shownGroup = groupID;
    // Kept apart from m_shownText, which is "" both for no text and for an empty one; an empty
    // text is still measured and shown.
    m_shownNone = text == nullptr;
    m_shownText = text != nullptr ? text : "";
    FitMeasurer* measurer = text != nullptr ? m_project.Measurer(groupID) : nullptr;
    if (measurer == nullptr) {
        ShowFit(false);
        return;
    }
    const FitBox& box = *m_project.Box(groupID);
    FitResult result = measurer->Measure(text);
    wxString width = wxString::Format("%u px", result.widthPx);
    // A limit of 0 means none, and only the measured number is shown. A 212 px line in a 200 px
    // box reads "212 px / 200 px".
    if (box.widthPx != 0)
        width += wxString::Format(" / %u px", box.widthPx);
    wxString lines = wxString::Format(result.lines == 1 ? "%u line" : "%u lines", result.lines);
    if (box.maxLines != 0)
        lines += wxString::Format(" / max %u", box.maxLines);
    SetCounterText(m_width, width, result.tooWide);
    SetCounterText(m_lines, lines, result.tooManyLines);
    FitFont& font = *m_project.Font(groupID);
    // Must follow Measure: the drawing takes its line breaks from the measurer.
    m_preview->SetImage(DrawFitPreview(font, box, *measurer, text), FitPreviewAhead(font, box));
    ShowFit(true);
}

void FitBar::SetCounterText(wxStaticText* counter, const wxString& text, bool warn) {
    const wxColour& colour = warn ? m_warn : m_normal;
    // Called for each newly measured text; a label that stays the same is not touched. The colour
    // is also the record of the warning, which WidthWarns and LinesWarns read back.
    if (counter->GetLabel() == text && counter->GetForegroundColour() == colour)
        return;
    counter->SetForegroundColour(colour);
    counter->SetLabel(text);
}

// Showing or hiding, or a preview of another size, changes the page's layout.
void FitBar::ShowFit(bool shown) {
    bool changed = m_width->IsShown() != shown;
    // Hidden and staying so, the bar holds only the character counter, whose
    // row keeps its height whatever it says: nothing to lay out again.
    if (!shown && !changed)
        return;
    m_width->Show(shown);
    m_lines->Show(shown);
    m_preview->Show(shown);
    if (!shown)
        m_preview->SetImage(wxImage());
    // A preview narrower than the counters' row can grow across without changing the bar's best
    // size. The return below would then leave it at its old size, so it is laid out here.
    if (shown && m_preview->GetSize() != m_preview->GetMinSize())
        Layout();
    // wx caches the best size; without this the comparison could use the one from before the
    // labels and the preview changed.
    InvalidateBestSize();
    wxSize size = GetBestSize();
    if (!changed && size == m_laidOutSize)
        return;
    // The page gives the bar its whole width: only a new height moves the
    // windows around it (a counter that gains a digit moves only its row).
    bool pageMoves = changed || size.y != m_laidOutSize.y;
    // From 300x60 to 306x60 only the bar is laid out again; from 300x60 to 300x96 its parent is as
    // well.
    m_laidOutSize = size;
    Layout();
    if (pageMoves && GetParent() != nullptr)
        GetParent()->Layout();
}

wxString FitBar::GetWidthText() const {
    // A hidden label still holds its last text, so being shown is what decides.
    return m_width->IsShown() ? m_width->GetLabel() : wxString();
}

wxString FitBar::GetLinesText() const {
    return m_lines->IsShown() ? m_lines->GetLabel() : wxString();
}

bool FitBar::WidthWarns() const {
    return m_width->IsShown() && m_width->GetForegroundColour() == m_warn;
}

bool FitBar::LinesWarns() const {
    return m_lines->IsShown() && m_lines->GetForegroundColour() == m_warn;
}
