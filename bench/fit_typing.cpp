// Typing in the text browser with the fit preview shown: each key is sent as
// a real key press (wxUIActionSimulator) into the edited translation of a
// text whose group has a fit box (DejaVu Sans at 16 pixels, 320 wide, two
// lines), and timed until the control holds it and every event it caused,
// idle time and repaints included, was handled. Beside it the same typing in
// a group without a box. Target: at most 16 ms per key with the preview.
// Projects come from bench/make_project.py (six languages, 20 groups). Needs
// a display and python3:
//   xvfb-run -a build/bench/bench_fit_typing [SIZES...]   (default 25000)
#include <wx/app.h>
#include <wx/infobar.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/NoticeBarPause.h"
#include "bench/ScratchSettings.h"
#include "bench/SettleWindows.h"
#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/FitPreview.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"English", "French", "Italian", "German", "Spanish", "Dutch"};
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kKeys = 80;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Every group but the last gets a box; returns the last one's name.
std::string WriteBoxes(const XTexts& store) {
    std::ofstream out(std::string(store.GetFolder()) + "FitBoxes.ini", std::ios::binary);
    int index = 0;
    std::string unboxed;
    for (auto* node = store.m_groups.Head(); node; node = node->next, index++) {
        if (node->next == nullptr) {
            unboxed = node->data.name.c_str();
            break;
        }
        out << "[Box_" << index << "]\r\nGroup,35=" << node->data.name.c_str()
            << "\r\nFont,35=" << kDejaVuSans
            << "\r\nSize,13=16\r\nWidth,13=320\r\nLines,13=2\r\n\r\n";
    }
    out << "[FILE_INFO]\r\n__rev,13=1\r\nTargetPlatform,13=5\r\n";
    return unboxed;
}

// The first text item of the group item.
wxTreeItemId FirstText(XTreeCtrl* tree, const wxTreeItemId& group) {
    tree->Expand(group);
    wxTreeItemIdValue cookie;
    return tree->GetFirstChild(group, cookie);
}

struct Timing {
    double median = 0, worst = 0, mean = 0;  // ms per key, wall
    double cpu = 0;                          // ms per key, this process (mean)
    int handledInCall = 0;                   // keys already in the control when the call returned
    double afterMedian = 0, afterWorst = 0;  // ms from the call's return to all handled
    double send = 0;                         // ms per key in the simulator's call itself (mean)
    int previewGrew = 0;                     // keys after which the preview took more room
    double grewWorst = 0;                    // ms, the slowest of those keys
    std::string slowest;                     // the slowest keys after the call: "#key ms (lines)"
    int barMovedOnKey = 0;                   // keys during which the notice bar came or went
    double pauseWait = -1;                   // ms from the last key until the bar changed
    double pauseLayout = 0;                  // ms of that change, its repaints included
};

// After the last key the bar follows the notice at the pause in typing: how
// long until it did, and what its layout cost.
void MeasurePause(TextBrowser* browser, Timing& timing) {
    NoticeBarChange change = WaitForNoticeBar(browser);
    if (change.changed) {
        timing.pauseWait = change.waitMs;
        timing.pauseLayout = change.wallMs;
    }
}

double CpuMs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec * 1e-6;
}

// Types kKeys keys (words of five letters and a space) at the end of the
// selected text's translation.
Timing TypeKeys(TextBrowser* browser) {
    wxTextCtrl* edit = browser->m_editText;
    edit->SetFocus();
    edit->SetInsertionPointEnd();
    Settle(browser);
    std::vector<double> took;
    wxUIActionSimulator sim;
    double cpuStart = CpuMs();
    double sent = 0;
    int handledInCall = 0;
    std::vector<double> after;
    std::vector<std::string> linesAt;  // the lines counter after each key
    const FitPreviewWindow* preview = browser->GetFitBar()->Preview();
    Timing timing;
    for (int k = 0; k < kKeys; k++) {
        size_t before = edit->GetValue().length();
        wxSize roomBefore = preview->GetMinSize();
        bool barBefore = browser->GetNoticeBar()->IsShown();
        int key = k % 6 == 5 ? ' ' : 'a' + k % 26;
        auto start = std::chrono::steady_clock::now();
        sim.Char(key);
        auto returned = std::chrono::steady_clock::now();
        sent += std::chrono::duration<double, std::milli>(returned - start).count();
        if (edit->GetValue().length() != before)
            handledInCall++;
        while (edit->GetValue().length() == before &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
            wxYield();
        Settle(browser);
        linesAt.push_back((const char*)browser->GetFitBar()->GetLinesText().utf8_str());
        after.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - returned)
                .count());
        took.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (browser->GetNoticeBar()->IsShown() != barBefore)
            timing.barMovedOnKey++;
        if (preview->GetMinSize() != roomBefore) {
            timing.previewGrew++;
            timing.grewWorst = std::max(timing.grewWorst, took.back());
        }
    }
    double cpu = CpuMs() - cpuStart;
    MeasurePause(browser, timing);
    std::vector<double> sorted = took;
    std::sort(sorted.begin(), sorted.end());
    timing.cpu = cpu / (double)took.size();
    timing.send = sent / (double)took.size();
    timing.handledInCall = handledInCall;
    std::vector<size_t> order(after.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return after[a] > after[b]; });
    for (size_t i = 0; i < order.size() && i < 4; i++) {
        char ms[32];
        std::snprintf(ms, sizeof ms, " %.1f ms (", after[order[i]]);
        timing.slowest += " #" + std::to_string(order[i]) + ms + linesAt[order[i]] + ")";
    }
    std::sort(after.begin(), after.end());
    timing.afterMedian = after[after.size() / 2];
    timing.afterWorst = after.back();
    timing.median = sorted[sorted.size() / 2];
    timing.worst = sorted.back();
    for (double ms : took)
        timing.mean += ms / (double)took.size();
    return timing;
}

