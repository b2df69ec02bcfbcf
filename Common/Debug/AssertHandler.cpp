// Interim handler: prints the report to stderr and ends the process with 255.
// The full handler (message box, debugger question, stack dump) replaces it.
#include <unistd.h>

#include <cstdio>

#include "Common/Debug/Assert.h"
#include "Common/String/RString.h"

int DefaultAssertHandler(const char*, int, const char* expr, const char* fmt, va_list args) {
    RString report;
    report.FormatArgs(fmt, args);
    if (expr && *expr) {
        report += "\n";
        report += expr;
    }
    std::fprintf(stderr, "Assertion Failed\n%s\nProgram will now exit!\n", report.c_str());
    std::fflush(stderr);
    _exit(255);
}
