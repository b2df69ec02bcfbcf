// Times the searchable tree on 25,000, 50,000 and 100,000 texts in 20 groups:
// a search from the top for a text that only the last item holds, Next from
// the first item to the last, and filter rebuilds through the owner's
// callback until the tree is painted, for a filter every text matches and for
// a narrow one. Costs are per item of the tree. Needs a display: run it under
// xvfb-run.
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "src/TextEditor.h"
#include "src/XTreeCtrl.h"
#include "src/XTreeSearch.h"

namespace {

constexpr int kGroups = 20;
constexpr int kRuns = 5;

struct Model {
    std::vector<std::string> groups;
    std::vector<std::vector<std::string>> texts;  // per group
};

Model g_model;

// Identifiers as a game would have them; the first and the last text of the
// tree carry a marker no other label holds.
void MakeModel(int count) {
    g_model.groups.clear();
    g_model.texts.assign(kGroups, {});
    char name[32];
    for (int g = 0; g < kGroups; g++) {
        std::snprintf(name, sizeof name, "GROUP_%02d", g);
        g_model.groups.push_back(name);
    }
    for (int i = 0; i < count; i++) {
        std::snprintf(name, sizeof name, "TEXT_%06d", i);
        g_model.texts[i * kGroups / count].push_back(name);
    }
    g_model.texts.front().front() = "MARK_FIRST";
    g_model.texts.back().back() = "MARK_LAST";
}

// The owner's rebuild, shaped like the text browser's.
wxTreeItemId Rebuild(XTreeCtrl* tree, const char* filter) {
    tree->DeleteAllItems();
    wxTreeItemId root = tree->AddRoot("Texts");
    tree->SetRootItem(root);
    xtree::LabelMatcher matcher(filter ? filter : "");
    wxTreeItemId first;
    for (int g = 0; g < kGroups; g++) {
        wxTreeItemId group = tree->AppendItem(root, g_model.groups[g]);
        for (const std::string& text : g_model.texts[g]) {
            wxString label(text);
            if (filter != nullptr && !matcher.Matches(label))
                continue;
            wxTreeItemId item = tree->AppendItem(group, label);
            if (!first.IsOk())
                first = item;
        }
        if (filter != nullptr && tree->GetChildrenCount(group, false) == 0)
            tree->Delete(group);
    }
    tree->Expand(root);
    return first;
}

using Clock = std::chrono::steady_clock;

template <typename F>
double MedianMs(F&& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; i++) {
        Clock::time_point start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

void ClickTool(XTreeCtrl* tree, int id, bool down) {
    tree->GetToolBar()->ToggleTool(id, down);
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(tree->GetToolBar());
    tree->GetToolBar()->ProcessWindowEvent(event);
}

void Report(const char* what, int count, double ms) {
    std::printf("%-44s %7d items %9.2f ms %8.1f ns/item\n", what, count, ms, ms * 1e6 / count);
}

bool Check(bool ok, const char* what) {
    if (!ok)
        std::fprintf(stderr, "unexpected result: %s\n", what);
    return ok;
}

bool RunSize(int count) {
    MakeModel(count);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(300, 500));
    XTreeCtrl* tree = new XTreeCtrl(
        frame, ".", wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT, 11001);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree->GetPanel(), 1, wxEXPAND);
    frame->SetSizer(sizer);
    tree->UpdateLayout();
    tree->SetFilterCallback(&Rebuild);
    Rebuild(tree, nullptr);
    tree->ExpandAll();
    frame->Show();
    wxYield();
    wxTextCtrl* field = tree->GetSearchField();
    bool ok = true;

    double search = MedianMs([&] {
        field->ChangeValue("");
        field->SetValue("mark_last");
    });
    ok &= Check(tree->GetItemText(tree->GetSelection()) == "MARK_LAST", "search");
    Report("search from the top, match at the last item", count, search);

    double next = MedianMs([&] {
        field->SetValue("mark_");
        wxCommandEvent event(wxEVT_TOOL, XTreeCtrl::TOOL_NEXT);
        event.SetEventObject(tree->GetToolBar());
        tree->GetToolBar()->ProcessWindowEvent(event);
    });
    ok &= Check(tree->GetItemText(tree->GetFoundItem()) == "MARK_LAST", "next");
    Report("search at the first item, then Next to last", count, next);

    // Every text matches "text_" (but the two marked ones): the rebuild and
    // the layout of a fully expanded tree.
    ClickTool(tree, XTreeCtrl::TOOL_FILTER, true);
    double broad = MedianMs([&] {
        field->ChangeValue("");
        field->SetValue("text_");
        wxYield();
    });
    ok &= Check(tree->GetItemText(tree->GetSelection()) == "TEXT_000001", "broad filter");
    Report("filter keystroke, all texts match, painted", count, broad);
    double callback = MedianMs([&] { Rebuild(tree, "text_"); });
    Report("  of which the owner's rebuild alone", count, callback);

    double narrow = MedianMs([&] {
        field->ChangeValue("");
        field->SetValue("text_000");
        wxYield();
    });
    ok &= Check(tree->GetItemText(tree->GetSelection()) == "TEXT_000001", "narrow filter");
    Report("filter keystroke, 999 texts match, painted", count, narrow);

    double release = MedianMs([&] {
        ClickTool(tree, XTreeCtrl::TOOL_FILTER, false);
        wxYield();
        ClickTool(tree, XTreeCtrl::TOOL_FILTER, true);
        wxYield();
    });
    Report("filter up and down again (999 match), painted", count, release);

    delete frame;
    return ok;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        RegisterImageHandlers();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The toolkit could not start (is there a display?)\n");
        return 1;
    }
    bool ok = wxTheApp->CallOnInit();
    for (int count : {25000, 50000, 100000})
        ok = ok && RunSize(count);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return ok ? 0 : 1;
}
