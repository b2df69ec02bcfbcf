// A tree control for large trees of few levels: the items are kept in one
// array of small records, their labels in one byte arena, and the rows on
// screen in one flat array of item indices rebuilt (in time proportional to
// the shown rows) after a change of structure or expansion. Every row has the
// same height, so painting and hit testing go straight from a pixel to a row
// index. Labels are measured only when drawn; the scroll extent takes the
// per-character estimate of LabelWidths.
//
// It implements the toolkit's abstract tree interface and sends the
// toolkit's tree events, in the order the toolkit's own tree sends them for
// a user's clicks and keys. Single selection only.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/Tree/LabelWidths.h"

class wxTextCtrl;

class RowTreeCtrl : public wxTreeCtrlBase {
public:
    RowTreeCtrl() = default;
    RowTreeCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxTreeCtrlNameStr);
    ~RowTreeCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxTreeCtrlNameStr);

    // Items and their attributes.
    unsigned int GetCount() const override;
    unsigned int GetIndent() const override { return m_indent; }
    void SetIndent(unsigned int indent) override;
    void SetImageList(wxImageList* imageList) override;
    void SetStateImageList(wxImageList* imageList) override;
    wxString GetItemText(const wxTreeItemId& item) const override;
    int GetItemImage(const wxTreeItemId& item,
                     wxTreeItemIcon which = wxTreeItemIcon_Normal) const override;
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const override;
    wxColour GetItemTextColour(const wxTreeItemId& item) const override;
    wxColour GetItemBackgroundColour(const wxTreeItemId& item) const override;
    wxFont GetItemFont(const wxTreeItemId& item) const override;
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;
    void SetItemImage(const wxTreeItemId& item, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal) override;
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data) override;
    void SetItemHasChildren(const wxTreeItemId& item, bool has = true) override;
    void SetItemBold(const wxTreeItemId& item, bool bold = true) override;
    void SetItemDropHighlight(const wxTreeItemId& item, bool highlight = true) override;
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour) override;
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour) override;
    void SetItemFont(const wxTreeItemId& item, const wxFont& font) override;

    bool IsVisible(const wxTreeItemId& item) const override;
    bool ItemHasChildren(const wxTreeItemId& item) const override;
    bool IsExpanded(const wxTreeItemId& item) const override;
    bool IsSelected(const wxTreeItemId& item) const override;
    bool IsBold(const wxTreeItemId& item) const override;
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const override;

    // Navigation.
    wxTreeItemId GetRootItem() const override;
    wxTreeItemId GetSelection() const override;
    size_t GetSelections(wxArrayTreeItemIds& selections) const override;
    wxTreeItemId GetFocusedItem() const override;
    void ClearFocusedItem() override;
    void SetFocusedItem(const wxTreeItemId& item) override;
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const override;
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const override;
    wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const override;
    wxTreeItemId GetLastChild(const wxTreeItemId& item) const override;
    wxTreeItemId GetNextSibling(const wxTreeItemId& item) const override;
    wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const override;
    wxTreeItemId GetFirstVisibleItem() const override;
    wxTreeItemId GetNextVisible(const wxTreeItemId& item) const override;
    wxTreeItemId GetPrevVisible(const wxTreeItemId& item) const override;

    // Changes.
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selImage = -1,
                         wxTreeItemData* data = nullptr) override;
    void Delete(const wxTreeItemId& item) override;
    void DeleteChildren(const wxTreeItemId& item) override;
    void DeleteAllItems() override;
    void Expand(const wxTreeItemId& item) override;
    void Collapse(const wxTreeItemId& item) override;
    void CollapseAndReset(const wxTreeItemId& item) override;
    void Toggle(const wxTreeItemId& item) override;
    void Unselect() override;
    void UnselectAll() override;
    void SelectItem(const wxTreeItemId& item, bool select = true) override;
    void SelectChildren(const wxTreeItemId& parent) override;
    void EnsureVisible(const wxTreeItemId& item) override;
    void ScrollTo(const wxTreeItemId& item) override;
    wxTextCtrl* EditLabel(const wxTreeItemId& item,
                          wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;
    wxTextCtrl* GetEditControl() const override { return m_editor; }
    void EndEditLabel(const wxTreeItemId& item, bool discardChanges = false) override;
    void SortChildren(const wxTreeItemId& item) override;
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect,
                         bool textOnly = false) const override;

    // AppendItem with the label given as its UTF-8 bytes, the form the tree
    // keeps: a caller that holds its labels in another form converts each
    // straight into it, without a wxString between.
    wxTreeItemId AppendItemUtf8(const wxTreeItemId& parent, const char* label, size_t length,
                                int image = -1, int selImage = -1, wxTreeItemData* data = nullptr);
    // Whether item's label is the UTF-8 bytes given: a search for one label
    // among many items compares the bytes the tree keeps, building no
    // wxString per item.
    bool ItemLabelIs(const wxTreeItemId& item, std::string_view utf8) const;
    // Room for a fill of items items whose UTF-8 labels take about
    // labelBytes bytes: the records then grow in place, instead of doubling
    // into fresh memory and copying what they hold at each step.
    void ReserveItems(size_t items, size_t labelBytes);

    // Scrolling. The vertical unit is a row, the horizontal one a pixel.
    void Scroll(int x, int y);
    void GetViewStart(int* x, int* y) const;
    bool ScrollLines(int lines) override;
    bool ScrollPages(int pages) override;
    void SetWindowStyleFlag(long style) override;
    bool SetFont(const wxFont& font) override;

    // The rows shown (expanded items' descendants) and their height.
    size_t GetShownRowCount() const;
    int GetRowHeight() const { return m_rowHeight; }
    // What the tree itself keeps per item and per shown row, in bytes, besides
    // the label text.
    static size_t BytesPerItem();
    static size_t BytesPerRow() { return sizeof(uint32_t); }

    static constexpr int kWheelRows = 3;  // rows scrolled by a notch of the wheel

