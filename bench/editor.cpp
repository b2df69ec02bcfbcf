// The editor's rows of the speed table, each beside its yardstick measured in
// the same run: the same operation on a bare wxTreeCtrl, the toolkit's own
// tree, holding the same labels (and, for Save, writing the same bytes with
// plain stdio). Each side is measured with the other's window hidden. Projects
// come from bench/make_project.py (six languages, 20 groups). For each row the
// process CPU time (user + system, this process only: the X server's drawing
// is not in it) and the wall time until the events it caused were handled and
// the tree repainted. Needs a display and python3:
//   xvfb-run -a build/bench/bench_editor [SIZES...]
// (default 25,000 to 200,000 texts; 1000000 runs the largest size the tree is
// made for, in about ten minutes and 1.4 GB).
// Peak and current RSS are printed after opening and after repeated reloads.
// BENCH_PROFILE_DOWN=1 stops after the click and repeats the Down key, counting
// the tree's paints (for a profiler to attach to); with BENCH_IDLE_PAINTS=1 as
// well it counts the tree's paints in three idle seconds after the click.
// BENCH_STOP_AFTER=open (or =save) stops after that row.
#include <malloc.h>
#include <time.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/infobar.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PC/Process/LargeHeapPages.h"
#include "bench/NoticeBarPause.h"
#include "bench/ScratchSettings.h"
#include "bench/SettleWindows.h"
#include "src/MainWindow/ExportHeaders.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"English", "French", "Italian", "German", "Spanish", "Dutch"};
std::string g_headers;  // where the save's header export goes

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

struct Cost {
    double cpu = 0;   // seconds of this process
    double wall = 0;  // seconds
};

double CpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

Cost Measure(wxWindow* window, const std::function<void()>& step) {
    Settle(window);
    double cpu = CpuSeconds();
    auto start = std::chrono::steady_clock::now();
    step();
    Settle(window);
    Cost cost;
    cost.cpu = CpuSeconds() - cpu;
    cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return cost;
}

// As Measure, with the other window hidden first: a tree in a window that loses
// the focus repaints, and that would be counted against the one measured.
Cost MeasureAlone(wxWindow* window, wxWindow* aside, const std::function<void()>& step) {
    aside->Hide();
    window->Show();
    window->Raise();
    Settle(window);
    return Measure(window, step);
}

// A selection change brings the notice bar to the new text's warnings only
// when the keys pause. The wait is sat out after the step so that the bar's
// layout is not counted against the yardstick measured next, and what the
// change cost is printed on its own line (no key waits for it).
void NoticeAtPause(TextBrowser* browser, const char* after, int n) {
    NoticeBarChange change = WaitForNoticeBar(browser);
    Settle(browser);
    if (!change.changed)
        std::printf("notice bar at the pause after %-24s %7d | unchanged\n", after, n);
    else
        std::printf(
            "notice bar at the pause after %-24s %7d | came or went: %.1f ms of this "
            "process\n",
            after, n, change.cpuMs);
    std::fflush(stdout);
}

// BENCH_STOP_AFTER=open or =save ends the run after that row, so that a
// profiler sees that row alone.
bool StopAfter(const char* row) {
    const char* stop = std::getenv("BENCH_STOP_AFTER");
    return stop != nullptr && std::strcmp(stop, row) == 0;
}

void Row(const char* what, int n, const Cost& ours, const Cost& yard) {
    std::printf("%-46s %7d | cpu %7.3f s vs %7.3f s = %5.2fx | wall %7.3f s vs %7.3f s = %5.2fx\n",
                what, n, ours.cpu, yard.cpu, ours.cpu / yard.cpu, ours.wall, yard.wall,
                ours.wall / yard.wall);
    std::fflush(stdout);
}

void Memory(const char* when, int n) {
    long rssKb = 0, peakKb = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0)
            peakKb = std::atol(line.c_str() + 6);
    }
    std::printf("memory %-38s %7d | RSS %6.1f MB, peak %6.1f MB\n", when, n, rssKb / 1024.0,
                peakKb / 1024.0);
    std::fflush(stdout);
}

void SetSixLanguages() {
    LanguageList list;
    for (const char* file : kLanguages)
        list.Add(file, file, "", "", -1, 0);
    SetProjectLanguages(list);
}

// The labels of the browser's tree: groups in store order, texts in store order.
struct Labels {
    std::vector<wxString> groups;
    std::vector<int> groupOf;
    std::vector<wxString> texts;
};

Labels LabelsOf(const XTexts& store) {
    Labels labels;
    for (auto* node = store.m_groups.Head(); node; node = node->next)
        labels.groups.push_back(wxString::From8BitData(node->data.name.c_str()));
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        labels.texts.push_back(wxString::From8BitData(node->data.id.c_str()));
        labels.groupOf.push_back(node->data.groupID);
    }
    return labels;
}

