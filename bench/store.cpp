// Load, save and header export of projects of 25,000 to 200,000 texts in six
// languages (~40-byte translations, 20 groups), each beside the time it takes
// to just read the project's bytes from disk. The ratios should not grow with
// the size: every step is linear in the project's size.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BestTime.h"
#include "src/MainWindow/ExportHeaders.h"
#include "src/XTexts/DiskSnapshot.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/StoreCheck.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"English", "French", "Italian", "German", "Spanish", "Dutch"};
constexpr int kGroups = 20;
// The raw read is short and noisy: it gets more tries.
constexpr int kReadRepeats = 10;

void UseSixLanguages() {
    LanguageList list;
    for (const char* file : kLanguages)
        list.Add(file, file, "", "", -1, 0);
    SetProjectLanguages(list);
}

void BuildProject(const std::string& folder, int nTexts) {
    UseSixLanguages();
    XTexts store(folder.c_str(), 0);
    for (int g = 0; g < kGroups; g++)
        store.m_groups.PushBack()->data.name = ("Group " + std::to_string(g)).c_str();
    char text[64];
    for (int i = 0; i < nTexts; i++) {
        TextEntry* entry = store.AddText();
        std::snprintf(text, sizeof(text), "TXT_%07d", i);
        entry->id = text;
        entry->groupID = i % kGroups;
        for (size_t lang = 0; lang < entry->texts.size(); lang++) {
            std::snprintf(text, sizeof(text), "%s translation number %07d.", kLanguages[lang], i);
            entry->texts[lang] = text;
        }
    }
    store.Save();
}

size_t ReadAllBytes(const std::string& folder) {
    static std::vector<char> buffer(1 << 20);
    size_t total = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        std::ifstream in(item.path(), std::ios::binary);
        while (in.read(buffer.data(), (std::streamsize)buffer.size()) || in.gcount() > 0)
            total += (size_t)in.gcount();
    }
    return total;
}

// Bytes the program has allocated, blocks of their own mapping included.
size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
    // Sizes may be given on the command line; the default is the full series.
    std::vector<int> sizes = {25000, 50000, 100000, 200000};
    if (argc > 1)
        sizes.assign(1, std::atoi(argv[1]));
    fs::path root = fs::temp_directory_path() / ("scrivane-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::printf("%8s %9s | %9s %9s %9s %9s %9s | %6s %6s %6s | %12s | %11s %11s\n", "texts", "MB",
                "read ms", "load ms", "save ms", "export ms", "hdrchk ms", "load/r", "save/r",
                "exp/r", "load us/text", "snapshot ms", "snapshot MB");
    for (int nTexts : sizes) {
        std::string folder = (root / ("p" + std::to_string(nTexts))).string() + "/";
        std::string headers = (root / ("h" + std::to_string(nTexts))).string();
        fs::create_directories(headers);
        BuildProject(folder, nTexts);

        size_t bytes = 0;
        double readMs = BestMs([&] { bytes = ReadAllBytes(folder); }, kReadRepeats);
        UseSixLanguages();
        XTexts store(folder.c_str(), 1);
        double loadMs = BestMs([&] { store.Load(1); });
        double saveMs = BestMs([&] { store.Save(); });
        double exportMs = BestMs([&] { ExportHeaders(&store, headers.c_str()); });
        // What the browser's Save adds: the count of texts that break a header.
        double checkMs = BestMs([&] { CountHeaderBreakers(store); });
        // What the editor remembers of the files after a load, for merging
        // changes made on disk, and the heap it holds.
        size_t heapBefore = HeapInUse();
        auto snapshot = std::make_unique<DiskSnapshot>();
        double snapshotMs = BestMs([&] {
            snapshot->StampBeforeRead(folder);
            snapshot->Remember(store);
        });
        double snapshotMB = (double)(HeapInUse() - heapBefore) / 1e6;
        snapshot.reset();
        std::printf(
            "%8d %9.1f | %9.1f %9.1f %9.1f %9.1f %9.1f | %6.1f %6.1f %6.1f | %12.2f | %11.1f "
            "%11.1f\n",
            nTexts, bytes / 1e6, readMs, loadMs, saveMs, exportMs, checkMs, loadMs / readMs,
            saveMs / readMs, exportMs / readMs, loadMs * 1000.0 / nTexts, snapshotMs, snapshotMB);
        std::fflush(stdout);
        fs::remove_all(folder);
        fs::remove_all(headers);
    }
    fs::remove_all(root);
    return 0;
}