// The fit bar's own part of a key, without the toolkit's: measuring the
// changed text, drawing the preview and laying the bar out, for texts that
// grow by one character, as typing makes them.
void FitShowRow(TextBrowser* browser, const std::vector<wxTreeItemId>& groups,
                const std::string& unboxed, int n) {
    XTreeCtrl* tree = browser->m_tree;
    int32_t groupID = -1;
    for (const wxTreeItemId& item : groups) {
        if (tree->GetItemText(item) != wxString(unboxed.c_str())) {
            auto* ref = static_cast<TextItemRef*>(tree->GetItemData(FirstText(tree, item)));
            groupID = ref->text->groupID;
            break;
        }
    }
    std::string text = "Le chevalier s'avance vers la porte du ch\xe2teau";
    std::vector<std::string> texts;
    for (int k = 0; k < kKeys; k++)
        texts.push_back(text += (k % 6 == 5 ? ' ' : (char)('a' + k % 26)));
    FitBar* bar = browser->GetFitBar();
    double best = 1e300;
    for (int run = 0; run < 5; run++) {
        auto start = std::chrono::steady_clock::now();
        for (const std::string& each : texts)
            bar->ShowText(groupID, each.c_str());
        best = std::min(best, std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
        bar->ShowText(-1, nullptr);
    }
    std::printf("%-40s %7d | %6.3f ms per key (measure, draw, lay out)\n",
                "fit bar alone, per changed text", n, best / kKeys);
    std::fflush(stdout);
}

void Run(int n, const std::string& root) {
    std::string project = root + "/p" + std::to_string(n) + ".ini";
    std::string folder = root + "/p" + std::to_string(n) + "/";
    std::string generate = "python3 " + std::string(BENCH_SOURCE_DIR) + "/make_project.py " +
                           std::to_string(n) + " " + project;
    if (std::system(generate.c_str()) != 0)
        std::exit(1);

    LanguageList list;
    for (const char* file : kLanguages)
        list.Add(file, file, "", "", -1, 0);
    SetProjectLanguages(list);
    XTexts* store = new XTexts(folder.c_str(), 1, true);
    std::string unboxed = WriteBoxes(*store);
    // Limits would refuse keys or ask before leaving a text: none here.
    for (auto* node = store->m_groups.Head(); node; node = node->next)
        node->data.min = node->data.max = 0;
    auto opened = std::chrono::steady_clock::now();
    TextBrowser* browser = new TextBrowser(nullptr, "", ".", store);
    browser->SetSize(0, 0, 880, 700);
    browser->Show();
    Settle(browser);
    std::printf("%-40s %7d | %8.1f ms\n", "browser open (a box on all groups but one)", n,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened)
                    .count());
    std::fflush(stdout);

    XTreeCtrl* tree = browser->m_tree;
    wxTreeItemIdValue cookie;
    std::vector<wxTreeItemId> groups;
    for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), cookie); group.IsOk();
         group = tree->GetNextChild(tree->GetRootItem(), cookie))
        groups.push_back(group);
    for (int boxed = 1; boxed >= 0; boxed--) {
        wxTreeItemId group;
        for (const wxTreeItemId& item : groups) {
            bool isLast = tree->GetItemText(item) == wxString(unboxed.c_str());
            if (isLast != (boxed == 1))
                group = item;
        }
        tree->SelectItem(FirstText(tree, group));
        Settle(browser);
        bool shown = browser->GetFitBar()->Preview()->IsShownOnScreen();
        Timing timing = TypeKeys(browser);
        std::printf(
            "%-40s %7d | wall median %6.2f ms, mean %6.2f ms, worst %6.2f ms; "
            "cpu %6.2f ms per key; the simulator's call %.2f ms of the wall\n",
            shown ? "typing, preview shown" : "typing, group without a box", n, timing.median,
            timing.mean, timing.worst, timing.cpu, timing.send);
        std::printf("%-40s %7d | %s\n", "  width / lines shown", n,
                    (const char*)(browser->GetFitBar()->GetWidthText() + " " +
                                  browser->GetFitBar()->GetLinesText())
                        .utf8_str());
        std::printf(
            "%-40s %7d | %d of %d keys handled inside the call; after it: median %6.2f ms, "
            "worst %6.2f ms\n",
            "", n, timing.handledInCall, kKeys, timing.afterMedian, timing.afterWorst);
        std::printf("%-40s %7d | the preview took more room after %d of %d keys (worst %.2f ms)\n",
                    "", n, timing.previewGrew, kKeys, timing.grewWorst);
        std::printf("%-40s %7d | slowest after the call:%s\n", "", n, timing.slowest.c_str());
        std::printf(
            "%-40s %7d | the notice bar came or went during %d of %d keys; at the pause: "
            "%s after %.0f ms, its layout %.2f ms\n",
            "", n, timing.barMovedOnKey, kKeys, timing.pauseWait < 0 ? "unchanged" : "changed",
            timing.pauseWait, timing.pauseLayout);
        std::fflush(stdout);
    }
    FitShowRow(browser, groups, unboxed, n);
    browser->Destroy();
    wxYield();
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
    RegisterImageHandlers();
    std::string root = (fs::temp_directory_path() / "scrivane-bench-fit-typing").string();
    fs::remove_all(root);
    fs::create_directories(root);
    UseScratchSettings(root + "/config");
    std::vector<int> sizes;
    for (int i = 1; i < argc; i++)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {25000};
    for (int n : sizes)
        Run(n, root);
    fs::remove_all(root);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