// The yardstick: the same items in a plain tree control.
void FillBare(wxTreeCtrl* tree, const Labels& labels, const wxString& filter, bool expandAll) {
    tree->Freeze();
    tree->DeleteAllItems();
    wxTreeItemId root = tree->AddRoot("Texts");
    std::vector<wxTreeItemId> groups;
    for (const wxString& name : labels.groups)
        groups.push_back(tree->AppendItem(root, name));
    for (size_t i = 0; i < labels.texts.size(); i++) {
        if (!filter.empty() && labels.texts[i].Lower().Find(filter) == wxNOT_FOUND)
            continue;
        tree->AppendItem(groups[(size_t)labels.groupOf[i]], labels.texts[i]);
    }
    if (expandAll)
        tree->ExpandAll();
    else
        tree->Expand(root);
    tree->Thaw();
}

void ClickTool(XTreeCtrl* tree, int id, bool down) {
    tree->GetToolBar()->ToggleTool(id, down);
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(tree->GetToolBar());
    tree->GetToolBar()->ProcessWindowEvent(event);
}

// A text row in the middle of the visible part of the tree.
wxTreeItemId VisibleText(wxTreeCtrlBase* tree) {
    wxTreeItemId item = tree->GetFirstVisibleItem();
    for (int i = 0; i < 6 && item.IsOk(); i++)
        item = tree->GetNextVisible(item);
    return item;
}

// One simulator for the whole run, on both sides: making one opens a
// connection to the display, which is no part of a click or a key.
wxUIActionSimulator& Simulator() {
    static wxUIActionSimulator sim;
    return sim;
}

void ClickOn(wxTreeCtrlBase* tree, const wxTreeItemId& item) {
    wxRect rect;
    tree->GetBoundingRect(item, rect, true);
    wxUIActionSimulator& sim = Simulator();
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
    wxYield();
    sim.MouseClick();
}

void OpenFirstGroup(wxTreeCtrlBase* tree) {
    wxTreeItemIdValue cookie;
    tree->Expand(tree->GetFirstChild(tree->GetRootItem(), cookie));
}

void PressDown(wxTreeCtrlBase* tree) {
    tree->SetFocus();
    wxYield();
    Simulator().Char(WXK_DOWN);
}

