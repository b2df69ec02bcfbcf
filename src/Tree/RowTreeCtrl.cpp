// The items of the row tree: storing, reading and changing them, and the
// events that changes send. Rows, scrolling and painting are in
// RowTreeView.cpp, mouse, keys and label editing in RowTreeInput.cpp.
#include "src/Tree/RowTreeCtrl.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

// Registers the class with wx's run-time type information, which is what lets wx create a tree by
// class name and needs a default constructor to do so.
wxIMPLEMENT_DYNAMIC_CLASS(RowTreeCtrl, wxTreeCtrlBase);

namespace {

// Images are kept as one signed byte in each record to keep it small, so an index outside -1 to
// 127 is stored as -1, no image: 127 is kept, 128 becomes -1.
int8_t ImageIndex(int image) {
    return static_cast<int8_t>(image < -1 || image > 127 ? -1 : image);
}

}  // namespace

RowTreeCtrl::RowTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxValidator& validator, const wxString& name) {
    Create(parent, id, pos, size, style, validator, name);
}

// Item data still attached is freed here without delete events, since no handler should be called
// for a window being destroyed. Records of items deleted earlier remain in m_nodes, but
// DeleteSubtree set their data to null, so nothing is freed twice.
RowTreeCtrl::~RowTreeCtrl() {
    m_renameTimer.Stop();
    for (Node& node : m_nodes)
        delete node.data;
}

// Counts the record alone: label bytes, item data and fonts set for single items come on top.
size_t RowTreeCtrl::BytesPerItem() {
    return sizeof(Node);
}

// ---------------------------------------------------------------------------
// Ids and records

wxTreeItemId RowTreeCtrl::IdOf(uint32_t index) const {
    // An id is the record's index plus one in the low 32 bits and, where pointers have 64 bits,
    // the generation in the high 32. The plus one keeps record 0 from becoming the null id, which
    // wx reads as invalid: index 0 in generation 1 gives 0x100000001. Ids carry no record address,
    // so they survive m_nodes growing.
    if (index == kNone)
        return wxTreeItemId();
    uintptr_t value = static_cast<uintptr_t>(index) + 1;
    if (sizeof(uintptr_t) >= 8)
        value |= static_cast<uintptr_t>(static_cast<uint64_t>(m_generation) << 32);
    return wxTreeItemId(reinterpret_cast<void*>(value));
}

// The reverse of IdOf, and the gate that ids from callers pass through. It gives kNone for the
// null id, an id of another generation, an index past the records and a deleted item, so callers
// have one value to test.
uint32_t RowTreeCtrl::IndexOf(const wxTreeItemId& item) const {
    uintptr_t value = reinterpret_cast<uintptr_t>(item.GetID());
    if (value == 0)
        return kNone;
    if (sizeof(uintptr_t) >= 8 &&
        static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32) != m_generation)
        return kNone;
    // A low half of zero wraps to 0xFFFFFFFF here and is then turned away by the range check.
    uint32_t index = static_cast<uint32_t>(value & 0xFFFFFFFFu) - 1;
    if (index >= m_nodes.size() || (m_nodes[index].flags & kDeleted) != 0)
        return kNone;
    return index;
}

// The pointer holds only until the next item is added, as m_nodes may then move its records. Code
// that adds items or sends events in between has to keep the index and look the record up again.
const RowTreeCtrl::Node* RowTreeCtrl::NodeOf(const wxTreeItemId& item) const {
    uint32_t index = IndexOf(item);
    return index == kNone ? nullptr : &m_nodes[index];
}

RowTreeCtrl::Node* RowTreeCtrl::NodeOf(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    return index == kNone ? nullptr : &m_nodes[index];
}

// A label is stored as its length, seven bits a byte with the high bit
// telling that another byte follows, then its UTF-8 bytes: one byte of length
// for the labels a tree of texts holds.
std::string_view RowTreeCtrl::LabelUtf8(const Node& node) const {
    const char* at = m_labelBytes.data() + node.label;
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
        unsigned char byte = static_cast<unsigned char>(*at++);
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    return std::string_view(at, length);
}

wxString RowTreeCtrl::LabelOf(const Node& node) const {
    std::string_view bytes = LabelUtf8(node);
    if (bytes.empty())
        return wxString();
    // Unchecked conversion skips validation, so whoever stores a label through the UTF-8 calls
    // must pass valid UTF-8.
    return wxString::FromUTF8Unchecked(bytes.data(), bytes.size());
}

