// Construction of the browser: controls, ids, images, toolbar, popup menus and
// the event table; the small handlers that belong to the layout.
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/fswatcher.h>
#include <wx/imaglist.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "PC/File/FileIO.h"
#include "src/CompactToolBar.h"
#include "src/Encoding.h"
#include "src/ReadableColour.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTreeCtrl.h"

namespace {

wxBitmap ResourceBitmap(const char* name) {
    return LoadResourceBitmap(name);
}

}  // namespace

// The table is in force as soon as the constructor body runs, so the SetSelection calls there can
// bring OnPageChanged while m_notice and m_status are still to be made. Handlers not listed here
// are attached with Bind, as for the tree's selection-changed event.
wxBEGIN_EVENT_TABLE(TextBrowser, wxDialog) EVT_CLOSE(TextBrowser::OnClose)
    EVT_TREE_SEL_CHANGING(ID_TB_TREE, TextBrowser::OnSelChanging)
        EVT_MENU(ID_TB_EXPAND, TextBrowser::OnToolExpand) EVT_MENU(ID_TB_COLLAPSE,
                                                                   TextBrowser::OnToolCollapse)
            EVT_MENU(ID_TB_SAVE, TextBrowser::OnToolSave) EVT_MENU(ID_TB_RELOAD,
                                                                   TextBrowser::OnToolReload)
                EVT_NOTEBOOK_PAGE_CHANGED(ID_TB_REF_NOTEBOOK, TextBrowser::OnPageChanged)
                    EVT_NOTEBOOK_PAGE_CHANGED(ID_TB_EDIT_NOTEBOOK, TextBrowser::OnPageChanged)
                        EVT_BUTTON(wxID_OK, TextBrowser::OnOK) EVT_BUTTON(wxID_CANCEL,
                                                                          TextBrowser::OnCancel)
                            EVT_SPLITTER_DCLICK(ID_TB_OUTER_SPLITTER, TextBrowser::OnSplitterDClick)
                                EVT_SPLITTER_DCLICK(ID_TB_INNER_SPLITTER,
                                                    TextBrowser::OnSplitterDClick)
                                    EVT_TEXT(ID_TB_EDIT_TEXT, TextBrowser::OnTextChanged)
                                        wxEND_EVENT_TABLE()

                                            TextBrowser::TextBrowser(wxWindow* parent,
                                                                     const char* rootPath,
                                                                     const char* resourceFolder,
                                                                     XTexts* store)
    : wxDialog(parent, ID_TEXT_BROWSER, "Scrivane", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, "dialog"),
      m_store(store) {
    m_rootPath = rootPath;
    m_resourceFolder = resourceFolder;

    // Paired with the PopDir(1) further down. A return added between the two would leave the
    // directory change in force.
    PushDir(1);
    ChangeDir(resourceFolder, 0);

    // The outer splitter holds the tree's panel and the inner splitter, which holds the two
    // notebooks. These windows belong to their wx parents, so the destructor does not delete them.
    wxSplitterWindow* outer = new wxSplitterWindow(this, ID_TB_OUTER_SPLITTER, wxDefaultPosition,
                                                   wxDefaultSize, 0, "splitter");
    wxPanel* left = new wxPanel(outer, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    BuildToolBar(left);
    wxBoxSizer* leftSizer = new wxBoxSizer(wxVERTICAL);
    leftSizer->Add(m_toolBar, 0, wxEXPAND, 0);

    m_tree = new XTreeCtrl(left, resourceFolder,
                           wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT,
                           ID_TB_TREE, wxDefaultPosition, wxDefaultSize);
    // The order of the Add calls fixes the indices: 0 is the open folder, 1 the closed one, 2 the
    // text item. OnMenuNewText passes the literal 2 to AppendItem, so an image inserted before
    // "item" would change the picture of new texts.
    wxImageList* images = new wxImageList(16, 16, true, 1);
    m_tree->m_openImage = (uint8_t)images->Add(ResourceBitmap("f_open"));
    m_tree->m_closedImage = (uint8_t)images->Add(ResourceBitmap("f_closed"));
    images->Add(ResourceBitmap("item"));
    m_tree->SetImageList(images);  // not owned by the tree: XTreeCtrl deletes it
    m_tree->SetTextSearch(MatchTranslation, this);
    m_tree->SetSearchResultCallback(
        [](bool found, void* browser) {
            // The lambda captures nothing; the browser comes back to it as the pointer given after
            // it.
            static_cast<TextBrowser*>(browser)->OnSearchResult(found);
        },
        this);
    m_tree->UpdateLayout();
    leftSizer->Add(m_tree->GetPanel(), 1, wxEXPAND, 0);
    left->SetSizer(leftSizer);

    BuildPopupMenus();
    BindEditingCommands();

    wxSplitterWindow* inner = new wxSplitterWindow(outer, ID_TB_INNER_SPLITTER, wxDefaultPosition,
                                                   wxDefaultSize, 0, "splitter");
    m_refNotebook = BuildNotebook(inner, ID_TB_REF_NOTEBOOK);
    // The control is made on page 0, or on the notebook itself when there is no language.
    // PlaceTextOnPage puts it in a page's sizer later.
    m_refText = new wxTextCtrl(
        m_refNotebook->GetPageCount() ? m_refNotebook->GetPage(0) : (wxWindow*)m_refNotebook,
        ID_TB_REF_TEXT, "", wxDefaultPosition, wxDefaultSize,
        wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2, wxDefaultValidator, "text");
    m_refText->SetForegroundColour(ReadableGrey());

    m_editNotebook = BuildNotebook(inner, ID_TB_EDIT_NOTEBOOK);
    m_editText = new wxTextCtrl(
        m_editNotebook->GetPageCount() ? m_editNotebook->GetPage(0) : (wxWindow*)m_editNotebook,
        ID_TB_EDIT_TEXT, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_RICH2,
        wxDefaultValidator, "text");
    // Key events do not travel up to the parent window as command events do, so an entry in the
    // dialog's table would not see what is typed here. It has to be bound on the control itself.
    m_editText->Bind(wxEVT_CHAR, &TextBrowser::OnEditChar, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &TextBrowser::OnSelChanged, this, ID_TB_TREE);

    // With two or more languages the reference page is chosen the way the
    // notebook settles on it: page 1, then page 0.
    for (wxNotebook* notebook : {m_refNotebook, m_editNotebook}) {
        wxTextCtrl* control = notebook == m_refNotebook ? m_refText : m_editText;
        if (notebook->GetPageCount() >= 2) {
            notebook->SetSelection(1);
            notebook->SetSelection(0);
        }
        if (notebook->GetPageCount() > 0)
            PlaceTextOnPage(notebook, control, notebook->GetSelection());
        else
            control->Hide();  // no language: nothing to show or edit
    }

    // Split before the window has its size: "the middle" is kept by sharing
    // every change of height between the two notebooks.
    BuildTranslatorView();

    // A sash position of 0 asks for the middle, and a gravity of 0.5 gives each notebook half of a
    // later change: 100 pixels more height adds 50 to each.
    inner->SetSashGravity(0.5);
    inner->SplitHorizontally(m_refNotebook, m_editNotebook, 0);
    outer->SplitVertically(left, inner, 250);
    // Disabling the notebook also makes m_editText->IsEnabled() false, which FocusEditorAtEnd and
    // the editor's popup menu test before they act.
    m_editNotebook->Disable();

    // Refused input is explained here, without a message box per keystroke.
    m_notice = new wxInfoBar(this);
    StartDiskWatch();

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outer, 1, wxEXPAND, 0);
    sizer->Add(m_notice, 0, wxEXPAND, 0);
    // ShowStatus uses this label without a null check, so nothing may call it directly before this
    // point; OpenFitBoxes delays its message with CallAfter for that reason. Without automatic
    // resizing a long message is shortened in the middle and does not disturb the layout.
    m_status = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE, "status");
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2);
    sizer->AddSpacer(2);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER, 0);

    PopDir(1);

    // A wxDialog otherwise takes Esc as its Cancel button. Here Esc has other uses: OnFlowKey
    // restores a translation with it, and the label editor drops an edit.
    SetEscapeId(wxID_NONE);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    SetIcons(ProgramIcons());  // the "korvane" icon

    // FillTree is handed over as a plain callback with no browser of its own, so the client data
    // is set before the first call. The popup menus must exist by then as well, since filling the
    // tree replaces the "Move to..." entry.
    m_tree->SetFilterCallback(FillTree);
    m_tree->SetClientData(this);
    FillTree(m_tree, nullptr);
    SetSize(650, 400);
    // Comes after the default size of 650 by 400, so that the default cannot overwrite a size set
    // here.
    RestoreLayout();
    SetTitle(ViewTitle());
}