// Writes the bytes of the files in folder anew with stdio: the floor of a save.
void RewriteBytes(const std::string& folder, const std::string& into) {
    fs::create_directories(into);
    for (const auto& item : fs::directory_iterator(folder)) {
        if (!item.is_regular_file())
            continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FILE* out = std::fopen((fs::path(into) / item.path().filename()).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

wxString ExportAfterSave(XTexts* store, int* headerBreakers) {
    ExportHeaders(store, g_headers.c_str(), nullptr, headerBreakers);
    return wxString();
}

void Run(int n, const std::string& root) {
    std::string project = root + "/p" + std::to_string(n) + ".ini";
    std::string folder = root + "/p" + std::to_string(n) + "/";
    g_headers = root + "/h" + std::to_string(n);
    fs::create_directories(g_headers);
    std::string generate = "python3 " + std::string(BENCH_SOURCE_DIR) + "/make_project.py " +
                           std::to_string(n) + " " + project;
    if (std::system(generate.c_str()) != 0)
        std::exit(1);

    // Start to window with the tree filled: load the store, open the browser.
    SetSixLanguages();
    XTexts* store = nullptr;
    TextBrowser* browser = nullptr;
    Cost open = Measure(nullptr, [&] {
        store = new XTexts(folder.c_str(), 1, true);
        browser = new TextBrowser(nullptr, "", ".", store);
        browser->SetSize(0, 0, 880, 700);
        browser->Show();
        Settle(browser);
    });
    Memory("after opening", n);
    // Leaving a text outside its group's limits asks the user: the generated
    // limits are dropped so that selecting runs without a question.
    for (auto* node = store->m_groups.Head(); node; node = node->next)
        node->data.min = node->data.max = 0;
    Labels labels = LabelsOf(*store);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(890, 0), wxSize(380, 700));
    wxTreeCtrl* bare =
        new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT);
    Cost bareOpen = Measure(frame, [&] {
        FillBare(bare, labels, "", false);
        frame->Show();
        Settle(frame);
    });
    Row("start to window with the tree filled", n, open, bareOpen);
    if (StopAfter("open"))
        std::exit(0);

    browser->m_afterSave = ExportAfterSave;
    Cost save = MeasureAlone(browser, frame, [&] {
        wxCommandEvent event(wxEVT_TOOL, ID_TB_SAVE);
        browser->ProcessWindowEvent(event);
    });
    std::string copy = root + "/copy" + std::to_string(n);
    Cost write = Measure(nullptr, [&] {
        RewriteBytes(folder, copy);
        RewriteBytes(g_headers, copy);
    });
    Row("Save (7 files + 6 headers) vs stdio writes", n, save, write);
    if (StopAfter("save"))
        std::exit(0);

    XTreeCtrl* tree = browser->m_tree;
    wxTextCtrl* field = tree->GetSearchField();
    ClickTool(tree, XTreeCtrl::TOOL_FILTER, true);
    Settle(browser);
    Cost filter = MeasureAlone(browser, frame, [&] { field->SetValue("_"); });
    Cost bareFilter = MeasureAlone(frame, browser, [&] { FillBare(bare, labels, "_", true); });
    Row("filter keystroke matching every text", n, filter, bareFilter);

    wxTreeItemId target = VisibleText(tree);
    Cost click = MeasureAlone(browser, frame, [&] { ClickOn(tree, target); });
    NoticeAtPause(browser, "the click", n);
    Cost bareClick = MeasureAlone(frame, browser, [&] { ClickOn(bare, VisibleText(bare)); });
    if (tree->GetSelection() != target)
        std::printf("(the click did not select the text)\n");
    Row("click on a text, 100% rows expanded", n, click, bareClick);

    if (std::getenv("BENCH_PROFILE_DOWN") != nullptr) {
        // Only Down keys from here, for a profiler attached to this run.
        std::printf("profiling: %d\n", (int)getpid());
        std::fflush(stdout);
        int paints = 0;
        tree->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
            paints++;
            event.Skip();
        });
        if (std::getenv("BENCH_IDLE_PAINTS") != nullptr) {
            // Nothing done for three seconds after the click: what still
            // repaints the tree keeps the process busy after a selection.
            paints = 0;
            for (int i = 0; i < 300; i++) {
                wxMilliSleep(10);
                Settle(browser);
            }
            std::printf("paints of the tree in 3 s idle after a click: %d\n", paints);
            std::exit(0);
        }
        for (int i = 0; i < 40; i++) {
            paints = 0;
            MeasureAlone(browser, frame, [&] { PressDown(tree); });
            std::printf("paints of the tree for one Down: %d%s\n", paints,
                        browser->GetNoticeBar()->IsShown() ? " (notice shown)" : "");
            paints = 0;
            MeasureAlone(browser, frame, [&] { browser->ShowText(browser->m_refText, 1); });
            std::printf("paints of the tree for one ShowText: %d\n", paints);
        }
        std::exit(0);
    }
    Cost down = MeasureAlone(browser, frame, [&] { PressDown(tree); });
    NoticeAtPause(browser, "Down, expanded", n);
    Cost bareDown = MeasureAlone(frame, browser, [&] { PressDown(bare); });
    Row("Down key to the next text, expanded", n, down, bareDown);

    Cost clear =
        MeasureAlone(browser, frame, [&] { ClickTool(tree, XTreeCtrl::TOOL_FILTER, false); });
    Cost bareClear = MeasureAlone(frame, browser, [&] { FillBare(bare, labels, "", false); });
    Row("clearing the filter (back to all, collapsed)", n, clear, bareClear);

    Cost downCollapsed = MeasureAlone(browser, frame, [&] {
        OpenFirstGroup(tree);
        PressDown(tree);
    });
    NoticeAtPause(browser, "Down, one group open", n);
    Cost bareDownCollapsed = MeasureAlone(frame, browser, [&] {
        OpenFirstGroup(bare);
        PressDown(bare);
    });
    Row("Down key to the next row, one group open", n, downCollapsed, bareDownCollapsed);

    for (int i = 1; i <= 5; i++) {
        wxCommandEvent event(wxEVT_TOOL, ID_TB_RELOAD);
        browser->ProcessWindowEvent(event);
        Settle(browser);
        Memory(("after reload " + std::to_string(i)).c_str(), n);
    }
    // What the allocator keeps for reuse, told apart from what is still in use.
    malloc_trim(0);
    Memory("after reload 5, allocator trimmed", n);

    frame->Destroy();
    browser->Destroy();
    Settle(nullptr);
    delete store;
    malloc_trim(0);
    Memory("after closing, allocator trimmed", n);
    fs::remove_all(folder);
    fs::remove_all(copy);
    fs::remove_all(g_headers);
    fs::remove(project);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    // The editor starts this way; its yardstick, in the same process, too.
    UseLargeHeapPages(argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; i++)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {25000, 50000, 100000, 200000};
    char tmpl[] = "/tmp/scrivane-editor-bench-XXXXXX";
    const char* root = mkdtemp(tmpl);
    if (root == nullptr)
        return 1;
    UseScratchSettings(std::string(root) + "/config");
    int zero = 0;
    if (!wxEntryStart(zero, (wxChar**)nullptr)) {
        std::fprintf(stderr, "The toolkit could not start (is there a display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    RegisterImageHandlers();
    std::printf(
        "editor rows: ours vs yardstick, same run (CPU of this process; wall until "
        "handled and repainted)\n");
    for (int n : sizes)
        Run(n, root);
    fs::remove_all(root);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