namespace {

// The length of a label as the tree keeps it before the label's bytes: seven
// bits a byte, the lowest first, the high bit set on every byte but the last.
// Returns the number of bytes written to prefix.
size_t EncodeLabelLength(size_t length, char (&prefix)[10]) {
    size_t prefixSize = 0;
    for (size_t rest = length;; rest >>= 7) {
        prefix[prefixSize++] = static_cast<char>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0));
        if (rest < 0x80)
            break;
    }
    return prefixSize;
}

}  // namespace

// A renamed label is appended; the old bytes stay until the items are all
// deleted, which a rename or two per session does not make worth compacting.
void RowTreeCtrl::StoreLabel(Node& node, const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    StoreLabelUtf8(node, utf8.data(), utf8.length());
}

// Both figures are totals for the whole tree, not additions to what it holds. The label bytes
// should include the length prefix, one byte for each label under 128 bytes. Too low a figure only
// costs regrowth.
void RowTreeCtrl::ReserveItems(size_t items, size_t labelBytes) {
    m_nodes.reserve(items);
    m_labelBytes.reserve(labelBytes);
}

// The node's offset is taken before the bytes go in, so it points at the prefix. The bytes must
// not come from m_labelBytes itself, as the inserts may move that buffer while they are being
// read. The cached width belongs to the old text and is dropped last.
void RowTreeCtrl::StoreLabelUtf8(Node& node, const char* bytes, size_t length) {
    char prefix[10];
    size_t prefixSize = EncodeLabelLength(length, prefix);
    node.label = static_cast<uint32_t>(m_labelBytes.size());
    m_labelBytes.insert(m_labelBytes.end(), prefix, prefix + prefixSize);
    m_labelBytes.insert(m_labelBytes.end(), bytes, bytes + length);
    ForgetWidth(node);
}

// Marks the width as unknown and moves the tree-wide counter on, so a change to one item's width
// can be noticed without looking through the items. Whatever alters a label or its font has to
// come through here.
void RowTreeCtrl::ForgetWidth(Node& node) {
    node.width = -1;
    m_widthEpoch++;
}

// Turns a colour into a small number that fits half a byte of the record. 0 means no colour, so
// entries count from one: the third distinct colour gets 3 and PaletteColour reads m_palette[2]
// for it. Entries stay until DeleteAllItems, even when no item uses them any more.
uint8_t RowTreeCtrl::PaletteIndex(const wxColour& colour) {
    if (!colour.IsOk())
        return 0;
    for (size_t i = 0; i < m_palette.size(); i++) {
        if (m_palette[i] == colour)
            return static_cast<uint8_t>(i + 1);
    }
    if (m_palette.size() >= kPaletteSize)
        return 0;  // more colours than a tree of labels uses: shown uncoloured
    m_palette.push_back(colour);
    return static_cast<uint8_t>(m_palette.size());
}

wxColour RowTreeCtrl::PaletteColour(uint8_t index) const {
    return index == 0 ? wxNullColour : m_palette[index - 1u];
}

// Counts the steps up to the root: the root is 0, its children 1.
int RowTreeCtrl::DepthOf(uint32_t index) const {
    int depth = 0;
    for (uint32_t at = m_nodes[index].parent; at != kNone; at = m_nodes[at].parent)
        depth++;
    return depth;
}

// The mark set by SetItemHasChildren gives an item a button before it has children, so that a
// handler of the expanding event can add them when they are first needed.
bool RowTreeCtrl::HasButton(const Node& node) const {
    return node.firstChild != kNone || (node.flags & kHasChildrenMark) != 0;
}

// ---------------------------------------------------------------------------
// Attributes

unsigned int RowTreeCtrl::GetCount() const {
    // Deleted items keep their records until the tree is cleared, so the size of m_nodes would
    // count too many.
    return m_liveCount;
}

void RowTreeCtrl::SetIndent(unsigned int indent) {
    m_indent = indent;
    RowsChanged();
}

void RowTreeCtrl::SetImageList(wxImageList* imageList) {
    wxWithImages::SetImageList(imageList);
    MeasureRowHeight();
    RowsChanged();
}

void RowTreeCtrl::SetStateImageList(wxImageList* imageList) {
    m_imagesState.SetImageList(imageList);
}

wxString RowTreeCtrl::GetItemText(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node == nullptr ? wxString() : LabelOf(*node);
}

// Compares the stored bytes directly, without building a wxString. The match is exact: case
// counts, and so do different encodings of the same accented letter.
bool RowTreeCtrl::ItemLabelIs(const wxTreeItemId& item, std::string_view utf8) const {
    const Node* node = NodeOf(item);
    return node != nullptr && LabelUtf8(*node) == utf8;
}