// The watcher goes first, so it reports nothing to a browser being taken down. SaveLayout can
// still read the controls, because wx destroys child windows only after this body has ended. The
// popup menus are attached to no window or menu bar and have to be deleted by hand.
TextBrowser::~TextBrowser() {
    delete m_diskWatcher;
    SaveLayout();
    delete m_rootMenu;
    delete m_groupMenu;
    delete m_textMenu;  // the "Move to..." submenu goes with it
}

// Only Save brings its own disabled picture; with wxNullBitmap the greyed look is left to the
// toolkit. Tools appear only after Realize, so code that adds one later, as BuildHelpers does, has
// to call Realize again and make the bar compact again.
void TextBrowser::BuildToolBar(wxWindow* parent) {
    m_toolBar =
        new wxToolBar(parent, 0, wxDefaultPosition, wxDefaultSize,
                      wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_NONE, "toolbar");
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    m_toolBar->SetMargins(0, 0);
    m_toolBar->AddTool(ID_TB_SAVE, "Save", ResourceBitmap("filesave"), ResourceBitmap("filesave_d"),
                       wxITEM_NORMAL, "Save (Ctrl+S)", "");
    m_toolBar->AddTool(ID_TB_RELOAD, "Reload", ResourceBitmap("reload"), wxNullBitmap,
                       wxITEM_NORMAL, "Reload (F5)", "");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_TB_EXPAND, "Expand", ResourceBitmap("treeExpand"), wxNullBitmap,
                       wxITEM_NORMAL, "Expand", "");
    m_toolBar->AddTool(ID_TB_COLLAPSE, "Collapse", ResourceBitmap("treeCollapse"), wxNullBitmap,
                       wxITEM_NORMAL, "Collapse", "");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_TB_COMMIT, "", ResourceBitmap("TB_Commit"), wxNullBitmap, wxITEM_NORMAL,
                       "Commit", "");
    m_toolBar->AddTool(ID_TB_UPDATE, "", ResourceBitmap("TB_Update"), wxNullBitmap, wxITEM_NORMAL,
                       "Update", "");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_TB_CHARMAP, "", ResourceBitmap("charmap"), wxNullBitmap, wxITEM_NORMAL,
                       "Char Map", "");
    m_toolBar->Realize();
    MakeToolBarCompact(m_toolBar);
    BindExternalTools();
}

