// What the tree shows, kept over a rebuild: the search row's tools, Reload
// and moving a text fill the tree anew, and the user keeps the open groups
// and the element they were on.
#include <wx/toolbar.h>

#include <string>
#include <unordered_set>

#include "src/XTreeCtrl.h"

namespace {

// A label looked for among every item, compared in the form the tree keeps
// its labels: the row tree holds UTF-8, and a search through 100,000 texts
// then builds no wxString per item.
struct LabelToFind {
    explicit LabelToFind(const wxString& text) : label(text), utf8(text.utf8_str()) {}
    bool IsLabelOf(const XTreeCtrl& tree, const wxTreeItemId& item) const {
#ifdef wxHAS_GENERIC_TREECTRL
        return tree.ItemLabelIs(item, utf8);
#else
        return tree.GetItemText(item) == label;
#endif
    }

    wxString label;
    std::string utf8;
};

}  // namespace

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
    LabelToFind selected(view.selected);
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
            if (selected.IsLabelOf(*this, child)) {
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
