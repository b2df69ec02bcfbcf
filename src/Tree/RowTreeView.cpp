// The row tree's view: the flat array of shown rows, the geometry of a row,
// scrolling, hit testing and painting.
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "src/Tree/RowTreeCtrl.h"

namespace {

// The toolkit's tree's measures, so that both show the same rows per page and
// the labels where a user expects them.
constexpr int kMargin = 3;        // left of the root's column
constexpr int kTopMargin = 2;     // above the first row
constexpr int kImageGap = 4;      // between image and label
constexpr int kLabelPadding = 1;  // each side of the label's text
constexpr int kButtonSize = 12;
constexpr int kButtonShift = 4;  // of the button's centre right of its column's middle

}  // namespace

// Returns false as soon as the native window cannot be made, before anything below touches it.
// Past that point the order matters: the timer gets its id before it is bound, and the font is set
// before the rows are measured.
bool RowTreeCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxValidator& validator, const wxString& name) {
    // The tree draws its own scrollbars' content: vertical in rows,
    // horizontal in pixels.
    if (!wxControl::Create(parent, id, pos, size,
                           style | wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                           validator, name))
        return false;
    // With this style the system does not erase the window first, so OnPaint has to fill the whole
    // damaged area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    // SetOwner also gives the timer its id, which the wxEVT_TIMER Bind below reads through GetId,
    // so it has to come first.
    m_renameTimer.SetOwner(this);
    // Without a font of its own, every GetFont (and every device context made
    // on the window) asks the theme for the default one: a noticeable part of
    // a click's hit tests and of every paint.
    wxTreeCtrlBase::SetFont(GetFont());
    MeasureRowHeight();

    Bind(wxEVT_PAINT, &RowTreeCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &RowTreeCtrl::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &RowTreeCtrl::OnScroll, this);
    Bind(wxEVT_LEFT_DOWN, &RowTreeCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &RowTreeCtrl::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &RowTreeCtrl::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &RowTreeCtrl::OnRightDown, this);
    Bind(wxEVT_MOTION, &RowTreeCtrl::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &RowTreeCtrl::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &RowTreeCtrl::OnKeyDown, this);
    Bind(wxEVT_CHAR, &RowTreeCtrl::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &RowTreeCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &RowTreeCtrl::OnFocus, this);
    Bind(wxEVT_CONTEXT_MENU, &RowTreeCtrl::OnContextMenu, this);
    Bind(wxEVT_TIMER, &RowTreeCtrl::OnRenameTimer, this, m_renameTimer.GetId());
    Bind(wxEVT_SYS_COLOUR_CHANGED, &RowTreeCtrl::OnSysColourChanged, this);
    return true;
}

// A fixed size, independent of the rows: a longer tree scrolls instead of asking its sizer for
// more room.
wxSize RowTreeCtrl::DoGetBestSize() const {
    return wxSize(100, 80);
}

// The painting code reads lines, buttons and full-row highlight with HasFlag at each paint, so a
// new style shows only after a repaint.
void RowTreeCtrl::SetWindowStyleFlag(long style) {
    wxTreeCtrlBase::SetWindowStyleFlag(style);
    RowsChanged();
}

// When the base refuses the font, the row height, the cached widths and the rows are still right
// and stay as they are. Create and OnSysColourChanged call the base's SetFont directly and measure
// for themselves.
bool RowTreeCtrl::SetFont(const wxFont& font) {
    if (!wxTreeCtrlBase::SetFont(font))
        return false;
    MeasureRowHeight();
    RowsChanged();
    return true;
}

void RowTreeCtrl::OnSysColourChanged(wxSysColourChangedEvent& event) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    // A new theme may bring its own font.
    wxTreeCtrlBase::SetFont(GetDefaultAttributes().font);
    MeasureRowHeight();
    RowsChanged();
    // Skipping lets the default handling of the colour change run as well.
    event.Skip();
}