// The text after the tab in "Rename\tF2" only shows the key beside the entry; the key press itself
// is taken by OnTreeKeyDown. The "Property" entry depends on the store's flag at this moment, and
// a later change of the flag does not add or remove it.
void TextBrowser::BuildPopupMenus() {
    m_rootMenu = new wxMenu("");
    m_rootMenu->Append(ID_TB_NEW_GROUP, "New Group", "", wxITEM_NORMAL);

    m_groupMenu = new wxMenu("");
    m_groupMenu->Append(ID_TB_NEW_TEXT, "New Text", "", wxITEM_NORMAL);
    m_groupMenu->Append(ID_TB_RENAME_GROUP, "Rename\tF2", "", wxITEM_NORMAL);
    m_groupMenu->Append(ID_TB_DELETE_GROUP, "Delete this group", "", wxITEM_NORMAL);
    if (m_store->m_enableGroupProperties)
        m_groupMenu->Append(ID_TB_PROPERTY_GROUP, "Property", "", wxITEM_NORMAL);

    m_textMenu = new wxMenu("");
    m_textMenu->Append(ID_TB_RENAME_TEXT, "Rename\tF2", "", wxITEM_NORMAL);
    m_textMenu->Append(ID_TB_DELETE_TEXT, "Delete", "", wxITEM_NORMAL);
    // A placeholder: every FillTree replaces it by the submenu of the groups.
    m_textMenu->Append(ID_TB_MOVE_TO, "Move to...", "", wxITEM_NORMAL);
}

