// The benchmarks' timer: the best of a few runs, which is the figure least
// disturbed by whatever else the machine is doing.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// Best of repeats runs of step, in milliseconds.
inline double BestMs(const std::function<void()>& step, int repeats = 3) {
    double best = 1e300;
    for (int r = 0; r < repeats; r++) {
        auto start = std::chrono::steady_clock::now();
        step();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