// Every row has the height of the tallest thing a row shows: a label, an
// image or a button.
void RowTreeCtrl::MeasureRowHeight() {
    // Whoever changes the font must call this and then RowsChanged: it drops the widths but leaves
    // the row array marked as it was.
    wxFont font = GetFont();
    m_boldFont = font;
    m_boldFont.SetWeight(wxFONTWEIGHT_BOLD);
    wxClientDC dc(this);
    dc.SetFont(font);
    int textHeight = dc.GetCharHeight();
    int imageHeight = 0;
    m_imageWidth = 0;
    if (wxImageList* images = GetImageList()) {
        int width = 0;
        // The first image's size stands for the whole list: m_imageWidth sets where every label
        // begins, whichever image a row shows.
        images->GetSize(0, width, imageHeight);
        m_imageWidth = width;
    }
    // With text 17 high and images 16 high this is max(21, 20, 16) = 21. The button's term keeps a
    // row at 16 or more, so the height is never zero once measured.
    m_rowHeight = std::max({textHeight + 4, imageHeight + 4, kButtonSize + 4});
    // Three caches hang on the font and have to go together: the estimator's, the width kept in
    // each node (-1 means not estimated yet) and, through the epoch, the exact width kept by
    // LabelWidth.
    m_widths.Reset();
    for (Node& node : m_nodes)
        node.width = -1;
    m_widthEpoch++;
}

// ---------------------------------------------------------------------------
// Rows

void RowTreeCtrl::RowsChanged() {
    // Only marks the rows stale. The next EnsureRows rebuilds them, so a run of changes with no
    // reader in between costs one walk. The mark is set even while the window is frozen; only the
    // repaint is held back.
    m_rowsValid = false;
    if (!IsFrozen())
        Refresh();
}

void RowTreeCtrl::EnsureRows() const {
    if (!m_rowsValid)
        RebuildRows();
}

// A walk over the shown items in display order, through the links alone.
void RowTreeCtrl::RebuildRows() const {
    // Set before the walk, not after: a size event raised by the scrollbar calls at the end would
    // come back through OnSize and EnsureRows, and must not start a second rebuild.
    m_rowsValid = true;
    m_rows.clear();
    m_extent = 0;
    if (m_root != kNone) {
        wxClientDC dc(const_cast<RowTreeCtrl*>(this));
        dc.SetFont(GetFont());
        int depth = 0;
        int labelOffset =
            kMargin + (int)m_indent + (m_imageWidth > 0 ? m_imageWidth + kImageGap : 0);
        uint32_t at = m_root;
        while (at != kNone) {
            Node& node = const_cast<Node&>(m_nodes[at]);
            // The node and the array point at each other. Nodes the walk does not reach keep an
            // old row number, which is why RowOf checks it against the array.
            node.row = static_cast<uint32_t>(m_rows.size());
            m_rows.push_back(at);
            int width = node.width >= 0 ? node.width : EstimatedWidth(at, dc);
            m_extent = std::max(m_extent, labelOffset + depth * (int)m_indent + width);
            if ((node.flags & kExpanded) != 0 && node.firstChild != kNone) {
                at = node.firstChild;
                depth++;
                continue;
            }
            // At the last of its siblings the walk climbs until an ancestor has a next one. For
            // root A with children B and E, and C and D under an open B, it goes A, B, C, D, then
            // from D up to B and on to E. With B closed it gives A, B, E.
            while (at != m_root && m_nodes[at].next == kNone) {
                at = m_nodes[at].parent;
                depth--;
            }
            // Back at the root the walk is over; the root's own next link is never followed.
            at = at == m_root ? kNone : m_nodes[at].next;
        }
        m_extent += 2 * kLabelPadding + kMargin;
    }
    UpdateScrollbars();
}

