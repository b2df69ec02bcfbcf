#include "PC/Process/LargeHeapPages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

const char kTunablesVariable[] = "GLIBC_TUNABLES";
// Carries the user's own GLIBC_TUNABLES to the second start: "-" when there
// was none, "+" and the value otherwise.
const char kSavedVariable[] = "SCRIVANE_USER_TUNABLES";
const char kLargePages[] = "glibc.malloc.hugetlb=1";

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

LargePagesStep PlanLargeHeapPages(const char* tunables, const char* saved,
                                  const std::string& kernelMode, bool underValgrind) {
    LargePagesStep step;
    if (saved != nullptr) {
        step.kind = LargePagesStep::PUT_BACK;
        step.userHadTunables = saved[0] == '+';
        step.tunables = step.userHadTunables ? saved + 1 : "";
        return step;
    }
    bool offered = kernelMode.find("[always]") != std::string::npos ||
                   kernelMode.find("[madvise]") != std::string::npos;
    std::string own = tunables != nullptr ? tunables : "";
    // A user's own choice of the setting is left alone, and so is a process
    // watched by valgrind, which would lose sight of a second start.
    if (!offered || underValgrind || own.find("glibc.malloc.hugetlb") != std::string::npos)
        return step;
    step.kind = LargePagesStep::START_AGAIN;
    step.tunables = own.empty() ? kLargePages : own + ":" + kLargePages;
    step.saved = tunables != nullptr ? "+" + own : "-";
    return step;
}

void UseLargeHeapPages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
    std::string kernelMode;
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::getline(mode, kernelMode);
    const char* preload = std::getenv("LD_PRELOAD");
    bool underValgrind = preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
    const char* tunables = std::getenv(kTunablesVariable);
    std::string own = tunables != nullptr ? tunables : "";
    LargePagesStep step =
        PlanLargeHeapPages(tunables, std::getenv(kSavedVariable), kernelMode, underValgrind);
    // A sanitizer brings its own allocator, which the tunable does not reach.
    if (step.kind == LargePagesStep::START_AGAIN && SanitizedBuild())
        return;
    if (step.kind == LargePagesStep::START_AGAIN) {
        setenv(kTunablesVariable, step.tunables.c_str(), 1);
        setenv(kSavedVariable, step.saved.c_str(), 1);
        // The program's own file by its name (not /proc/self/exe), so that
        // the process keeps its name in process lists.
        char self[4096];
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length > 0) {
            self[length] = 0;
            execv(self, argv);
        }
        // Not started again: carry on with the environment as it was.
        step.kind = LargePagesStep::PUT_BACK;
        step.userHadTunables = tunables != nullptr;
        step.tunables = own;
    }
    if (step.kind == LargePagesStep::PUT_BACK) {
        if (step.userHadTunables)
            setenv(kTunablesVariable, step.tunables.c_str(), 1);
        else
            unsetenv(kTunablesVariable);
        unsetenv(kSavedVariable);
    }
#else
    (void)argv;
#endif
}
