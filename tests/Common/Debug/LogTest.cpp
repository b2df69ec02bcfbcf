/*
 * Tests how log lines are filtered by category mask, handed to the info and error receivers, and
 * written to stderr. The receivers and the mask live in the global LogState, which the fixture
 * saves and puts back around each test. The recording receivers format their lines into two
 * vectors that the tests compare.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/Debug/Log.h"
#include "Common/String/RString.h"

namespace {

// Shared by the tests because the receivers are plain functions with no context argument; SetUp
// empties both.
std::vector<std::string> infoLines;
std::vector<std::string> errorLines;

void RecordInfo(const char* fmt, va_list args) {
    RString line;
    // The argument list is valid only during the call, so the line is formatted now and kept as
    // text.
    line.FormatArgs(fmt, args);
    infoLines.push_back(line.c_str());
}

void RecordError(const char* fmt, va_list args) {
    RString line;
    line.FormatArgs(fmt, args);
    errorLines.push_back(line.c_str());
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = LogState();
        infoLines.clear();
        errorLines.clear();
    }
    void TearDown() override { LogState() = saved; }

    RLogState saved;
};

TEST_F(LogTest, LinesPassOnlyWhenTheMaskHoldsEveryBitOfTheCategory) {
    LogState().info = RecordInfo;
    LogState().error = RecordError;
    struct Case {
        uint32_t mask;
        uint32_t category;
        bool passes;
    } cases[] = {
        {0, LOG_CAT_EDITOR, false},
        {LOG_CAT_EDITOR, LOG_CAT_EDITOR, true},
        {LOG_CAT_EDITOR, LOG_CAT_LIBRARY, false},  // shares only some bits
        {LOG_CAT_EDITOR, LOG_CAT_TREEFILL, false},
        {LOG_CAT_EDITOR | LOG_CAT_TREEFILL, LOG_CAT_TREEFILL, true},
        {0xFFFFFFFFu, LOG_CAT_LIBRARY, true},
    };
    for (const Case& c : cases) {
        infoLines.clear();
        errorLines.clear();
        LogState().mask = c.mask;
        LogInfo(c.category, "info %d", 1);
        LogError(c.category, "error %x", 255u);
        std::vector<std::string> expectInfo, expectError;
        if (c.passes) {
            expectInfo = {"info 1"};
            // The library's formatter writes %x in capitals, so 255 becomes FF.
            expectError = {"error FF"};
        }
        EXPECT_EQ(infoLines, expectInfo) << std::hex << c.mask << " " << c.category;
        EXPECT_EQ(errorLines, expectError) << std::hex << c.mask << " " << c.category;
    }
}

TEST_F(LogTest, NoReceiverMeansNoOutput) {
    LogState() = RLogState();
    // With every category let through, only the missing receivers can keep the lines from
    // appearing.
    LogState().mask = 0xFFFFFFFFu;
    ::testing::internal::CaptureStderr();
    LogInfo(LOG_CAT_EDITOR, "nothing %d", 1);
    LogError(LOG_CAT_EDITOR, "nothing %d", 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, StderrReceiverWritesBothChannelsOneLineEach) {
    InstallStderrLog();
    ::testing::internal::CaptureStderr();
    LogInfo(LOG_CAT_TREEFILL, "fill %s %x", "group", 0xABu);
    // The format already ends in a newline, yet the output must hold just one; %f gives four
    // decimals.
    LogError(LOG_CAT_LIBRARY, "ratio %f\n", 0.25);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "info: fill group AB\nerror: ratio 0.2500\n");
}

TEST(LogDeathTest, ScrivaneLogInstallsTheStderrReceiverAtStart) {
    // A fresh process, so that static initialisation sees the variable.
    std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style runs the test binary anew for the child, which inherits the variable
    // set below; a plain fork would come after static initialisation.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("SCRIVANE_LOG", "1", 1);
    EXPECT_EXIT(
        {
            LogInfo(LOG_CAT_EDITOR, "started %d", 7);
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "info: started 7\n");
    // Both the variable and the style are process-wide and would otherwise reach later tests.
    unsetenv("SCRIVANE_LOG");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