// Gives kNone for an item that is not shown. An item that was row 5 before its parent closed still
// holds 5, but m_rows[5] now names another item or lies past the end, so the comparison fails.
uint32_t RowTreeCtrl::RowOf(uint32_t index) const {
    if (index == kNone)
        return kNone;
    EnsureRows();
    uint32_t row = m_nodes[index].row;
    if (row < m_rows.size() && m_rows[row] == index)
        return row;
    return kNone;
}

size_t RowTreeCtrl::GetShownRowCount() const {
    EnsureRows();
    return m_rows.size();
}

// Counts whole rows only: a client height of 205 with rows of 20 gives (205 - 2) / 20 = 10. The
// inner max avoids a division by zero while no height has been measured.
int RowTreeCtrl::VisibleRowCount() const {
    return std::max(0, (GetClientSize().y - kTopMargin) / std::max(1, m_rowHeight));
}

// In window coordinates, and negative for rows scrolled off the top: with first row 10 and height
// 20, row 12 starts at 42 and row 9 at -18.
int RowTreeCtrl::RowTop(long row) const {
    return kTopMargin + ((int)row - m_firstRow) * m_rowHeight;
}

// This and the two methods below give content coordinates, which ignore horizontal scrolling.
// Callers subtract m_xOffset to draw, or add it to a mouse position to compare.
int RowTreeCtrl::LeftOf(uint32_t index) const {
    return kMargin + DepthOf(index) * (int)m_indent;
}

// Two indents lie between the item's left edge and its image or label. At depth 2 with an indent
// of 15, LeftOf is 3 + 30 = 33 and the label starts at 63, or at 83 with images 16 wide.
int RowTreeCtrl::LabelLeft(uint32_t index) const {
    return LeftOf(index) + 2 * (int)m_indent + (m_imageWidth > 0 ? m_imageWidth + kImageGap : 0);
}

int RowTreeCtrl::ButtonCentre(uint32_t index) const {
    return LeftOf(index) + (int)m_indent / 2 + kButtonShift;
}

// Looks at the cached width before making a device context, so a repeated question costs nothing.
int RowTreeCtrl::EstimatedWidth(uint32_t index) const {
    if (m_nodes[index].width >= 0)
        return m_nodes[index].width;
    wxClientDC dc(const_cast<RowTreeCtrl*>(this));
    dc.SetFont(GetFont());
    return EstimatedWidth(index, dc);
}

// A device context costs more to make than a label to estimate: the caller
// that estimates many labels hands its own.
int RowTreeCtrl::EstimatedWidth(uint32_t index, wxDC& dc) const {
    Node& node = const_cast<Node&>(m_nodes[index]);
    if (node.width >= 0)
        return node.width;
    // The context holds the normal font; a bold label borrows it for a moment.
    bool bold = (node.flags & kBold) != 0;
    if (bold)
        dc.SetFont(m_boldFont);
    std::string_view label = LabelUtf8(node);
    // A negative result means the estimator has no answer for this label; the toolkit then
    // measures the text exactly.
    int width = m_widths.EstimateUtf8(dc, bold ? 1 : 0, label.data(), label.size());
    if (width < 0)
        dc.GetTextExtent(LabelOf(node), &width, nullptr);
    // The caller goes on to use the same context for other labels and counts on finding the normal
    // font in it.
    if (bold)
        dc.SetFont(GetFont());
    // The cache is 16 bits wide. A wider label would wrap, possibly to a negative number that
    // reads as not estimated, so it is capped, and the capped value is returned so that first and
    // later calls agree.
    node.width = static_cast<int16_t>(std::min(width, 32767));
    return node.width;
}

