#include "src/XTreeCtrl.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Common/Debug/Log.h"
#include "PC/File/FileIO.h"
#include "src/CompactToolBar.h"
#include "src/Encoding.h"
#include "src/TextEditor.h"
#include "src/XTreeSearch.h"

#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
#include <gtk/gtk.h>
#endif

namespace {

// GTK's overlay scrollbars fade in and out frame by frame after every scroll
// and pointer move, and each frame repaints the whole tree under them; the
// generic tree walks every item on each paint, so with many rows expanded a
// selection kept the process busy for a second. Plain scrollbars are drawn
// once per change.
void UsePlainScrollbars(wxWindow* window) {
#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
    GtkWidget* widget = window->GetHandle();
    if (widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
#else
    (void)window;
#endif
}
// The tool images live in the program's own resources; the image folder is
// made current while they are loaded, and the previous folder comes back.
class ImageFolderScope {
public:
    explicit ImageFolderScope(const char* folder) {
        PushDir(1);
        ChangeDir(folder, 0);
    }
    ~ImageFolderScope() { PopDir(1); }
};

std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrlBase& tree, const wxTreeItemId& item) {
    std::vector<wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        children.push_back(child);
    return children;
}

}  // namespace

// One search: the folded label match is prepared once. The tree's own sibling
// steps look the element up among all its siblings each time, so a run of
// siblings is walked through a list of them instead: a group of thousands of
// texts is searched in time linear in its size.
class XTreeCtrl::Search {
public:
    Search(XTreeCtrl& tree, const char* text, bool forward)
        : m_tree(tree), m_text(text), m_labels(text), m_forward(forward) {}

    // The run of siblings that begins at start.
    void FromItem(const wxTreeItemId& start) {
        wxTreeItemId parent = m_tree.GetItemParent(start);
        if (!parent.IsOk()) {
            Run({start}, 0);
            return;
        }
        std::vector<wxTreeItemId> siblings = ChildrenOf(m_tree, parent);
        for (size_t i = 0; i < siblings.size(); i++) {
            if (siblings[i] == start) {
                Run(siblings, (long)i);
                return;
            }
        }
    }

private:
    void Run(const std::vector<wxTreeItemId>& items, long pos) {
        long step = m_forward ? 1 : -1;
        for (; pos >= 0 && pos < (long)items.size() && !m_tree.m_found.IsOk(); pos += step) {
            const wxTreeItemId& item = items[pos];
            if (m_tree.ItemHasChildren(item)) {
                std::vector<wxTreeItemId> children = ChildrenOf(m_tree, item);
                if (!children.empty())
                    Run(children, m_forward ? 0 : (long)children.size() - 1);
            }
            if (item == m_tree.m_root || m_tree.m_found.IsOk())
                return;
            if (Matches(item)) {
                m_tree.m_found = item;
                m_tree.SelectItem(item);
                m_tree.EnsureVisible(item);
                return;
            }
        }
    }

    bool Matches(const wxTreeItemId& item) const {
        if (m_tree.m_match != nullptr)
            return m_tree.m_match(m_text, item, m_tree.m_matchData) != 0;
        return m_labels.Matches(m_tree.GetItemText(item));
    }

    XTreeCtrl& m_tree;
    const char* m_text;
    xtree::LabelMatcher m_labels;
    bool m_forward;
};

