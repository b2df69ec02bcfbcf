// Times the text browser on large projects: opening the browser, FillTree
// (full and filtered) on 25,000, 50,000 and 100,000 texts in 6 languages,
// beside inserting the same items into a bare tree control, and the label
// lookup behind the search by translation. Starts the toolkit itself: run it
// under a display (xvfb-run -a build/bench/bench_browser).
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/ScratchSettings.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"

namespace {

constexpr int kGroups = 20;
// Odd, so the median is the time of a real run: with 5 runs, the third of the sorted times.
constexpr int kRuns = 5;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The work runs kRuns times over, so it must cope with what its previous run left; the state after
// the last run stays for the caller.
double Seconds(const std::function<void()>& work) {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; i++) {
        auto start = std::chrono::steady_clock::now();
        work();
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];  // the median
}

std::string TextId(int i) {
    char id[32];
    std::snprintf(id, sizeof id, "TXT_%06d", i);
    return id;
}

// A store of n texts in 6 languages spread over kGroups groups.
void FillStore(XTexts& store, int n) {
    for (int g = 0; g < kGroups; g++) {
        TextGroup& group = store.m_groups.PushBack()->data;
        group.name = RString::Formatted("Group %d", g);
        group.max = 64;
    }
    for (int i = 0; i < n; i++) {
        TextEntry* entry = store.AddText();
        // Deals the texts out in turn, as FillBareTree does, so both trees get groups of equal
        // size: text 25 goes to group 5.
        entry->groupID = i % kGroups;
        entry->id = TextId(i).c_str();
        for (size_t l = 0; l < entry->texts.size(); l++)
            entry->texts[l] = RString::Formatted("Translation %d of text %d", (int)l, i);
    }
}

// The same items inserted into a plain tree control.
void FillBareTree(wxTreeCtrl* tree, int n) {
    // Each timed run fills the same control again, and AddRoot needs a tree without a root.
    tree->DeleteAllItems();
    wxTreeItemId root = tree->AddRoot("Texts");
    std::vector<wxTreeItemId> groups;
    for (int g = 0; g < kGroups; g++)
        groups.push_back(
            tree->AppendItem(root, wxString::Format("Group %d", g), 1, 0, new wxTreeItemData));
    // Sorting goes by label, so "Group 10" comes before "Group 2"; the ids kept in groups stay
    // valid, as only the order changes.
    tree->SortChildren(root);
    for (int i = 0; i < n; i++)
        tree->AppendItem(groups[(size_t)(i % kGroups)], TextId(i), 2, -1, new wxTreeItemData);
    tree->Expand(root);
}

void SetSixLanguages() {
    LanguageList languages;
    AddPresetLanguages(languages);
    languages.Add("Nederlands", "Dutch", "dut", "/dut", 6, 8);
    SetProjectLanguages(languages);
}

void Run(int n, const std::string& folder) {
    SetSixLanguages();  // the store empties the table when it goes
    XTexts store((folder + "/" + std::to_string(n) + "/").c_str(), 0);
    FillStore(store, n);

    TextBrowser* browser = nullptr;
    double open = Seconds([&] {
        // Every run after the first also times the removal of the browser before it. The last
        // browser stays and serves the measurements below.
        delete browser;
        browser = new TextBrowser(nullptr, "", ".", &store);
    });
    browser->Show();
    wxYield();
    double fill = Seconds([&] { TextBrowser::FillTree(browser->m_tree, nullptr); });
    // Ids are padded to six digits, so "_0012" occurs in TXT_001200 to TXT_001299: 100 texts at
    // every size measured.
    double filterId = Seconds([&] { TextBrowser::FillTree(browser->m_tree, "_0012"); });

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare");
    wxTreeCtrl* bare =
        new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT);
    frame->Show();
    double bareFill = Seconds([&] { FillBareTree(bare, n); });

    // The search by translation looks every visited item up by its label.
    TextBrowser::FillTree(browser->m_tree, nullptr);
    // Collected before the timing starts, so the walk through the tree is not counted. The
    // unfiltered fill above comes first because the last timed fill was a filtered one.
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue groupCookie;
    wxTreeItemId root = browser->m_tree->GetRootItem();
    for (wxTreeItemId g = browser->m_tree->GetFirstChild(root, groupCookie); g.IsOk();
         g = browser->m_tree->GetNextChild(root, groupCookie)) {
        // The inner walk needs a cookie of its own; sharing groupCookie would lose the place among
        // the groups.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId t = browser->m_tree->GetFirstChild(g, cookie); t.IsOk();
             t = browser->m_tree->GetNextChild(g, cookie))
            items.push_back(t);
    }
    int matches = 0;
    double match = Seconds([&] {
        // Done in every run, so that none profits from the index its predecessor left.
        browser->InvalidateTextIndex();
        // Without the reset the printed count would add up all the runs. The phrase occurs in
        // texts whose number begins with 4: 1,111 of 25,000, and 11,111 of 50,000 or 100,000.
        matches = 0;
        for (const wxTreeItemId& item : items)
            matches += TextBrowser::MatchTranslation("of text 4", item, browser);
    });

    std::printf(
        "%7d texts: open %.3f s | FillTree %.3f s, bare tree %.3f s, ratio %.2f | "
        "filtered FillTree %.3f s | MatchTranslation on every item %.3f s (%d matches)\n",
        n, open, fill, bareFill, fill / bareFill, filterId, match, matches);
    std::fflush(stdout);

    // Destroy only queues a frame for deletion; the wxYield below gives the toolkit the chance to
    // finish it before the next size is measured.
    frame->Destroy();
    browser->m_tree->DeleteAllItems();
    // The browser was given a pointer to store, a local of this function, so it has to go before
    // the function returns.
    delete browser;
    wxYield();
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The toolkit could not start (is there a display?)\n");
        return 1;
    }
    // Only the initialisation is called, not the main loop: events are handled just where Run
    // yields.
    wxTheApp->CallOnInit();
    RegisterImageHandlers();

    char tmpl[] = "/tmp/scrivane-bench-XXXXXX";
    // mkdtemp fills in the X's in place and returns tmpl itself, so the array must be writable and
    // outlive folder.
    const char* folder = mkdtemp(tmpl);
    if (folder == nullptr)
        return 1;
    UseScratchSettings(std::string(folder) + "/config");
    std::printf("FillTree on %d groups, 6 languages (median of %d runs)\n", kGroups, kRuns);

    for (int n : {25000, 50000, 100000})
        Run(n, folder);

    CloseProjectLanguages();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    // wxEntry would make this call and the cleanup itself; started by wxEntryStart, the program
    // has to make both.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