// The exact width in the item's own font, unlike the estimate that serves the horizontal range.
// Only the last result is kept, and it counts only while item, generation and font epoch all
// match; asking again about the same row, as hit tests and painting do, then needs no new context.
int RowTreeCtrl::LabelWidth(uint32_t index) const {
    if (index == m_measuredItem && m_generation == m_measuredGeneration &&
        m_widthEpoch == m_measuredEpoch)
        return m_measuredWidth;
    wxClientDC dc(const_cast<RowTreeCtrl*>(this));
    const wxFont* own = OwnFont(index);
    dc.SetFont(own != nullptr ? *own : GetFont());
    int width = 0;
    dc.GetTextExtent(LabelOf(m_nodes[index]), &width, nullptr);
    m_measuredItem = index;
    m_measuredGeneration = m_generation;
    m_measuredEpoch = m_widthEpoch;
    m_measuredWidth = width;
    return width;
}

// ---------------------------------------------------------------------------
// Scrolling

void RowTreeCtrl::UpdateScrollbars() const {
    // Runs at the end of RebuildRows, so it reads m_rows and m_extent directly and expects them to
    // be current.
    RowTreeCtrl* self = const_cast<RowTreeCtrl*>(this);
    wxSize client = GetClientSize();
    int rows = (int)m_rows.size();
    int shown = VisibleRowCount();
    // Pulls the view back when the content shrinks: with 30 rows, 10 of them visible, a first row
    // of 25 becomes 20. When everything fits, rows - shown is zero or negative and the outer max
    // gives 0.
    int firstRow = std::max(0, std::min(m_firstRow, rows - shown));
    int xOffset = std::max(0, std::min(m_xOffset, m_extent - client.x));
    if (firstRow != m_firstRow || xOffset != m_xOffset) {
        self->m_firstRow = firstRow;
        self->m_xOffset = xOffset;
        self->Refresh();
    }
    // A range the window holds whole is no range: the scrollbar goes, and
    // GTK draws no hint of more content at the edge.
    if (rows > shown)
        self->SetScrollbar(wxVERTICAL, m_firstRow, shown, rows);
    else
        self->SetScrollbar(wxVERTICAL, 0, 0, 0);
    if (m_extent > client.x)
        self->SetScrollbar(wxHORIZONTAL, m_xOffset, client.x, m_extent);
    else
        self->SetScrollbar(wxHORIZONTAL, 0, 0, 0);
}

// Any row number may be passed; it is held between 0 and the start of the last full page.
// EnsureRows comes first because a rebuild can itself move m_firstRow, which is compared below.
void RowTreeCtrl::ScrollToRow(int row) {
    EnsureRows();
    int last = std::max(0, (int)m_rows.size() - VisibleRowCount());
    row = std::max(0, std::min(row, last));
    if (row == m_firstRow)
        return;
    m_firstRow = row;
    SetScrollPos(wxVERTICAL, row);
    Refresh();
}

// x is in pixels and y in rows, and a negative value leaves that direction alone. Each direction
// is repainted only if its position really changes.
void RowTreeCtrl::Scroll(int x, int y) {
    EnsureRows();
    if (x >= 0) {
        int widest = std::max(0, m_extent - GetClientSize().x);
        int offset = std::min(x, widest);
        if (offset != m_xOffset) {
            m_xOffset = offset;
            SetScrollPos(wxHORIZONTAL, offset);
            Refresh();
        }
    }
    if (y >= 0)
        ScrollToRow(y);
}

// Same units as Scroll takes, pixels across and rows down. Either pointer may be null.
void RowTreeCtrl::GetViewStart(int* x, int* y) const {
    if (x != nullptr)
        *x = m_xOffset;
    if (y != nullptr)
        *y = m_firstRow;
}

// Returns whether the view moved, so it is false at the end of the list, where ScrollToRow clamps
// the target back to the current row.
bool RowTreeCtrl::ScrollLines(int lines) {
    int before = m_firstRow;
    ScrollToRow(m_firstRow + lines);
    return m_firstRow != before;
}

bool RowTreeCtrl::ScrollPages(int pages) {
    // A page is one row short of the window, so that one row stays in sight as a landmark: with 10
    // visible rows, one page moves 9.
    return ScrollLines(pages * std::max(1, VisibleRowCount() - 1));
}