int RowTreeCtrl::GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which) const {
    const Node* node = NodeOf(item);
    if (node == nullptr || which < 0 || which >= wxTreeItemIcon_Max)
        return -1;
    return node->images[which];
}

wxTreeItemData* RowTreeCtrl::GetItemData(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node == nullptr ? nullptr : node->data;
}

wxColour RowTreeCtrl::GetItemTextColour(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    // The two palette numbers share one byte, text colour in the low four bits and background in
    // the high four: 0x23 is text colour 3 on background 2.
    return node == nullptr ? wxNullColour : PaletteColour(node->colours & 0x0F);
}

wxColour RowTreeCtrl::GetItemBackgroundColour(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node == nullptr ? wxNullColour : PaletteColour(node->colours >> 4);
}

wxFont RowTreeCtrl::GetItemFont(const wxTreeItemId& item) const {
    uint32_t index = IndexOf(item);
    const wxFont* own = index != kNone ? OwnFont(index) : nullptr;
    return own != nullptr ? *own : wxNullFont;
}

// A font set for the item wins over bold, and null means the tree's normal font. The fonts sit in
// a map outside the records because few items are expected to have one; the pointer is good until
// that item's entry is erased.
const wxFont* RowTreeCtrl::OwnFont(uint32_t index) const {
    auto found = m_fonts.find(index);
    if (found != m_fonts.end())
        return &found->second;
    return (m_nodes[index].flags & kBold) != 0 ? &m_boldFont : nullptr;
}

void RowTreeCtrl::SetItemText(const wxTreeItemId& item, const wxString& text) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    // The label has to be stored first, as that drops the old width and the estimate below must be
    // made from the new text.
    StoreLabel(m_nodes[index], text);
    // The scroll extent follows at once: a longer name may need the scrollbar.
    if (RowOf(index) != kNone)
        m_extent = std::max(m_extent, LabelLeft(index) + EstimatedWidth(index) + 2);
    UpdateScrollbars();
    RefreshItem(index);
}

void RowTreeCtrl::SetItemImage(const wxTreeItemId& item, int image, wxTreeItemIcon which) {
    Node* node = NodeOf(item);
    if (node == nullptr || which < 0 || which >= wxTreeItemIcon_Max)
        return;
    node->images[which] = ImageIndex(image);
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    // Like the toolkit's trees, the tree owns the data: a replaced one goes.
    if (node->data != data)
        delete node->data;
    node->data = data;
    // The data object is told its item, so that its GetId answers correctly.
    if (data != nullptr)
        data->SetId(item);
}

void RowTreeCtrl::SetItemHasChildren(const wxTreeItemId& item, bool has) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    node->flags = has ? (node->flags | kHasChildrenMark) : (node->flags & ~kHasChildrenMark);
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemBold(const wxTreeItemId& item, bool bold) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    // Bold changes the glyph widths, so the cached width is dropped along with the change of flag.
    node->flags = bold ? (node->flags | kBold) : (node->flags & ~kBold);
    ForgetWidth(*node);
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemDropHighlight(const wxTreeItemId& item, bool highlight) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    node->flags = highlight ? (node->flags | kDropHighlight) : (node->flags & ~kDropHighlight);
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    uint8_t index = PaletteIndex(colour);
    // Setting the colour an item already has costs no repaint.
    if ((node->colours & 0x0F) == index)
        return;
    node->colours = static_cast<uint8_t>((node->colours & 0xF0) | index);
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour) {
    Node* node = NodeOf(item);
    if (node == nullptr)
        return;
    node->colours = static_cast<uint8_t>((node->colours & 0x0F) | (PaletteIndex(colour) << 4));
    RefreshItem(IndexOf(item));
}

void RowTreeCtrl::SetItemFont(const wxTreeItemId& item, const wxFont& font) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    // An invalid font takes the item's own font away, and OwnFont then falls back to bold or the
    // normal font.
    if (font.IsOk())
        m_fonts[index] = font;
    else
        m_fonts.erase(index);
    ForgetWidth(m_nodes[index]);
    RefreshItem(index);
}

// This tree keeps no item states: reading gives none, and setting one does nothing.
int RowTreeCtrl::DoGetItemState(const wxTreeItemId& WXUNUSED(item)) const {
    return wxTREE_ITEMSTATE_NONE;
}

void RowTreeCtrl::DoSetItemState(const wxTreeItemId& WXUNUSED(item), int WXUNUSED(state)) {}

// ---------------------------------------------------------------------------
// State and navigation

bool RowTreeCtrl::IsVisible(const wxTreeItemId& item) const {
    uint32_t row = RowOf(IndexOf(item));
    if (row == kNone)
        return false;
    return (int)row >= m_firstRow && (int)row < m_firstRow + VisibleRowCount();
}

