#include <csignal>

#include "Common/Debug/Assert.h"

// Installed statically, so checks that fail during static initialisation are
// reported too.
AssertHookFn AssertHook = DefaultAssertHandler;

bool RReportCheck(const char* file, int line, const char* expr, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int stop = AssertHook(file, line, expr, fmt, args);
    va_end(args);
    if (stop)
        std::raise(SIGTRAP);
    return false;
}