// Every kind of scroll event becomes a target position, in rows or in pixels by orientation. The
// bottom event aims past the end on purpose and lets Scroll clamp it: 30 rows with 10 visible end
// at row 20. Thumb events carry their own position.
void RowTreeCtrl::OnScroll(wxScrollWinEvent& event) {
    bool vertical = event.GetOrientation() == wxVERTICAL;
    int position = vertical ? m_firstRow : m_xOffset;
    int line = vertical ? 1 : 16;
    int page = vertical ? std::max(1, VisibleRowCount() - 1) : std::max(1, GetClientSize().x - 16);
    wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        position = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        position = vertical ? (int)GetShownRowCount() : m_extent;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        position -= line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        position += line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        position -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        position += page;
    else
        position = event.GetPosition();
    if (vertical)
        Scroll(-1, position);
    else
        Scroll(std::max(0, position), -1);
}

void RowTreeCtrl::OnSize(wxSizeEvent& event) {
    EnsureRows();
    // EnsureRows sets the scrollbars only when it rebuilds. With valid rows a new window size
    // still changes the page and the limits, hence the separate call.
    UpdateScrollbars();
    Refresh();
    event.Skip();
}

void RowTreeCtrl::RefreshItem(uint32_t index) {
    // With stale rows there is no sure row number to find, and asking RowOf would force a rebuild
    // just to repaint one row.
    if (index == kNone || IsFrozen() || !m_rowsValid)
        return;
    uint32_t row = RowOf(index);
    if (row == kNone)
        return;
    int top = RowTop(row);
    wxSize client = GetClientSize();
    if (top + m_rowHeight <= 0 || top >= client.y)
        return;
    // The whole width, since a highlight may span the row. No erase is asked for because OnPaint
    // fills the area.
    RefreshRect(wxRect(0, top, client.x, m_rowHeight), false);
}

// ---------------------------------------------------------------------------
// Geometry

bool RowTreeCtrl::GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const {
    // Fails, leaving rect untouched, only when the item is not among the shown rows. A row that is
    // merely scrolled out of sight succeeds with a rectangle outside the client area.
    uint32_t index = IndexOf(item);
    uint32_t row = RowOf(index);
    if (row == kNone)
        return false;
    int top = RowTop(row);
    if (textOnly) {
        int left = LabelLeft(index) - m_xOffset;
        rect = wxRect(left, top, LabelWidth(index) + 2 * kLabelPadding, m_rowHeight);
    } else {
        int right = LabelLeft(index) + LabelWidth(index) + 2 * kLabelPadding - m_xOffset;
        // Covers the window's width, or more when the label runs past the right edge.
        rect = wxRect(0, top, std::max(right, GetClientSize().x), m_rowHeight);
    }
    return true;
}