bool RowTreeCtrl::ItemHasChildren(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node != nullptr && HasButton(*node);
}

bool RowTreeCtrl::IsExpanded(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node != nullptr && (node->flags & kExpanded) != 0;
}

bool RowTreeCtrl::IsSelected(const wxTreeItemId& item) const {
    uint32_t index = IndexOf(item);
    // The test against kNone matters: with nothing selected m_selection is kNone too, and an
    // invalid item would otherwise count as selected.
    return index != kNone && index == m_selection;
}

bool RowTreeCtrl::IsBold(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node != nullptr && (node->flags & kBold) != 0;
}

// Counts the items below this one, without the item itself. It walks the links each time, so the
// recursive count costs a visit to every descendant.
size_t RowTreeCtrl::GetChildrenCount(const wxTreeItemId& item, bool recursively) const {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return 0;
    size_t count = 0;
    for (uint32_t child = m_nodes[index].firstChild; child != kNone; child = m_nodes[child].next) {
        count++;
        if (recursively)
            count += GetChildrenCount(IdOf(child), true);
    }
    return count;
}

wxTreeItemId RowTreeCtrl::GetRootItem() const {
    return IdOf(m_root);
}

wxTreeItemId RowTreeCtrl::GetSelection() const {
    return IdOf(m_selection);
}

size_t RowTreeCtrl::GetSelections(wxArrayTreeItemIds& selections) const {
    selections.clear();
    if (m_selection != kNone)
        selections.push_back(IdOf(m_selection));
    return selections.size();
}

wxTreeItemId RowTreeCtrl::GetFocusedItem() const {
    return IdOf(m_focused);
}

void RowTreeCtrl::ClearFocusedItem() {
    uint32_t old = m_focused;
    m_focused = kNone;
    RefreshItem(old);
}

// Moves the keyboard row without touching the selection or sending events. An invalid item leaves
// no row focused. Both the old and the new row are repainted.
void RowTreeCtrl::SetFocusedItem(const wxTreeItemId& item) {
    uint32_t old = m_focused;
    m_focused = IndexOf(item);
    RefreshItem(old);
    RefreshItem(m_focused);
}

wxTreeItemId RowTreeCtrl::GetItemParent(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node == nullptr ? wxTreeItemId() : IdOf(node->parent);
}

// The cookie holds the id of the child to hand out next.
wxTreeItemId RowTreeCtrl::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    const Node* node = NodeOf(item);
    if (node == nullptr || node->firstChild == kNone) {
        cookie = nullptr;
        return wxTreeItemId();
    }
    wxTreeItemId first = IdOf(node->firstChild);
    // The next child is looked up before this one is handed out, so the caller may delete the
    // child it was given and go on. With children A, B and C, the first call returns A and leaves
    // B in the cookie.
    cookie = IdOf(m_nodes[node->firstChild].next).GetID();
    return first;
}

wxTreeItemId RowTreeCtrl::GetNextChild(const wxTreeItemId& WXUNUSED(item),
                                       wxTreeItemIdValue& cookie) const {
    // The cookie goes through the same checks as any id, so the walk ends if the child it names
    // has been deleted in the meantime.
    uint32_t index = IndexOf(wxTreeItemId(cookie));
    if (index == kNone) {
        cookie = nullptr;
        return wxTreeItemId();
    }
    cookie = IdOf(m_nodes[index].next).GetID();
    return IdOf(index);
}

wxTreeItemId RowTreeCtrl::GetLastChild(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    if (node == nullptr || node->firstChild == kNone)
        return wxTreeItemId();
    // The first child's prev points at the last child, so the end of the list is found without
    // walking it. The next links are not circular: the last child's next is kNone.
    return IdOf(m_nodes[node->firstChild].prev);
}

wxTreeItemId RowTreeCtrl::GetNextSibling(const wxTreeItemId& item) const {
    const Node* node = NodeOf(item);
    return node == nullptr ? wxTreeItemId() : IdOf(node->next);
}

wxTreeItemId RowTreeCtrl::GetPrevSibling(const wxTreeItemId& item) const {
    uint32_t index = IndexOf(item);
    if (index == kNone || m_nodes[index].parent == kNone)
        return wxTreeItemId();
    // The first child's prev is the last child, not a sibling before it.
    if (m_nodes[m_nodes[index].parent].firstChild == index)
        return wxTreeItemId();
    return IdOf(m_nodes[index].prev);
}

