// What the tree shows, kept over a rebuild: the search row's tools, Reload
// and moving a text fill the tree anew, and the user keeps the open groups
// and the element they were on.
#include <wx/toolbar.h>

#include <unordered_set>

#include "src/XTreeCtrl.h"

XTreeCtrl::View XTreeCtrl::RememberView() const {
    View view;
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return view;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk();
         child = GetNextChild(root, cookie)) {
        if (IsExpanded(child))
            view.expanded.push_back(GetItemText(child));
    }
    wxTreeItemId selected = GetSelection();
    if (selected.IsOk() && selected != root) {
        view.selected = GetItemText(selected);
        view.selectedIsChild = GetItemParent(selected) != root;
    }
    return view;
}

bool XTreeCtrl::RestoreView(const View& view) {
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return false;
    std::unordered_set<std::wstring> expanded;
    for (const wxString& label : view.expanded)
        expanded.insert(label.ToStdWstring());
    wxTreeItemId found;
    wxTreeItemIdValue tops;
    for (wxTreeItemId top = GetFirstChild(root, tops); top.IsOk(); top = GetNextChild(root, tops)) {
        wxString label = GetItemText(top);
        if (expanded.count(label.ToStdWstring()) != 0)
            Expand(top);
        if (view.selected.empty() || found.IsOk())
            continue;
        if (!view.selectedIsChild) {
            if (label == view.selected)
                found = top;
            continue;
        }
        // A child is looked for under every top-level element: a move may
        // have given it another parent.
        wxTreeItemIdValue children;
        for (wxTreeItemId child = GetFirstChild(top, children); child.IsOk();
             child = GetNextChild(top, children)) {
            if (GetItemText(child) == view.selected) {
                found = child;
                break;
            }
        }
    }
    if (!found.IsOk())
        return false;
    SelectItem(found);
    EnsureVisible(found);
    return true;
}

void XTreeCtrl::Refill(const View& view) {
    if (m_filterCallback == nullptr)
        return;
    bool filtering = m_toolbar->GetToolState(TOOL_FILTER);
    std::string text = FieldText();
    Freeze();
    wxTreeItemId first = m_filterCallback(this, filtering ? text.c_str() : nullptr);
    if (filtering)
        ExpandAll();
    Thaw();
    if (!RestoreView(view) && filtering && first.IsOk()) {
        SelectItem(first);
        EnsureVisible(first);
    }
}
