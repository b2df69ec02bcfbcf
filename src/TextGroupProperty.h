// The small tool window that shows and edits the length limits of one group:
// "Min Characters" and "Max Characters". It follows the tree's selection,
// showing the group of the selected group or text, and writes a changed
// limit straight into the group's record in the store.
#pragma once

#include <wx/dialog.h>
#include <wx/treebase.h>

class XTexts;
class XTreeCtrl;
class wxPropertyGrid;
class wxPropertyGridEvent;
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
    // Writes a value the user committed into the group, keeping min <= max
    // where a maximum is set.
    void OnPropertyChanged(wxPropertyGridEvent& event);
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

    wxTreeItemId m_groupItem;  // the tree item m_group was loaded from

    wxDECLARE_EVENT_TABLE();
};