wxTreeItemId RowTreeCtrl::GetFirstVisibleItem() const {
    // The row list has to be current before it is read; the index is then held to the last row, as
    // m_firstRow may lie beyond a list that has become shorter.
    EnsureRows();
    if (m_rows.empty())
        return wxTreeItemId();
    return IdOf(m_rows[std::min<size_t>((size_t)m_firstRow, m_rows.size() - 1)]);
}

wxTreeItemId RowTreeCtrl::GetNextVisible(const wxTreeItemId& item) const {
    uint32_t row = RowOf(IndexOf(item));
    if (row == kNone || row + 1 >= m_rows.size())
        return wxTreeItemId();
    // Visible means on screen: a row below the window is not.
    if ((int)row + 1 >= m_firstRow + VisibleRowCount())
        return wxTreeItemId();
    return IdOf(m_rows[row + 1]);
}

wxTreeItemId RowTreeCtrl::GetPrevVisible(const wxTreeItemId& item) const {
    uint32_t row = RowOf(IndexOf(item));
    // The top row on screen has no visible predecessor, even when rows exist above it.
    if (row == kNone || row == 0 || (int)row <= m_firstRow)
        return wxTreeItemId();
    return IdOf(m_rows[row - 1]);
}

// ---------------------------------------------------------------------------
// Adding and deleting

uint32_t RowTreeCtrl::NewNode(const wxString& text, int image, int selImage, wxTreeItemData* data) {
    // The new record has no parent yet: LinkChild puts it among its siblings, or AddRoot makes it
    // the root.
    uint32_t index = AddNode(image, selImage, data);
    StoreLabel(m_nodes[index], text);
    return index;
}

uint32_t RowTreeCtrl::NewNodeUtf8(const char* label, size_t length, int image, int selImage,
                                  wxTreeItemData* data) {
    uint32_t index = AddNode(image, selImage, data);
    StoreLabelUtf8(m_nodes[index], label, length);
    return index;
}

// Records are added at the end, and the slots of deleted items are not reused, so an index names
// one item until DeleteAllItems. Adding may move every record: Node references and pointers taken
// before this call are no longer good, while indices are. The label is left for the caller to
// store.
uint32_t RowTreeCtrl::AddNode(int image, int selImage, wxTreeItemData* data) {
    uint32_t index = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    Node& node = m_nodes.back();
    node.images[wxTreeItemIcon_Normal] = ImageIndex(image);
    node.images[wxTreeItemIcon_Selected] = ImageIndex(selImage);
    node.data = data;
    if (data != nullptr)
        data->SetId(IdOf(index));
    m_liveCount++;
    return index;
}

// Puts a record into its parent's child list behind after, which must be a child of that parent,
// or in front when after is kNone. It keeps two rules the other methods rely on: the first child's
// prev is the last child, and the last child's next is kNone.
void RowTreeCtrl::LinkChild(uint32_t parent, uint32_t child, uint32_t after) {
    Node& owner = m_nodes[parent];
    Node& node = m_nodes[child];
    node.parent = parent;
    if (owner.firstChild == kNone) {
        owner.firstChild = child;
        // An only child is also the last one, so its prev points at itself.
        node.prev = child;
        node.next = kNone;
    } else if (after == kNone) {  // becomes the first child
        uint32_t first = owner.firstChild;
        // The new first child takes over the pointer to the last child from the one it displaces.
        node.prev = m_nodes[first].prev;
        node.next = first;
        m_nodes[first].prev = child;
        owner.firstChild = child;
    } else {
        // Adding X after A in the list A, B sets A.next and B.prev to X. Adding it after B instead
        // leaves X.next at kNone, and A.prev has to move from B to X, the new last child.
        uint32_t last = m_nodes[owner.firstChild].prev;
        node.prev = after;
        node.next = m_nodes[after].next;
        m_nodes[after].next = child;
        if (node.next != kNone)
            m_nodes[node.next].prev = child;
        else if (after == last)
            m_nodes[owner.firstChild].prev = child;
    }
    // Under a closed parent the new item adds no row, so filling one does not disturb the row
    // list.
    if ((owner.flags & kExpanded) != 0)
        RowsChanged();
}

// Takes an item out of its parent's list, with its own subtree still attached. The root has no
// parent and is left alone. Removing C from A, B, C sets B.next to kNone and A.prev to B, so the
// first child again points at the last.
void RowTreeCtrl::Unlink(uint32_t index) {
    Node& node = m_nodes[index];
    if (node.parent == kNone)
        return;
    Node& owner = m_nodes[node.parent];
    if (owner.firstChild == index) {
        owner.firstChild = node.next;
        if (node.next != kNone)
            m_nodes[node.next].prev = node.prev;  // keeps pointing at the last child
    } else {
        m_nodes[node.prev].next = node.next;
        if (node.next != kNone)
            m_nodes[node.next].prev = node.prev;
        else
            m_nodes[owner.firstChild].prev = node.prev;
    }
    node.parent = node.next = node.prev = kNone;
}

