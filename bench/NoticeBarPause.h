// The browser's notice bar comes or goes at the pause in the keys: waiting
// for it in a window benchmark, and what its change cost.
#pragma once

#include <time.h>
#include <wx/infobar.h>
#include <wx/utils.h>

#include <chrono>

#include "bench/SettleWindows.h"
#include "src/TextBrowser/TextBrowser.h"

struct NoticeBarChange {
    bool changed = false;  // within the two seconds waited
    double waitMs = 0;     // from the call until the bar changed
    double wallMs = 0;     // of the change, its repaints included
    double cpuMs = 0;      // of this process, the same
};

// Waits (up to two seconds) until the bar shows exactly when there is a notice.
inline NoticeBarChange WaitForNoticeBar(TextBrowser* browser) {
    auto cpuMs = []() {
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return (double)now.tv_sec * 1e3 + (double)now.tv_nsec * 1e-6;
    };
    auto msBetween = [](std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    NoticeBarChange change;
    bool wanted = !browser->GetNotice().empty();
    auto start = std::chrono::steady_clock::now();
    while (browser->GetNoticeBar()->IsShown() != wanted &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        auto before = std::chrono::steady_clock::now();
        double cpuBefore = cpuMs();
        wxYield();
        if (browser->GetNoticeBar()->IsShown() == wanted) {
            Settle(browser);
            change.changed = true;
            change.waitMs = msBetween(start, before);
            change.wallMs = msBetween(before, std::chrono::steady_clock::now());
            change.cpuMs = cpuMs() - cpuBefore;
            return change;
        }
        wxMilliSleep(1);
    }
    return change;
}