protected:
    int DoGetItemState(const wxTreeItemId& item) const override;
    void DoSetItemState(const wxTreeItemId& item, int state) override;
    wxTreeItemId DoInsertItem(const wxTreeItemId& parent, size_t pos, const wxString& text,
                              int image, int selImage, wxTreeItemData* data) override;
    wxTreeItemId DoInsertAfter(const wxTreeItemId& parent, const wxTreeItemId& idPrevious,
                               const wxString& text, int image = -1, int selImage = -1,
                               wxTreeItemData* data = nullptr) override;
    wxTreeItemId DoTreeHitTest(const wxPoint& point, int& flags) const override;
    wxSize DoGetBestSize() const override;

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    enum NodeFlag : uint8_t {
        kExpanded = 1,
        kBold = 2,
        kHasChildrenMark = 4,  // shows a button before any child exists
        kDeleted = 8,
        kDropHighlight = 16,
    };
    // One item. The children form a list through next and prev, where the
    // first child's prev is the last child, so appending needs no walk.
    struct Node {
        wxTreeItemData* data = nullptr;
        uint32_t parent = kNone;
        uint32_t firstChild = kNone;
        uint32_t next = kNone;
        uint32_t prev = kNone;
        uint32_t row = kNone;  // its index in m_rows, valid while m_rows[row] is this item
        uint32_t label = 0;    // offset of the label's length and UTF-8 bytes in m_labelBytes
        int16_t width = -1;    // estimated label width in pixels, -1 when not estimated
        // Text colour in the low four bits, background in the high four: each
        // index + 1 in m_palette, 0 for none.
        uint8_t colours = 0;
        uint8_t flags = 0;
        int8_t images[wxTreeItemIcon_Max] = {-1, -1, -1, -1};
    };
    // A million rows are held by the tree: the record packs into 40 bytes.
    static_assert(sizeof(void*) != 8 || sizeof(Node) <= 40, "a tree item's record grew");
    static constexpr size_t kPaletteSize = 15;  // what four bits index beside "none"

    // Ids carry the item's index and the generation of the item set, so an id
    // kept over DeleteAllItems never names an item made afterwards.
    wxTreeItemId IdOf(uint32_t index) const;
    uint32_t IndexOf(const wxTreeItemId& item) const;  // kNone for a stale or empty id
    const Node* NodeOf(const wxTreeItemId& item) const;
    Node* NodeOf(const wxTreeItemId& item);
    wxString LabelOf(const Node& node) const;
    std::string_view LabelUtf8(const Node& node) const;
    void StoreLabel(Node& node, const wxString& text);
    void StoreLabelUtf8(Node& node, const char* bytes, size_t length);
    uint8_t PaletteIndex(const wxColour& colour);
    wxColour PaletteColour(uint8_t index) const;
    int DepthOf(uint32_t index) const;
    bool HasButton(const Node& node) const;

    uint32_t NewNode(const wxString& text, int image, int selImage, wxTreeItemData* data);
    // A node with a label already in UTF-8.
    uint32_t NewNodeUtf8(const char* label, size_t length, int image, int selImage,
                         wxTreeItemData* data);
    // A node without label, for the two above.
    uint32_t AddNode(int image, int selImage, wxTreeItemData* data);
    void LinkChild(uint32_t parent, uint32_t child, uint32_t after);  // after kNone: first
    void Unlink(uint32_t index);
    void DeleteSubtree(uint32_t index);
    void ForgetSelectionWithin(uint32_t index);

    // Rows.
    void RowsChanged();
    void EnsureRows() const;
    void RebuildRows() const;
    uint32_t RowOf(uint32_t index) const;  // kNone when not shown
    int VisibleRowCount() const;           // whole rows that fit the window
    int LeftOf(uint32_t index) const;      // x of the item's button column, unscrolled
    int LabelLeft(uint32_t index) const;   // x of the label, unscrolled
    int ButtonCentre(uint32_t index) const;
    int RowTop(long row) const;            // y of the row in the window
    int LabelWidth(uint32_t index) const;  // exact, measured once per label and font
    void ForgetWidth(Node& node);          // its label or font changed
    // The font an item has of its own, or bold; null when it has the tree's.
    const wxFont* OwnFont(uint32_t index) const;
    int EstimatedWidth(uint32_t index) const;
    int EstimatedWidth(uint32_t index, wxDC& dc) const;
    void UpdateScrollbars() const;
    void ScrollToRow(int row);
    void RefreshItem(uint32_t index);
    void MeasureRowHeight();

    // Events.
    bool SendTreeEvent(wxEventType type, uint32_t index, wxTreeEvent* filled = nullptr);
    bool SelectIndex(uint32_t index);  // false when vetoed
    void SelectRow(long row);
    void ExpandIndex(uint32_t index, bool expand);

    // Input.
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnRenameTimer(wxTimerEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    bool HandleKey(const wxKeyEvent& event);
    void SendItemMenu();
    void ShowToolTipFor(uint32_t index);

    // Painting. What every row of one paint shares is looked up once.
    struct PaintStyle {
        wxFont font;
        int textHeight = 0;  // of font: measuring lays text out, so once a paint
        wxColour text;
        wxPen lines;
        int width = 0;
        bool focused = false;
    };
    // Where a shown row is and what it shows, for the passes of one paint.
    struct RowPlace {
        uint32_t index;
        const Node* node;
        int top;
        wxRect rect;  // the whole row, the window wide
        bool selected;
    };
    RowPlace PlaceOfRow(long row, const PaintStyle& style) const;
    void PaintRowBackground(wxDC& dc, long row, const PaintStyle& style);
    void PaintLines(wxDC& dc, long first, long last, const PaintStyle& style);
    void AddLines(std::vector<std::pair<wxPoint, wxPoint>>& pieces, uint32_t index, int top) const;
    void PaintRow(wxDC& dc, long row, const PaintStyle& style);

    // Label editing.
    void FinishEdit(bool cancelled);
    void OnEditorKey(wxKeyEvent& event);
    void OnEditorFocusLost(wxFocusEvent& event);

    std::vector<Node> m_nodes;
    std::vector<char> m_labelBytes;
    uint32_t m_liveCount = 0;
    uint32_t m_generation = 1;
    uint32_t m_root = kNone;
    uint32_t m_selection = kNone;
    uint32_t m_focused = kNone;  // the keyboard's row, the selection in single mode
    std::vector<wxColour> m_palette;
    std::unordered_map<uint32_t, wxFont> m_fonts;  // items with a font of their own

    mutable std::vector<uint32_t> m_rows;
    mutable bool m_rowsValid = false;
    mutable int m_extent = 0;  // the widest row's right edge, unscrolled
    mutable LabelWidths m_widths;
    // The exact width of the label measured last. Every mouse move hit-tests
    // the row under the pointer, a press does again and the tooltip once
    // more, each time for the same label: measuring makes a drawing context
    // and lays the text out. Valid while the item set and m_widthEpoch, which
    // every change of a label or font moves on, are those it was measured in.
    mutable uint32_t m_measuredItem = kNone;
    mutable uint32_t m_measuredGeneration = 0;
    mutable uint32_t m_measuredEpoch = 0;
    mutable int m_measuredWidth = 0;
    uint32_t m_widthEpoch = 0;

    int m_firstRow = 0;  // the row at the top of the window
    int m_xOffset = 0;   // pixels scrolled to the right
    int m_rowHeight = 18;
    unsigned int m_indent = 15;
    int m_imageWidth = 0;
    wxFont m_boldFont;

    // Mouse state: the item pressed, where, and whether it was selected then.
    uint32_t m_pressed = kNone;
    wxPoint m_pressPoint;
    bool m_pressedWasSelected = false;
    bool m_dragging = false;
    bool m_dragRefused = false;
    uint32_t m_tipItem = kNone;
    wxTimer m_renameTimer;
    uint32_t m_renameItem = kNone;

    wxTextCtrl* m_editor = nullptr;
    uint32_t m_editItem = kNone;
    bool m_finishingEdit = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RowTreeCtrl);
};