XTreeCtrl::XTreeCtrl(wxWindow* parent, const char* imageFolder, long style, wxWindowID id,
                     const wxPoint& pos, const wxSize& size)
    : m_imageFolder(imageFolder), m_scrollTimer(this) {
    m_panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(column);

    Create(m_panel, id, pos, size, style, wxDefaultValidator, "treeCtrl");
    UsePlainScrollbars(this);
    column->Add(this, 1, wxEXPAND | wxFIXED_MINSIZE, 0);

    wxBoxSizer* searchRow = new wxBoxSizer(wxHORIZONTAL);
    m_toolbar =
        new wxToolBar(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                      wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER, "toolbar");
    m_toolbar->SetToolBitmapSize(wxSize(14, 14));
    m_toolbar->SetMargins(0, 0);

    // Enter steps through the matches; it must never press the dialog's
    // default button.
    m_text =
        new wxTextCtrl(m_panel, ID_SEARCH, wxEmptyString, wxDefaultPosition,
                       wxSize(wxDefaultCoord, 18), wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    m_text->Bind(wxEVT_KEY_DOWN, &XTreeCtrl::OnFieldKey, this);
    // Every search text fits the 260-byte buffers it is handed to, so typing
    // can never overflow one.
    m_text->SetMaxLength(xtree::kMaxSearchLength);
    // Centred: the toolkit's tool buttons may be taller than the field.
    searchRow->Add(m_text, 1, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL, 0);
    searchRow->Add(m_toolbar, 0, 0);

    {
        ImageFolderScope folder(m_imageFolder);
        AddTool(TOOL_NEXT, "Next Element", "nextDn", wxITEM_NORMAL, "Next Element (Enter)");
        AddTool(TOOL_PREV, "Previous Element", "nextUp", wxITEM_NORMAL,
                "Previous Element (Shift+Enter)");
        m_toolbar->AddSeparator();
        AddTool(TOOL_FILTER, wxEmptyString, "filter", wxITEM_CHECK, "Filter Element/s");
    }
    m_toolbar->Bind(wxEVT_TOOL, &XTreeCtrl::OnNextElement, this, TOOL_NEXT);
    m_toolbar->Bind(wxEVT_TOOL, &XTreeCtrl::OnPrevElement, this, TOOL_PREV);
    m_toolbar->Bind(wxEVT_TOOL, &XTreeCtrl::OnFilterTool, this, TOOL_FILTER);

    BindFieldTo(false);
    Bind(wxEVT_TIMER, &XTreeCtrl::OnScrollTimer, this, m_scrollTimer.GetId());

    column->Add(searchRow, 0, wxEXPAND | wxFIXED_MINSIZE);

    wxAcceleratorEntry focusSearch(wxACCEL_CTRL, 'F', ID_SEARCH);
    SetAcceleratorTable(wxAcceleratorTable(1, &focusSearch));
}

XTreeCtrl::~XTreeCtrl() {
    // The toolbar is created after the tree, so when the panel destroys its
    // children the tree goes first and the toolbar is still there to delete.
    delete m_toolbar;
    // The owner hands the image list over with the non-owning setter.
    wxImageList* images = GetImageList();
    SetImageList(nullptr);
    delete images;
    m_scrollTimer.Stop();
}

void XTreeCtrl::AddTool(int id, const wxString& label, const char* image, wxItemKind kind,
                        const wxString& shortHelp) {
    wxBitmap bitmap = LoadResourceBitmap(image);
    m_toolbar->AddTool(id, label, bitmap, wxNullBitmap, kind, shortHelp);
}

wxTreeItemId XTreeCtrl::AppendCp1252Item(const wxTreeItemId& parent, const char* label, int image,
                                         int selImage, wxTreeItemData* data) {
#ifdef wxHAS_GENERIC_TREECTRL
    Cp1252ToUtf8(label, m_labelScratch);
    return AppendItemUtf8(parent, m_labelScratch.data(), m_labelScratch.size(), image, selImage,
                          data);
#else
    return AppendItem(parent, Cp1252ToWx(label), image, selImage, data);
#endif
}

void XTreeCtrl::ReserveItems(size_t items, size_t labelBytes) {
#ifdef wxHAS_GENERIC_TREECTRL
    XTreeCtrlBase::ReserveItems(items, labelBytes);
#else
    (void)items;
    (void)labelBytes;
#endif
}

void XTreeCtrl::SetTextSearch(TextMatchFunction match, void* data) {
    m_textMatch = match;
    m_matchData = data;
    {
        ImageFolderScope folder(m_imageFolder);
        AddTool(TOOL_SEARCH_IN_TEXT, wxEmptyString, "find_text", wxITEM_CHECK, "Search in Text");
    }
    m_toolbar->Bind(wxEVT_TOOL, &XTreeCtrl::OnSearchInTextTool, this, TOOL_SEARCH_IN_TEXT);
    m_toolbar->Realize();
    MakeToolBarCompact(m_toolbar);
}

void XTreeCtrl::AddOwnerFilter(const wxString& shortHelp, const char* image) {
    {
        ImageFolderScope folder(m_imageFolder);
        AddTool(TOOL_OWNER_FILTER, shortHelp, image, wxITEM_CHECK, shortHelp);
    }
    m_toolbar->Bind(wxEVT_TOOL, &XTreeCtrl::OnOwnerFilterTool, this, TOOL_OWNER_FILTER);
    m_toolbar->Realize();
    MakeToolBarCompact(m_toolbar);
}

bool XTreeCtrl::IsOwnerFilterOn() const {
    return m_toolbar->FindById(TOOL_OWNER_FILTER) != nullptr &&
           m_toolbar->GetToolState(TOOL_OWNER_FILTER);
}

void XTreeCtrl::UpdateLayout() {
    m_toolbar->Realize();
    MakeToolBarCompact(m_toolbar);
    m_panel->GetSizer()->Layout();
}

// ---------------------------------------------------------------------------
// Searching

void XTreeCtrl::SearchFrom(const wxTreeItemId& start, const char* text, bool forward, bool reset) {
    if (reset)
        m_found.Unset();
    if (!start.IsOk() || m_found.IsOk())
        return;
    Search(*this, text, forward).FromItem(start);
}

void XTreeCtrl::FindNext(const wxTreeItemId& item, const char* text, bool restore) {
    FindSibling(item, text, restore, true);
}

void XTreeCtrl::FindPrev(const wxTreeItemId& item, const char* text, bool restore) {
    FindSibling(item, text, restore, false);
}

// The element comes by value: it is often m_found itself, which is cleared here.
void XTreeCtrl::FindSibling(wxTreeItemId item, const char* text, bool restore, bool forward) {
    if (!item.IsOk())
        return;
    wxTreeItemId lastFound = m_found;
    if (restore)
        m_found.Unset();
    SearchFrom(forward ? GetNextSibling(item) : GetPrevSibling(item), text, forward, false);
    wxTreeItemId parent = GetItemParent(item);
    if (!m_found.IsOk() && parent.IsOk() && parent != m_root)
        FindSibling(parent, text, false, forward);
    if (restore && !m_found.IsOk())
        m_found = lastFound;
}

std::string XTreeCtrl::FieldText() {
    wxString value = m_text->GetValue();
    // Pasted text may hold characters no text of the project can hold; they
    // are taken out of the field rather than searched as something else.
    if (!xtree::IsWindows1252(value)) {
        long insertion = m_text->GetInsertionPoint();
        wxString kept = xtree::WithoutNonWindows1252(value);
        m_text->ChangeValue(kept);
        m_text->SetInsertionPoint(std::min<long>(insertion, (long)kept.length()));
        wxBell();
        value = kept;
    }
    return xtree::SearchTextBytes(value);
}

void XTreeCtrl::FocusField() {
    // Taking the focus selects the whole field under GTK: done on every
    // keystroke, the next key would replace what was typed.
    if (wxWindow::FindFocus() != m_text)
        m_text->SetFocus();
}

// A search that finds nothing must say so: the field turns red, and the
// owner may say it in words.
void XTreeCtrl::ShowSearchResult(bool found) {
    if (m_notFound == !found)
        return;
    m_notFound = !found;
    m_text->SetBackgroundColour(found ? wxNullColour : wxColour(255, 200, 200));
    m_text->SetForegroundColour(found ? wxNullColour : *wxBLACK);
    m_text->Refresh();
    if (m_searchResult != nullptr)
        m_searchResult(found, m_searchResultData);
}

void XTreeCtrl::BindFieldTo(bool filter) {
    m_text->Unbind(wxEVT_TEXT, &XTreeCtrl::OnSearch, this, ID_SEARCH);
    m_text->Unbind(wxEVT_TEXT, &XTreeCtrl::OnFilter, this, ID_SEARCH);
    if (filter)
        m_text->Bind(wxEVT_TEXT, &XTreeCtrl::OnFilter, this, ID_SEARCH);
    else
        m_text->Bind(wxEVT_TEXT, &XTreeCtrl::OnSearch, this, ID_SEARCH);
}

// ---------------------------------------------------------------------------
// Handlers

void XTreeCtrl::OnSearch(wxCommandEvent& event) {
    if (m_root.IsOk()) {
        m_found.Unset();
        std::string text = FieldText();
        TypingScope typing(m_searchTyping);
        if (!text.empty())
            SearchFrom(m_root, text.c_str(), true, true);
        ShowSearchResult(text.empty() || m_found.IsOk());
    }
    FocusField();
    event.Skip();
}

void XTreeCtrl::OnNextElement(wxCommandEvent& event) {
    if (m_found.IsOk())
        FindNext(m_found, FieldText().c_str(), true);
    event.Skip();
}

void XTreeCtrl::OnPrevElement(wxCommandEvent& event) {
    if (m_found.IsOk())
        FindPrev(m_found, FieldText().c_str(), true);
    event.Skip();
}

// Enter goes to the next match, Shift+Enter to the previous one.
void XTreeCtrl::OnFieldKey(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    TypingScope typing(m_searchTyping);
    std::string text = FieldText();
    if (text.empty())
        return;
    if (!m_found.IsOk())
        SearchFrom(m_root, text.c_str(), true, true);
    else if (GetSelection() != m_found)
        SelectItem(m_found);  // the owner refused the move to it before
    else if (event.ShiftDown())
        FindPrev(m_found, text.c_str(), true);
    else
        FindNext(m_found, text.c_str(), true);
}

void XTreeCtrl::OnFilter(wxCommandEvent& event) {
    if (m_filterCallback == nullptr) {
        LogError(LOG_CAT_EDITOR, "XTreeCtrl::OnFilter: callback not set!\n");
    } else {
        std::string text = FieldText();
        Freeze();
        wxTreeItemId selection = m_filterCallback(this, text.c_str());
        if (selection.IsOk())
            SelectItem(selection);
        ExpandAll();
        Thaw();
        // Expanding moved the rows: the selected text comes back into view.
        if (GetSelection().IsOk())
            EnsureVisible(GetSelection());
        ShowSearchResult(text.empty() || selection.IsOk());
    }
    FocusField();
    event.Skip();
}

void XTreeCtrl::OnFilterTool(wxCommandEvent& WXUNUSED(event)) {
    ApplyTools(RememberView());
}

void XTreeCtrl::ApplyTools(const View& view) {
    wxCommandEvent textEvent(wxEVT_TEXT, ID_SEARCH);
    textEvent.SetEventObject(m_text);
    if (m_toolbar->GetToolState(TOOL_FILTER)) {
        BindFieldTo(true);
        OnFilter(textEvent);
        // The text the user was on stays selected while it is a match.
        RestoreView(View{{}, view.selected, view.selectedIsChild});
    } else {
        BindFieldTo(false);
        if (m_filterCallback != nullptr)
            m_filterCallback(this, nullptr);
        RestoreView(view);
        OnSearch(textEvent);
    }
}

void XTreeCtrl::OnSearchInTextTool(wxCommandEvent& WXUNUSED(event)) {
    View view = RememberView();
    m_match = m_toolbar->GetToolState(TOOL_SEARCH_IN_TEXT) ? m_textMatch : nullptr;
    ApplyTools(view);
}

void XTreeCtrl::OnOwnerFilterTool(wxCommandEvent& WXUNUSED(event)) {
    View view = RememberView();
    if (m_toolbar->GetToolState(TOOL_FILTER) || m_filterCallback == nullptr) {
        ApplyTools(view);
        return;
    }
    // The search field's text is not searched again: the element the user
    // is on stays selected. The last match went with the old elements.
    m_found.Unset();
    Freeze();
    m_filterCallback(this, nullptr);
    RestoreView(view);
    Thaw();
    if (GetSelection().IsOk())
        EnsureVisible(GetSelection());
}

void XTreeCtrl::OnFocusSearch(wxCommandEvent& event) {
    m_text->SetFocus();
    event.Skip();
}

// ---------------------------------------------------------------------------
// Auto-scroll while dragging

void XTreeCtrl::OnMouse(wxMouseEvent& event) {
    bool anyButtonDown = event.ButtonIsDown(wxMOUSE_BTN_ANY);
    if (event.Leaving()) {
        if (anyButtonDown)
            m_scrollTimer.Start(kScrollInterval, wxTIMER_CONTINUOUS);
    } else if (event.Entering()) {
        m_scrollTimer.Stop();
    } else if (!anyButtonDown) {
        m_scrollTimer.Stop();
    }
    // The tree itself needs the button-up events too: they end its drags,
    // release the mouse and start the slow-click rename.
    event.Skip();
}

void XTreeCtrl::OnScrollTimer(wxTimerEvent& WXUNUSED(event)) {
    wxPoint pointer = ScreenToClient(wxGetMousePosition());
    wxRect area = GetRect();
    int lines = xtree::AutoScrollLines(pointer.y, area.y, area.height);
    if (lines != 0)
        ScrollLines(lines);
}

// Mouse events and the Ctrl+F command; the tools, the search field and the
// timer are connected at run time.
// clang-format off
wxBEGIN_EVENT_TABLE(XTreeCtrl, XTreeCtrlBase)
    EVT_LEFT_UP(XTreeCtrl::OnMouse)
    EVT_RIGHT_UP(XTreeCtrl::OnMouse)
    EVT_LEAVE_WINDOW(XTreeCtrl::OnMouse)
    EVT_ENTER_WINDOW(XTreeCtrl::OnMouse)
    EVT_MENU(XTreeCtrl::ID_SEARCH, XTreeCtrl::OnFocusSearch)
wxEND_EVENT_TABLE()