wxTreeItemId RowTreeCtrl::AddRoot(const wxString& text, int image, int selImage,
                                  wxTreeItemData* data) {
    if (m_root != kNone)
        return wxTreeItemId();  // one root per tree
    m_root = NewNode(text, image, selImage, data);
    // As in the toolkit's tree, a shown root starts as the current item,
    // without selection events: the keyboard has somewhere to begin.
    if (!HasFlag(wxTR_HIDE_ROOT) && !HasFlag(wxTR_MULTIPLE))
        m_selection = m_focused = m_root;
    RowsChanged();
    return IdOf(m_root);
}

wxTreeItemId RowTreeCtrl::DoInsertItem(const wxTreeItemId& parent, size_t pos, const wxString& text,
                                       int image, int selImage, wxTreeItemData* data) {
    uint32_t owner = IndexOf(parent);
    if (owner == kNone)
        return wxTreeItemId();
    uint32_t after = kNone;
    // A position of -1 appends. Otherwise the walk stops behind pos children: with A, B, C and
    // position 2, after is B and the new item goes before C. Position 0 leaves after at kNone,
    // which means the front, and a position past the end appends.
    if (pos == (size_t)-1) {
        uint32_t first = m_nodes[owner].firstChild;
        after = first == kNone ? kNone : m_nodes[first].prev;
    } else {
        for (uint32_t child = m_nodes[owner].firstChild; child != kNone && pos > 0; pos--) {
            after = child;
            child = m_nodes[child].next;
        }
    }
    uint32_t index = NewNode(text, image, selImage, data);
    LinkChild(owner, index, after);
    return IdOf(index);
}

wxTreeItemId RowTreeCtrl::AppendItemUtf8(const wxTreeItemId& parent, const char* label,
                                         size_t length, int image, int selImage,
                                         wxTreeItemData* data) {
    uint32_t owner = IndexOf(parent);
    if (owner == kNone)
        return wxTreeItemId();
    uint32_t first = m_nodes[owner].firstChild;
    uint32_t index = NewNodeUtf8(label, length, image, selImage, data);
    // The last child is passed as after, read through the first child's prev, so appending takes
    // the same time however many children there are.
    LinkChild(owner, index, first == kNone ? kNone : m_nodes[first].prev);
    return IdOf(index);
}

wxTreeItemId RowTreeCtrl::DoInsertAfter(const wxTreeItemId& parent, const wxTreeItemId& idPrevious,
                                        const wxString& text, int image, int selImage,
                                        wxTreeItemData* data) {
    uint32_t owner = IndexOf(parent);
    uint32_t after = IndexOf(idPrevious);
    // A previous item that is invalid puts the new one first; one that belongs to another parent
    // is refused, as linking behind it would mix two child lists.
    if (owner == kNone || (after != kNone && m_nodes[after].parent != owner))
        return wxTreeItemId();
    uint32_t index = NewNode(text, image, selImage, data);
    LinkChild(owner, index, after);
    return IdOf(index);
}

// Every item removed is announced, children before their parent, while it can
// still be read.
void RowTreeCtrl::DeleteSubtree(uint32_t index) {
    for (uint32_t child = m_nodes[index].firstChild; child != kNone;) {
        uint32_t next = m_nodes[child].next;
        DeleteSubtree(child);
        child = next;
    }
    SendTreeEvent(wxEVT_TREE_DELETE_ITEM, index);
    // The record is looked up only now: handlers called for the children or for this item may have
    // added items and moved the records.
    Node& node = m_nodes[index];
    delete node.data;
    node.data = nullptr;
    node.firstChild = kNone;
    // The slot stays behind as deleted, which makes IndexOf refuse its id from here on. All other
    // flags go with it.
    node.flags = kDeleted;
    m_fonts.erase(index);
    m_liveCount--;
}