wxTreeItemId RowTreeCtrl::DoTreeHitTest(const wxPoint& point, int& flags) const {
    // Outside the window the flags combine, so a point above and to the left sets both, and no
    // item is returned.
    flags = 0;
    wxSize client = GetClientSize();
    if (point.x < 0)
        flags |= wxTREE_HITTEST_TOLEFT;
    if (point.x >= client.x)
        flags |= wxTREE_HITTEST_TORIGHT;
    if (point.y < 0)
        flags |= wxTREE_HITTEST_ABOVE;
    if (point.y >= client.y)
        flags |= wxTREE_HITTEST_BELOW;
    if (flags != 0)
        return wxTreeItemId();
    EnsureRows();
    // With first row 10 and height 20, y = 45 gives 10 + 43 / 20 = row 12. The top margin needs
    // its own test: integer division rounds towards zero, so y = 1 would otherwise land on the
    // first row.
    long row =
        point.y < kTopMargin ? -1 : m_firstRow + (point.y - kTopMargin) / std::max(1, m_rowHeight);
    if (row < 0 || row >= (long)m_rows.size()) {
        flags = wxTREE_HITTEST_NOWHERE;
        return wxTreeItemId();
    }
    uint32_t index = m_rows[(size_t)row];
    // From here on the comparisons are in content coordinates and run left to right, so each
    // branch may rely on the earlier ones having failed. The label's exact width comes last and is
    // measured only if the point lies beyond the image.
    int x = point.x + m_xOffset;
    int left = LeftOf(index);
    int labelLeft = LabelLeft(index);
    int imageLeft = left + 2 * (int)m_indent;
    if (x < left) {
        flags = wxTREE_HITTEST_ONITEMINDENT;
    } else if (x < imageLeft) {
        // The button answers up to 12 / 2 + 1 = 7 pixels either side of its centre; the rest of
        // the two indents counts as indent.
        bool button = HasFlag(wxTR_HAS_BUTTONS) && HasButton(m_nodes[index]) &&
                      std::abs(x - ButtonCentre(index)) <= kButtonSize / 2 + 1;
        flags = button ? wxTREE_HITTEST_ONITEMBUTTON : wxTREE_HITTEST_ONITEMINDENT;
    } else if (x < labelLeft) {
        // Without images labelLeft equals imageLeft, and this branch is never taken.
        flags = wxTREE_HITTEST_ONITEMICON;
    } else if (x < labelLeft + LabelWidth(index) + 2 * kLabelPadding) {
        flags = wxTREE_HITTEST_ONITEMLABEL;
    } else {
        flags = wxTREE_HITTEST_ONITEMRIGHT;
    }
    return IdOf(index);
}

// ---------------------------------------------------------------------------
// Painting

void RowTreeCtrl::OnPaint(wxPaintEvent& WXUNUSED(event)) {
    // The paint context is made before any return, because the toolkit requires one in every paint
    // handler.
    wxPaintDC dc(this);
    EnsureRows();
    wxRect damaged = GetUpdateRegion().GetBox();
    wxColour background = GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.SetBrush(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(damaged);
    // The height is a divisor just below.
    if (m_rowHeight <= 0)
        return;
    // Only rows touching the damage are painted: with first row 10 and height 20, damage from y =
    // 45 to 84 gives rows 12 to 14. In an empty tree last becomes -1 and no loop runs.
    long first = m_firstRow + std::max(0, damaged.y - kTopMargin) / m_rowHeight;
    long last = m_firstRow + std::max(0, damaged.GetBottom() - kTopMargin) / m_rowHeight;
    last = std::min(last, (long)m_rows.size() - 1);
    // Everything that is the same for all rows is looked up once per paint and handed down.
    PaintStyle style;
    style.font = GetFont();
    style.text = GetForegroundColour();
    style.lines = wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT), 1, wxPENSTYLE_DOT);
    style.width = GetClientSize().x;
    style.focused = HasFocus();
    dc.SetFont(style.font);
    style.textHeight = dc.GetCharHeight();
    // Rows do not overlap: painting the layers row after row or layer after
    // layer gives the same picture, and the lines of every row go in one
    // stroke instead of a few per row.
    for (long row = first; row <= last; row++)
        PaintRowBackground(dc, row, style);
    // Lines go after the backgrounds, which would hide them, and before the buttons and images,
    // which are drawn over them.
    if (!HasFlag(wxTR_NO_LINES) && first <= last)
        PaintLines(dc, first, last, style);
    for (long row = first; row <= last; row++)
        PaintRow(dc, row, style);
}

RowTreeCtrl::RowPlace RowTreeCtrl::PlaceOfRow(long row, const PaintStyle& style) const {
    uint32_t index = m_rows[(size_t)row];
    const Node& node = m_nodes[index];
    int top = RowTop(row);
    // A drop target is painted just like the selection, so two rows can look selected during a
    // drag.
    bool selected = index == m_selection || (node.flags & kDropHighlight) != 0;
    return RowPlace{index, &node, top, wxRect(0, top, style.width, m_rowHeight), selected};
}

