#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/Debug/Assert.h"
#include "Common/Debug/Debugger.h"
#include "PC/File/FileIO.h"
#include "tests/Common/Debug/LineInfo.h"

namespace {

int CallHandler(const char* expr, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int answer = DefaultAssertHandler("Common/Debug/Test", 1, expr, fmt, args);
    va_end(args);
    return answer;
}

bool DebuggerPresent() {
    return true;
}

// What the box was asked to show, and how it answers.
struct ShownBox {
    std::string title;
    std::string text;
    int askYesNo = -1;
    int shown = 0;
};
ShownBox box;
int answer = 0;

int RecordBox(const char* title, const char* text, int askYesNo) {
    box.title = title;
    box.text = text;
    box.askYesNo = askYesNo;
    box.shown++;
    return answer;
}

// The default handler as a session under a debugger sees it.
class DebuggerReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHook = AssertHook;
        AssertHook = DefaultAssertHandler;
        previousProbe = SetDebuggerProbe(DebuggerPresent);
        SetAssertPresenter(RecordBox);
        box = ShownBox();
        answer = 0;
    }
    void TearDown() override {
        SetAssertPresenter(nullptr);
        SetDebuggerProbe(previousProbe);
        AssertHook = previousHook;
    }

    AssertHookFn previousHook;
    DebuggerProbeFn previousProbe;
};

// Fails a check at a real site; the trap it takes must not leave a core file.
void FailWithoutCoreFile() {
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    PopDir(1);
}

const char* const kAsk = "\n\nDo you want to stop the program?\n";

TEST_F(DebuggerReportTest, ReportTextIsMessageThenExpressionThenQuestion) {
    EXPECT_EQ(CallHandler("idx<cnt", ""), 0);
    EXPECT_EQ(box.title, "Assertion Failed");
    EXPECT_EQ(box.askYesNo, 1);
    EXPECT_EQ(box.text, std::string("\nidx<cnt") + kAsk);

    // A long report, then a short one: the shared report text must not keep
    // any of the earlier one.
    CallHandler("nChars<_n", "FastString overflow: %s", std::string(300, 'w').c_str());
    EXPECT_EQ(box.text, "FastString overflow: " + std::string(300, 'w') + "\nnChars<_n" + kAsk);
    CallHandler("dim<_n", "buffer string overrun: [%d->%d]", 16, 20);
    EXPECT_EQ(box.text, std::string("buffer string overrun: [16->20]\ndim<_n") + kAsk);

    // The library's formatter, not printf: upper-case hexadecimal, four decimals.
    CallHandler("", "%x %f", 255u, 1.5);
    EXPECT_EQ(box.text, std::string("FF 1.5000") + kAsk);
    CallHandler(nullptr, "");
    EXPECT_EQ(box.text, kAsk);
    EXPECT_EQ(box.shown, 5);
}

TEST_F(DebuggerReportTest, NoLetsTheOperationGoOnYesStopsAtTheSite) {
    answer = 0;
    EXPECT_EQ(CallHandler("x", ""), 0);
    // Through a real check site: refused, reported, and the caller goes on.
    EXPECT_EQ(PopDir(1), 0);
    EXPECT_EQ(box.text, std::string("\nstackLevel>0&&\"PopDir(): stack empty!\"") + kAsk);
    EXPECT_EQ(DirStackLevel(), 0);

    answer = 1;
    EXPECT_EQ(CallHandler("x", ""), 1);
    EXPECT_EXIT(FailWithoutCoreFile(), ::testing::KilledBySignal(SIGTRAP), "");
}

TEST_F(DebuggerReportTest, WithoutAPresenterTheReportGoesToStderr) {
    SetAssertPresenter(nullptr);
    ::testing::internal::CaptureStderr();
    int stop = CallHandler("idx<cnt", "Array::[] index out of bounds!");
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stop, 1) << "with a debugger and no one to ask, stop there";
    EXPECT_EQ(shown,
              std::string("Assertion Failed\nArray::[] index out of bounds!\nidx<cnt") + kAsk);
}

// The check sits in its own function so that its frame is in the dump.
__attribute__((noinline)) void FailAStringCheck() {
    R_CHECK("Common/String/RString", 1 + 1 == 3, "FastString overflow: %s", "abc");
    std::fputs("the handler returned\n", stderr);
}

void SayExitHandlerRan() {
    std::fputs("an exit handler ran\n", stderr);
}

struct SaysWhenDestroyed {
    ~SaysWhenDestroyed() { std::fputs("a destructor ran\n", stderr); }
};

TEST(DefaultAssertHandlerDeathTest, WithoutDebuggerDumpsTheStackAndEndsAtOnce) {
    ASSERT_FALSE(IsDebuggerAttached()) << "run the tests without a debugger";
    AssertHook = DefaultAssertHandler;
    SetAssertPresenter(nullptr);
    // Each frame shows its file and line, or its address in a build without
    // line information.
    const char* where = HasLineInfo(reinterpret_cast<uintptr_t>(&FailAStringCheck))
                            ? "[^\n]*common/debug/asserthandler\\.cpp \\([0-9]+\\): "
                            : "0x[0-9A-F]+ \\? -1 : ";
    const char* whereTest = HasLineInfo(reinterpret_cast<uintptr_t>(&FailAStringCheck))
                                ? "[^\n]*tests/common/debug/asserthandlertest\\.cpp \\([0-9]+\\): "
                                : "0x[0-9A-F]+ \\? -1 : ";
    // The text ends right after the exit line: nothing ran after the report.
    EXPECT_EXIT(
        {
            std::atexit(SayExitHandlerRan);
            SaysWhenDestroyed local;
            FailAStringCheck();
        },
        ::testing::ExitedWithCode(255),
        std::string("Assertion Failed\nFastString overflow: abc\n1 \\+ 1 == 3\n\n    ") + where +
            "DefaultAssertHandler[^\n]*\n(.*\n)?    " + whereTest +
            "[^\n]*FailAStringCheck[^\n]*\n.*\nProgram will now exit!\n$");
}

}  // namespace