// GTK cannot show one window on several notebook pages, so each page is a
// plain panel and the notebook's one text control moves onto the page shown.
wxNotebook* TextBrowser::BuildNotebook(wxWindow* parent, int id) {
    // Pages are added in language order, so a page's index is its language number, which
    // SelectedLanguage relies on. Each page gets a sizer even while empty, because PlaceTextOnPage
    // adds the control to it without a check. With no languages the notebook has no pages.
    wxNotebook* notebook = new wxNotebook(parent, id, wxDefaultPosition, wxDefaultSize,
                                          wxNB_BOTTOM | wxBORDER_NONE, "notebook");
    int count = GetLanguageCount();
    for (int i = 0; i < count; i++) {
        wxPanel* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxBORDER_NONE, "page");
        page->SetSizer(new wxBoxSizer(wxVERTICAL));
        notebook->AddPage(page, Cp1252ToWx(GetLanguageName(i)), false);
    }
    return notebook;
}

// Moves the control in a fixed order: out of the old page's sizer, over to the new parent, into
// the new sizer. Left in the old sizer, it would still be laid out by a page it is no longer on.
// Going from page 0 to page 2 takes all three steps; the first call for page 0 only adds it to the
// sizer, and a repeated call only lays the page out. A page of -1, meaning no selection, is
// ignored.
void TextBrowser::PlaceTextOnPage(wxNotebook* notebook, wxTextCtrl* control, int page) {
    if (page < 0 || (size_t)page >= notebook->GetPageCount())
        return;
    wxWindow* pageWindow = notebook->GetPage((size_t)page);
    if (control->GetParent() != pageWindow) {
        if (control->GetContainingSizer() != nullptr)
            control->GetContainingSizer()->Detach(control);
        control->Reparent(pageWindow);
    }
    if (control->GetContainingSizer() == nullptr)
        pageWindow->GetSizer()->Add(control, 1, wxEXPAND, 0);
    pageWindow->Layout();
}

// An empty text clears the line, which FitBoxesChanged uses when the boxes have no problem.
void TextBrowser::ShowStatus(const wxString& text) {
    m_status->SetLabel(text);
    m_status->SetToolTip(text);  // the whole of it, when the line is too short
}

wxString TextBrowser::GetStatus() const {
    return m_status->GetLabel();
}

// The answer is wxYES, wxNO or wxCANCEL, as wxMessageBox gives it. These are not the wxID_YES and
// wxID_NO that ShowModal returns in SaveFitBoxes, so the two kinds must not be compared with each
// other.
int TextBrowser::AskUser(const wxString& message, const wxString& caption, bool withCancel) {
    long style = wxYES_NO | wxICON_QUESTION | wxCENTRE;
    if (withCancel)
        style |= wxCANCEL;
    return wxMessageBox(message, caption, style, this);
}

// By default a double click on the sash can close one of the panes. The veto keeps both panes
// open, in the outer and the inner splitter alike.
void TextBrowser::OnSplitterDClick(wxSplitterEvent& event) {
    event.Veto();
}

void TextBrowser::OnToolExpand(wxCommandEvent&) {
    ExpandOrCollapseGroups(true);
}

void TextBrowser::OnToolCollapse(wxCommandEvent&) {
    ExpandOrCollapseGroups(false);
}

// Walks only the root's direct children, which are the groups; the root itself keeps its state.
// GetNextChild needs the same cookie that GetFirstChild filled in. A store without groups leaves
// the tree as it is.
void TextBrowser::ExpandOrCollapseGroups(bool expand) {
    if (m_store->m_groups.Count() == 0)
        return;
    wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
         child = m_tree->GetNextChild(root, cookie)) {
        if (expand)
            m_tree->Expand(child);
        else
            m_tree->Collapse(child);
    }
}

// Returns the page index as the language number, or -1 when there is no notebook or no page is
// selected. Callers have to test for the negative value before using it as an index, as
// OpenReplaceDialog does.
int TextBrowser::SelectedLanguage(wxNotebook* notebook) {
    if (notebook == nullptr)
        return -1;
    int page = notebook->GetSelection();
    return page == wxNOT_FOUND ? -1 : page;
}