// The row's own background colour, or the selection's, under everything else.
void RowTreeCtrl::PaintRowBackground(wxDC& dc, long row, const PaintStyle& style) {
    RowPlace place = PlaceOfRow(row, style);
    // One byte holds two palette numbers, background in the high four bits and text in the low
    // four, with 0 for none. 0x30 means background 3 and the default text colour.
    uint8_t background = place.node->colours >> 4;
    if (background != 0 && !place.selected) {
        dc.SetBrush(wxBrush(PaletteColour(background)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(place.rect);
    }
    if (place.selected) {
        int flags = wxCONTROL_SELECTED | (style.focused ? (int)wxCONTROL_FOCUSED : 0);
        int labelLeft = LabelLeft(place.index) - m_xOffset;
        wxRendererNative::Get().DrawItemSelectionRect(
            this, dc,
            HasFlag(wxTR_FULL_ROW_HIGHLIGHT)
                ? place.rect
                : wxRect(labelLeft, place.top, LabelWidth(place.index) + 2 * kLabelPadding,
                         m_rowHeight),
            flags);
    }
}

// The button, image, label and keyboard frame of a row, over its lines.
void RowTreeCtrl::PaintRow(wxDC& dc, long row, const PaintStyle& style) {
    RowPlace place = PlaceOfRow(row, style);
    uint32_t index = place.index;
    const Node& node = *place.node;
    int top = place.top;
    const wxRect& rowRect = place.rect;
    bool selected = place.selected;
    bool focused = style.focused;
    int left = LeftOf(index) - m_xOffset;
    int labelLeft = LabelLeft(index) - m_xOffset;

    wxRendererNative& renderer = wxRendererNative::Get();
    if (HasFlag(wxTR_HAS_BUTTONS) && HasButton(node)) {
        wxRect button(left + ((int)m_indent - kButtonSize) / 2,
                      top + (m_rowHeight - kButtonSize) / 2, kButtonSize, kButtonSize);
        renderer.DrawTreeItemButton(this, dc, button,
                                    (node.flags & kExpanded) != 0 ? (int)wxCONTROL_EXPANDED : 0);
    }
    if (wxImageList* images = GetImageList()) {
        // The most specific image that is set wins, and negative numbers mean unset. An open,
        // selected item without a SelectedExpanded image shows Expanded if it has one, then
        // Selected, then Normal.
        int image = node.images[(int)wxTreeItemIcon_Normal];
        bool expanded = (node.flags & kExpanded) != 0;
        if (selected && expanded && node.images[(int)wxTreeItemIcon_SelectedExpanded] >= 0)
            image = node.images[(int)wxTreeItemIcon_SelectedExpanded];
        else if (expanded && node.images[(int)wxTreeItemIcon_Expanded] >= 0)
            image = node.images[(int)wxTreeItemIcon_Expanded];
        else if (selected && node.images[(int)wxTreeItemIcon_Selected] >= 0)
            image = node.images[(int)wxTreeItemIcon_Selected];
        // A number outside the list draws nothing, yet the label does not move, as its place
        // depends on m_imageWidth alone.
        if (image >= 0 && image < images->GetImageCount()) {
            int imageWidth = 0, imageHeight = 0;
            images->GetSize(image, imageWidth, imageHeight);
            images->Draw(image, dc, left + 2 * (int)m_indent, top + (m_rowHeight - imageHeight) / 2,
                         wxIMAGELIST_DRAW_TRANSPARENT);
        }
    }
    const wxFont* own = OwnFont(index);
    // Set for every row, since the row before may have left its own font in the context.
    dc.SetFont(own != nullptr ? *own : style.font);
    uint8_t textColour = node.colours & 0x0F;
    wxColour colour = textColour != 0 ? PaletteColour(textColour) : style.text;
    // The selection's text colour overrides the item's own, just as its background does in
    // PaintRowBackground.
    if (selected)
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetTextForeground(colour);
    wxString label = LabelOf(node);
    int textHeight = own != nullptr ? dc.GetCharHeight() : style.textHeight;
    dc.DrawText(label, labelLeft + kLabelPadding, top + (m_rowHeight - textHeight) / 2);
    if (focused && index == m_focused) {
        // The keyboard's row, seen even where it is not the selection.
        wxRect focus =
            HasFlag(wxTR_FULL_ROW_HIGHLIGHT)
                ? rowRect
                : wxRect(labelLeft, top, LabelWidth(index) + 2 * kLabelPadding, m_rowHeight);
        // Shrunk by a pixel on each side so that the frame stays inside its row and repainting a
        // neighbour cannot cut it.
        renderer.DrawFocusRect(this, dc, focus.Deflate(1));
    }
}

// Dotted lines from each item to its parent's column, and down past the rows
// of an ancestor's later siblings. A stroke of many separate pieces dots each
// piece from its start, as a stroke of its own would.
void RowTreeCtrl::PaintLines(wxDC& dc, long first, long last, const PaintStyle& style) {
    std::vector<std::pair<wxPoint, wxPoint>> pieces;
    for (long row = first; row <= last; row++)
        AddLines(pieces, m_rows[(size_t)row], RowTop(row));
    dc.SetPen(style.lines);
    // Without a graphics context the pieces are drawn one by one, with the same end points.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context == nullptr) {
        for (const auto& piece : pieces)
            dc.DrawLine(piece.first, piece.second);
        return;
    }
    wxGraphicsPath path = context->CreatePath();
    for (const auto& piece : pieces) {
        path.MoveToPoint(piece.first.x, piece.first.y);
        path.AddLineToPoint(piece.second.x, piece.second.y);
    }
    context->StrokePath(path);
}

void RowTreeCtrl::AddLines(std::vector<std::pair<wxPoint, wxPoint>>& pieces, uint32_t index,
                           int top) const {
    auto line = [&pieces](int x1, int y1, int x2, int y2) {
        pieces.emplace_back(wxPoint(x1, y1), wxPoint(x2, y2));
    };
    int middle = top + m_rowHeight / 2;
    int centre = ButtonCentre(index) - m_xOffset;
    // Stops two pixels short of the image or label.
    int right = LeftOf(index) - m_xOffset + 2 * (int)m_indent - 2;
    const Node& node = m_nodes[index];
    if (node.parent != kNone) {
        // The parent sits one level up, so its button column is exactly one indent to the left.
        int parentColumn = centre - (int)m_indent;
        line(parentColumn, middle, right, middle);
        // A last child ends its vertical line at the middle, forming a corner; otherwise the line
        // runs to the row's bottom and meets the next row's.
        int bottom = node.next != kNone ? top + m_rowHeight : middle;
        line(parentColumn, top, parentColumn, bottom);
        // The columns of ancestors that have later siblings run through.
        int column = parentColumn;
        // Each step takes the column one indent left, to the line joining that ancestor to its
        // siblings. With an indent of 15 and an item at depth 3, parentColumn is 44, the parent's
        // line is at 29 and the grandparent's at 14. The loop stops at the root, which has no such
        // line.
        for (uint32_t at = node.parent; at != kNone && m_nodes[at].parent != kNone;
             at = m_nodes[at].parent) {
            column -= (int)m_indent;
            if (m_nodes[at].next != kNone)
                line(column, top, column, top + m_rowHeight);
        }
    }
    // The start of the line to the children: it leaves the row in the column where the first
    // child's own vertical line begins.
    if ((node.flags & kExpanded) != 0 && node.firstChild != kNone)
        line(centre, middle, centre, top + m_rowHeight);
}
