// Suggestions from the project at scale: a project of 100,000 texts in six
// languages (bench/make_project.py: ~45-byte texts made of a few common
// words, so many texts are close to many others). Times copying the
// reference language out of the store (done on the window's thread), the
// index built on its own thread until it is ready, and the suggestions for
// 1,000 texts spread over the project. Targets: ready within 1 s, a text's
// suggestions within 50 ms.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/BestTime.h"
#include "bench/GeneratedProject.h"
#include "src/Memory/Suggestions.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

// The processor time this thread has used, in ms: the work itself, without
// the waits of a machine shared with other programs.
double ThreadCpuMs() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

// The processor time of the whole process (every thread), in ms.
double ProcessCpuMs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Measure(const XTexts& store) {
    PackedTexts ids, english;
    double copyMs = BestMs([&]() { CopyLanguage(store, 0, &ids, &english); });
    std::printf("%zu texts: copying the reference language %.1f ms\n", ids.size(), copyMs);

    // From Start until Ready answers, as the window polls it (the copy
    // handed over is made before the clock starts).
    double readyMs = 1e300, readyCpuMs = 1e300;
    for (int run = 0; run < 3; run++) {
        BackgroundMemory background;
        PackedTexts idsCopy = ids, englishCopy = english;
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ProcessCpuMs();
        background.Start(std::move(idsCopy), std::move(englishCopy));
        while (background.Ready() == nullptr)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        readyMs = std::min(readyMs, MsSince(start));
        readyCpuMs = std::min(readyCpuMs, ProcessCpuMs() - cpuStart);
    }
    std::printf(
        "index ready (built on its thread, from Start) %.1f ms, processor time %.1f ms  (target "
        "1000 ms)\n",
        readyMs, readyCpuMs);

    ProjectMemory memory(ids, english);
    PackedTexts french;
    CopyLanguage(store, 1, &ids, &french);
    std::unordered_map<std::string, std::string> frenchById;
    for (size_t i = 0; i < ids.size(); i++)
        frenchById.emplace(ids[i], french[i]);
    auto translationOf = [&](const std::string& id) {
        auto it = frenchById.find(id);
        return it == frenchById.end() ? std::string() : it->second;
    };
    std::vector<double> times, cpuTimes;
    size_t withSuggestions = 0, suggestions = 0;
    for (size_t i = 0; i < ids.size(); i += std::max<size_t>(1, ids.size() / 1000)) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ThreadCpuMs();
        auto found = Suggest(memory, std::string(ids[i]), std::string(english[i]), translationOf);
        cpuTimes.push_back(ThreadCpuMs() - cpuStart);
        times.push_back(MsSince(start));
        withSuggestions += found.empty() ? 0 : 1;
        suggestions += found.size();
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    double total = 0;
    for (double t : times)
        total += t;
    std::printf(
        "suggestions for %zu texts: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms, "
        "mean %.2f ms  (target 50 ms); %zu texts had some, %zu suggestions in all\n",
        times.size(), times[times.size() / 2], times[times.size() * 99 / 100], times.back(),
        total / (double)times.size(), withSuggestions, suggestions);
    std::printf(
        "  processor time of the same: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
        cpuTimes[cpuTimes.size() / 2], cpuTimes[cpuTimes.size() * 99 / 100], cpuTimes.back());
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    fs::path folder = GenerateBenchProject("scrivane-bench-memory", count);
    if (folder.empty())
        return 1;
    {
        XTexts store((folder / "Bench").string().c_str(), 0);
        Measure(store);
    }
    fs::remove_all(folder);
    return 0;
}
