// The tree of groups and texts with a search row underneath: a search field
// and a small toolbar to step to the next or previous match, to filter the
// tree, and to match against translations instead of labels. The control
// knows nothing of texts: its owner supplies the filtered rebuild and the
// translation match as callbacks. While an element is dragged beyond the top
// or bottom edge, the tree scrolls by itself.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/String/RString.h"

// Where the toolkit's tree is its generic one, our row tree, which finds and
// measures only the rows on screen, stands in; a native tree is used as is.
#ifdef wxHAS_GENERIC_TREECTRL
#include "src/Tree/RowTreeCtrl.h"
using XTreeCtrlBase = RowTreeCtrl;
#else
using XTreeCtrlBase = wxTreeCtrl;
#endif

class wxPanel;
class wxTextCtrl;
class wxToolBar;
class XTreeCtrl;

// Deletes all elements, creates the root and records it with SetRootItem,
// refills the tree (only matching texts when filter is not null; by label or,
// while IsSearchInText, by translation) and returns the element to select,
// which may be empty.
typedef wxTreeItemId (*FilterCallback)(XTreeCtrl* tree, const char* filter);

// Non-zero when the element matches the search text (8-bit, zero-terminated).
typedef int (*TextMatchFunction)(const char* text, const wxTreeItemId& item, void* data);

// Told after each search typed into the field whether anything matched.
typedef void (*SearchResultFunction)(bool found, void* data);

class XTreeCtrl : public XTreeCtrlBase {
public:
    // Window and command ids of the search row.
    enum {
        ID_SEARCH = 4,  // the search field, and the Ctrl+F command on the tree
        TOOL_NEXT = 0,
        TOOL_PREV = 1,
        TOOL_FILTER = 2,
        TOOL_SEARCH_IN_TEXT = 3,
        TOOL_OWNER_FILTER = 5
    };
    static constexpr int kScrollInterval = 100;  // ms between auto-scroll ticks
    static constexpr uint8_t kNoImage = 255;

    XTreeCtrl(wxWindow* parent, const char* imageFolder, long style, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~XTreeCtrl() override;

    // Appends an item whose label is Windows-1252 bytes (the store's form),
    // as AppendItem(parent, Cp1252ToWx(label), ...) does: for a fill of many
    // items, straight into the tree's own form where it has one.
    wxTreeItemId AppendCp1252Item(const wxTreeItemId& parent, const char* label, int image,
                                  int selImage, wxTreeItemData* data);
    // Room for a fill of items items whose labels take about labelBytes
    // bytes, where the tree keeps its own records (the native one does not).
    void ReserveItems(size_t items, size_t labelBytes);

    // The panel holding the tree and the search row; the owner lays it out.
    wxPanel* GetPanel() const { return m_panel; }
    void SetFilterCallback(FilterCallback callback) { m_filterCallback = callback; }
    // Adds the "Search in Text" tool; called once, after construction.
    void SetTextSearch(TextMatchFunction match, void* data);
    // Adds a check tool with which the owner's fill shows only the elements
    // of its choice (it asks IsOwnerFilterOn); called once, after
    // construction. Toggling it fills the tree anew, keeping the view.
    void AddOwnerFilter(const wxString& shortHelp, const char* image);
    bool IsOwnerFilterOn() const;
    void UpdateLayout();
    void SetSearchResultCallback(SearchResultFunction callback, void* data) {
        m_searchResult = callback;
        m_searchResultData = data;
    }
    // Did the text in the search field match nothing? The field is then red.
    bool IsSearchNotFound() const { return m_notFound; }
    void SetRootItem(const wxTreeItemId& root) { m_root = root; }
    bool IsSearchInText() const { return m_match != nullptr && m_match == m_textMatch; }

    // Searches the run of siblings from start (each sibling's subtree before
    // the sibling itself) until an element matches; the match is selected.
    void SearchFrom(const wxTreeItemId& start, const char* text, bool forward, bool reset);
    // The next match after item: its following siblings, then those of its
    // parent and so on up to the top level. With restore, the last match is
    // kept when nothing else matches.
    void FindNext(const wxTreeItemId& item, const char* text, bool restore);
    void FindPrev(const wxTreeItemId& item, const char* text, bool restore);

    void OnSearch(wxCommandEvent& event);
    void OnNextElement(wxCommandEvent& event);
    void OnPrevElement(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnFilterTool(wxCommandEvent& event);
    void OnSearchInTextTool(wxCommandEvent& event);
    void OnOwnerFilterTool(wxCommandEvent& event);
    void OnFocusSearch(wxCommandEvent& event);
    void OnFieldKey(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnScrollTimer(wxTimerEvent& event);

    // What the tree shows, kept over a rebuild: the open top-level elements
    // and the selected element, named by their labels (a rebuild makes new
    // elements, and a move gives an element another parent, but labels stay).
    struct View {
        std::vector<wxString> expanded;
        wxString selected;
        bool selectedIsChild = false;  // below a top-level element
    };
    View RememberView() const;
    // Opens the elements of view that still exist and selects its element
    // where it still exists; false when it selected nothing.
    bool RestoreView(const View& view);
    // Fills the tree anew as the search row asks (only the matches while the
    // filter tool is on), then brings back view where it still exists.
    void Refill(const View& view);

    wxTextCtrl* GetSearchField() const { return m_text; }
    // True while a key typed in the search field moves the selection: the
    // owner may then refuse the move without taking the focus from the field.
    bool IsSearchTyping() const { return m_searchTyping; }
    wxToolBar* GetToolBar() const { return m_toolbar; }
    wxTreeItemId GetFoundItem() const { return m_found; }
    const wxTimer& GetScrollTimer() const { return m_scrollTimer; }

    // Image-list indices of the open and closed folder, set by the owner after
    // it filled the image list and read back when it creates group elements.
    uint8_t m_openImage = kNoImage;
    uint8_t m_closedImage = kNoImage;

private:
    class Search;
    // Marks the run of a search started by a key in the field.
    struct TypingScope {
        explicit TypingScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
        ~TypingScope() { m_flag = m_was; }
        bool& m_flag;
        bool m_was;
    };
    void FindSibling(wxTreeItemId item, const char* text, bool restore, bool forward);
    // The field's text as the 8-bit text the callbacks take.
    std::string FieldText();
    void FocusField();
    // Rebuilds the tree for the tools' state; view is brought back when the
    // tree is shown whole.
    void ApplyTools(const View& view);
    void ShowSearchResult(bool found);
    // Binds the field's text event to exactly one of OnSearch and OnFilter.
    void BindFieldTo(bool filter);
    void AddTool(int id, const wxString& label, const char* image, wxItemKind kind,
                 const wxString& shortHelp);

    wxTreeItemId m_root;
    std::string m_labelScratch;  // AppendCp1252Item's UTF-8, kept for the next
    wxPanel* m_panel = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxTreeItemId m_found;
    TextMatchFunction m_textMatch = nullptr;
    TextMatchFunction m_match = nullptr;
    void* m_matchData = nullptr;
    PathString m_imageFolder;
    FilterCallback m_filterCallback = nullptr;
    wxTimer m_scrollTimer;
    bool m_searchTyping = false;
    SearchResultFunction m_searchResult = nullptr;
    void* m_searchResultData = nullptr;
    bool m_notFound = false;

    wxDECLARE_EVENT_TABLE();
};
