// The handler behind AssertHook. With a debugger attached it asks whether to
// stop at the failing site; without one it shows the report with a dump of the
// call stack and ends the process at once: after a broken precondition no
// destructor or exit handler can be trusted to run safely.
#include <unistd.h>

#include <cstring>

#include "Common/Debug/Assert.h"
#include "Common/Debug/Debugger.h"
#include "Common/Debug/StackTrace.h"
#include "Common/String/RString.h"

namespace {

const char* const kReportTitle = "Assertion Failed";
constexpr int kMaxDumpFrames = 32;
constexpr int kExitCode = 255;  // -1 as the process sees it

AssertPresenterFn presenter = nullptr;
bool reporting = false;

// One report text for the whole process, reused and grown as needed. Never
// destroyed: a check may fail while static objects are torn down.
RString& ReportText() {
    static RString* text = new RString();
    return *text;
}

void WriteToStderr(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= (size_t)written;
    }
}

// The message through the library's formatter; a conversion it does not know
// ends the message there.
void FormatMessage(RString& report, const char* fmt, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = FormatTextLengthV(fmt, measure);
    va_end(measure);
    if (length < 0)
        length = 0;
    if (report.Size() < length + 1)
        report.Resize(length);
    FormatV(report.Data(), fmt, args);
}

// The box, or stderr when no presenter is installed; non-zero for Yes. With
// no one to ask, a debugger's presence answers Yes: whoever attached it wants
// to stop at the fault.
int Present(const char* text, int askYesNo) {
    if (presenter != nullptr)
        return presenter(kReportTitle, text, askYesNo);
    WriteToStderr(kReportTitle);
    WriteToStderr("\n");
    WriteToStderr(text);
    size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n')
        WriteToStderr("\n");
    return askYesNo;
}

}  // namespace

void SetAssertPresenter(AssertPresenterFn newPresenter) {
    presenter = newPresenter;
}

int DefaultAssertHandler(const char*, int, const char* expr, const char* fmt, va_list args) {
    if (reporting) {
        // A check failed while this one was being reported (in the formatter,
        // the dump or the box): say what can still be said safely.
        WriteToStderr("Assertion Failed\nanother check failed while reporting one:\n");
        WriteToStderr(expr != nullptr ? expr : "");
        WriteToStderr("\n");
        if (IsDebuggerAttached())
            return 1;
        _exit(kExitCode);
    }
    reporting = true;

    RString& report = ReportText();
    FormatMessage(report, fmt != nullptr ? fmt : "", args);
    if (expr != nullptr && expr[0] != 0) {
        report += "\n";
        report += expr;
    }

    if (IsDebuggerAttached()) {
        report += "\n\nDo you want to stop the program?\n";
        int stop = Present(report.c_str(), 1);
        reporting = false;
        return stop != 0 ? 1 : 0;
    }

    StackTrace trace;
    trace.Capture(kMaxDumpFrames);
    report += "\n\n";
    trace.Dump(report, false);
    report += "\nProgram will now exit!\n";
    Present(report.c_str(), 0);
    _exit(kExitCode);
}