// The selection or keyboard row inside a removed subtree is dropped without
// events: no handler may read an item that is going.
void RowTreeCtrl::ForgetSelectionWithin(uint32_t index) {
    auto within = [&](uint32_t item) {
        // Walks up from the item through its parents, so the removed item itself counts as within.
        // This needs the parent links, and therefore runs before the subtree is taken apart.
        for (uint32_t at = item; at != kNone; at = m_nodes[at].parent) {
            if (at == index)
                return true;
        }
        return false;
    };
    if (m_selection != kNone && within(m_selection))
        m_selection = kNone;
    if (m_focused != kNone && within(m_focused))
        m_focused = kNone;
    if (m_pressed != kNone && within(m_pressed))
        m_pressed = kNone;
    if (m_renameItem != kNone && within(m_renameItem)) {
        m_renameTimer.Stop();
        m_renameItem = kNone;
    }
    // The edit is closed with its changes discarded while the item's id still resolves; after the
    // deletion it would not.
    if (m_editItem != kNone && within(m_editItem))
        EndEditLabel(IdOf(m_editItem), true);
    m_tipItem = kNone;
}

void RowTreeCtrl::Delete(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    // The order matters: selection and editing are let go first, then the item leaves its parent's
    // list and m_root, and only then do the delete events go out. Handlers thus find the subtree
    // no longer reachable from the tree, though its items can still be read by id. The rows are
    // renewed last.
    ForgetSelectionWithin(index);
    Unlink(index);
    if (index == m_root)
        m_root = kNone;
    DeleteSubtree(index);
    RowsChanged();
}

void RowTreeCtrl::DeleteChildren(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    // Each Delete unlinks the first child, so the loop reads the list anew until it is empty.
    while (m_nodes[index].firstChild != kNone)
        Delete(IdOf(m_nodes[index].firstChild));
}

void RowTreeCtrl::DeleteAllItems() {
    // Deleting through the root sends the delete events and frees the item data; clearing m_nodes
    // alone would do neither.
    if (m_root != kNone)
        Delete(IdOf(m_root));
    // A fresh generation: ids kept from before never name a new item. The
    // blocks are kept: a refill (a filter changed) makes about as many items
    // again, and handing a block of millions of records back to the
    // allocator only to grow it anew, doubling by doubling, costs more than
    // the fill.
    m_nodes.clear();
    m_labelBytes.clear();
    m_fonts.clear();
    m_palette.clear();
    m_liveCount = 0;
    m_root = m_selection = m_focused = m_pressed = m_tipItem = kNone;
    m_generation++;
    // After 0xFFFFFFFF the counter wraps, and 0 is skipped.
    if (m_generation == 0)
        m_generation = 1;
    m_firstRow = 0;
    RowsChanged();
}

// ---------------------------------------------------------------------------
// Expanding, selecting

bool RowTreeCtrl::SendTreeEvent(wxEventType type, uint32_t index, wxTreeEvent* filled) {
    wxTreeEvent own(type, this, IdOf(index));
    wxTreeEvent& event = filled != nullptr ? *filled : own;
    event.SetEventObject(this);
    event.SetItem(IdOf(index));
    HandleWindowEvent(event);
    return event.IsAllowed();
}

void RowTreeCtrl::ExpandIndex(uint32_t index, bool expand) {
    Node& node = m_nodes[index];
    if (((node.flags & kExpanded) != 0) == expand)
        return;
    if (expand && !HasButton(node))
        return;  // nothing to show
    if (!SendTreeEvent(expand ? wxEVT_TREE_ITEM_EXPANDING : wxEVT_TREE_ITEM_COLLAPSING, index))
        return;
    if (expand) {
        // The record is looked up again instead of using node: a handler of the expanding event
        // may have added children, and the records may have moved.
        m_nodes[index].flags |= kExpanded;
    } else {
        m_nodes[index].flags &= ~kExpanded;
        // A selection inside the closed item moves up to it, as the
        // keyboard could not reach it any more.
        for (uint32_t at = m_selection; at != kNone; at = m_nodes[at].parent) {
            if (m_nodes[at].parent == index) {
                SelectIndex(index);
                break;
            }
        }
    }
    RowsChanged();
    SendTreeEvent(expand ? wxEVT_TREE_ITEM_EXPANDED : wxEVT_TREE_ITEM_COLLAPSED, index);
}

void RowTreeCtrl::Expand(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index != kNone)
        ExpandIndex(index, true);
}

void RowTreeCtrl::Collapse(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index != kNone)
        ExpandIndex(index, false);
}

void RowTreeCtrl::CollapseAndReset(const wxTreeItemId& item) {
    // Collapsing first lets a selection among the children move up to the item; deleting them
    // straight away would drop it without an event.
    Collapse(item);
    DeleteChildren(item);
}

void RowTreeCtrl::Toggle(const wxTreeItemId& item) {
    if (IsExpanded(item))
        Collapse(item);
    else
        Expand(item);
}

