// The small tool window that shows and edits the length limits of one group:
// "Min Characters" and "Max Characters". It follows the tree's selection,
// showing the group of the selected group or text, and writes a changed
// limit straight into the group's record in the store.
#pragma once

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/treebase.h>

class XTexts;
class XTreeCtrl;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxStaticText;
struct TextGroup;

class TextGroupProperty : public wxDialog {
public:
    // The tree is not a member: the creator sets it as the client data.
    TextGroupProperty(wxWindow* parent, wxWindowID id, XTexts* store);
    // Shown beside the modal browser, the window takes its own input.
    bool Show(bool show = true) override;

    // Loads the group of the tree's selected element (the selection itself,
    // or the group of a selected text). The event goes on to other handlers.
    void OnTreeSelChanged(wxTreeEvent& event);
    // Refuses a minimum above a non-zero maximum (and a maximum below the
    // minimum): the cell is marked and the reason shown, nothing is taken.
    void OnPropertyChanging(wxPropertyGridEvent& event);
    // Writes a value the user committed into the group.
    void OnPropertyChanged(wxPropertyGridEvent& event);
    // Takes a value typed into a cell and not yet confirmed, as a form does
    // when the user moves on (Tab, or the focus leaving for the browser).
    void CommitPendingEdit();
    // A control of the browser took the focus: the user moved on.
    void OnBrowserFocus(wxChildFocusEvent& event);
    // The reason the last typed value was refused ("" when none).
    wxString GetError() const;
    // Lets go of the group when its tree item is deleted: the tree is rebuilt
    // whenever groups are removed or the store is reloaded.
    void WatchTree(XTreeCtrl* tree);

    wxPropertyGrid* m_grid = nullptr;
    TextGroup* m_group = nullptr;
    XTexts* m_store = nullptr;

private:
    void LeaveBrowserWindowGroup();
    void OnTreeItemDeleted(wxTreeEvent& event);
    void ReleaseGroup();
    void SetRow(const char* name, unsigned long value);
    void ShowError(const wxString& text);
    void OnKey(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    // The fit box rows below the limits (TextGroupPropertyFit.cpp).
    static bool IsFitRow(const wxString& name);
    void AddFitRows();
    void LoadFitRows();
    void FitRowChanged();

    wxStaticText* m_error = nullptr;  // why the last typed value was refused

    wxTreeItemId m_groupItem;  // the tree item m_group was loaded from

    wxDECLARE_EVENT_TABLE();
};