bool RowTreeCtrl::SelectIndex(uint32_t index) {
    if (index == kNone)
        return false;
    // Selecting the selected item again sends no events and counts as success; only the keyboard
    // row is brought back to it.
    if (index == m_selection) {
        if (m_focused != index) {
            uint32_t old = m_focused;
            m_focused = index;
            RefreshItem(old);
            RefreshItem(index);
        }
        return true;
    }
    wxTreeEvent changing(wxEVT_TREE_SEL_CHANGING, this, IdOf(index));
    changing.SetOldItem(IdOf(m_selection));
    if (!SendTreeEvent(wxEVT_TREE_SEL_CHANGING, index, &changing))
        return false;
    if (IndexOf(IdOf(index)) == kNone)
        return false;  // a handler deleted it
    // The old selection is read after the changing event, since a handler may itself have altered
    // or deleted it.
    uint32_t old = m_selection;
    uint32_t oldFocus = m_focused;
    // Both are set before the changed event, so handlers that ask for the selection get the new
    // item.
    m_selection = m_focused = index;
    EnsureVisible(IdOf(index));
    RefreshItem(old);
    RefreshItem(oldFocus);
    RefreshItem(index);
    wxTreeEvent changed(wxEVT_TREE_SEL_CHANGED, this, IdOf(index));
    changed.SetOldItem(IdOf(old));
    SendTreeEvent(wxEVT_TREE_SEL_CHANGED, index, &changed);
    return true;
}

void RowTreeCtrl::SelectItem(const wxTreeItemId& item, bool select) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    if (select) {
        SelectIndex(index);
    } else if (index == m_selection) {
        // Taking the selection away this way sends no events and leaves the keyboard row where it
        // is.
        m_selection = kNone;
        RefreshItem(index);
    }
}

void RowTreeCtrl::Unselect() {
    uint32_t old = m_selection;
    m_selection = kNone;
    RefreshItem(old);
}

void RowTreeCtrl::UnselectAll() {
    Unselect();
}

void RowTreeCtrl::SelectChildren(const wxTreeItemId& parent) {
    // Single selection: the first child stands for them.
    wxTreeItemIdValue cookie;
    wxTreeItemId first = GetFirstChild(parent, cookie);
    if (first.IsOk())
        SelectItem(first);
}

void RowTreeCtrl::EnsureVisible(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    // Opens every closed ancestor, from the nearest one up. A handler may veto one of these, in
    // which case the item gets no row and there is nothing to scroll to.
    for (uint32_t at = m_nodes[index].parent; at != kNone; at = m_nodes[at].parent) {
        if ((m_nodes[at].flags & kExpanded) == 0)
            ExpandIndex(at, true);
    }
    uint32_t row = RowOf(index);
    if (row == kNone)
        return;
    // At least one row is assumed, so that in a window too low for a full row the sum below does
    // not scroll past the item.
    int shown = std::max(1, VisibleRowCount());
    if ((int)row < m_firstRow)
        ScrollToRow((int)row);
    else if ((int)row >= m_firstRow + shown)
        ScrollToRow((int)row - shown + 1);
}

// Brings the item's row to the top even if it is already on screen, and opens no ancestors: an
// item inside a closed one is left alone.
void RowTreeCtrl::ScrollTo(const wxTreeItemId& item) {
    uint32_t row = RowOf(IndexOf(item));
    if (row != kNone)
        ScrollToRow((int)row);
}

// ---------------------------------------------------------------------------
// Sorting

void RowTreeCtrl::SortChildren(const wxTreeItemId& item) {
    uint32_t index = IndexOf(item);
    if (index == kNone)
        return;
    std::vector<uint32_t> children;
    for (uint32_t child = m_nodes[index].firstChild; child != kNone; child = m_nodes[child].next)
        children.push_back(child);
    if (children.size() < 2)
        return;
    // Children that compare equal keep their order. OnCompareItems can be overridden and has to
    // give a consistent order, as std::stable_sort requires; it must not add or delete items,
    // because the list of indices is already taken.
    std::stable_sort(children.begin(), children.end(), [this](uint32_t a, uint32_t b) {
        return OnCompareItems(IdOf(a), IdOf(b)) < 0;
    });
    // Only the links are rewritten: the records stay in place, so ids, selection and item data
    // remain valid. For the order C, A, B the first child C gets prev B, the last child, and B
    // gets next kNone.
    m_nodes[index].firstChild = children.front();
    for (size_t i = 0; i < children.size(); i++) {
        Node& node = m_nodes[children[i]];
        node.prev = i == 0 ? children.back() : children[i - 1];
        node.next = i + 1 < children.size() ? children[i + 1] : kNone;
    }
    if ((m_nodes[index].flags & kExpanded) != 0)
        RowsChanged();
}
