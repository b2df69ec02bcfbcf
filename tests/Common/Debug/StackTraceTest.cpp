/*
 * Tests capturing the call stack, storing it in blocks and dumping it as text, plus the
 * recognition of allocator source files. CaptureAtDepth builds a stack of known depth, and LinesOf
 * and CountContaining take the dump apart for checking. What a dump line looks like depends on
 * whether the binary has line information, so HasLineInfo picks the form to expect.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Debug/StackTrace.h"
#include "Common/String/RString.h"
#include "tests/Common/Debug/LineInfo.h"

namespace {

std::vector<std::string> LinesOf(const RString& text) {
    std::vector<std::string> lines;
    std::istringstream in(text.c_str());
    // getline drops the final newline without adding an empty last line, so each entry is one dump
    // line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Recurses depth times, then captures; the work after the call keeps every
// level a real frame.
__attribute__((noinline)) int CaptureAtDepth(StackTrace& trace, int depth, int maxFrames) {
    // The innermost call does the capture, so depth 70 puts 71 frames of this function on the
    // stack, for depths 70 down to 0.
    if (depth == 0) {
        volatile int count = trace.Capture(maxFrames);
        return count;
    }
    volatile int result = CaptureAtDepth(trace, depth - 1, maxFrames);
    return result + 0;
}

TEST(StackTraceTest, DeepStacksSpillIntoLinkedBlocks) {
    StackTrace trace;
    EXPECT_EQ(trace.Count(), 0);
    EXPECT_EQ(trace.Capacity(), StackTrace::kBlockSize);

    int count = CaptureAtDepth(trace, 70, 100);
    // The test's own callers add frames beyond the 71, and the limit of 100 caps the total.
    EXPECT_GE(count, 71);
    EXPECT_LE(count, 100);
    // Capacity is the count rounded up to whole blocks of 32: 80 frames give 111 / 32 = 3 blocks,
    // so 96.
    EXPECT_EQ(trace.Capacity(), (count + 31) / 32 * 32);
    for (int i = 0; i < count; i++)
        ASSERT_NE(trace.Address(i), 0u) << i;
    // An index equal to the count yields address 0 instead of a stale frame.
    EXPECT_EQ(trace.Address(count), 0u);

    RString dump;
    trace.Dump(dump, true);
    std::vector<std::string> lines = LinesOf(dump);
    ASSERT_FALSE(lines.empty());
    // The dump starts at the function that called Capture, with no frame of the tracer itself
    // above it.
    EXPECT_NE(lines[0].find("CaptureAtDepth"), std::string::npos) << lines[0];
    EXPECT_EQ(CountContaining(lines, "CaptureAtDepth"), 71) << dump.c_str();

    // A new capture replaces the old one and honours the limit.
    EXPECT_EQ(CaptureAtDepth(trace, 10, 5), 5);
    // Five frames fit in one block, so the extra blocks of the deep capture must no longer count.
    EXPECT_EQ(trace.Capacity(), StackTrace::kBlockSize);
}

TEST(StackTraceTest, DumpLineFormsAndCase) {
    StackTrace trace;
    // Stops on an empty capture, because the checks below read the first frame and line.
    ASSERT_GT(trace.Capture(32), 0);

    RString all;
    trace.Dump(all, true);
    RString filtered;
    // The same capture is dumped with the other flag value, which turns file names to lower case.
    trace.Dump(filtered, false);
    std::vector<std::string> allLines = LinesOf(all);
    std::vector<std::string> filteredLines = LinesOf(filtered);

    // Frames without line information show their address, sixteen digits on
    // a 64-bit build.
    std::regex addressLine(sizeof(void*) == 8 ? R"(    0x[0-9A-F]{16} \? -1 : .+)"
                                              : R"(    0x[0-9A-F]{8} \? -1 : .+)");
    ASSERT_FALSE(allLines.empty());
    ASSERT_FALSE(filteredLines.empty());
    EXPECT_NE(allLines[0].find("DumpLineFormsAndCase"), std::string::npos) << allLines[0];
    // The form is chosen by the first frame's own address, since line information can differ from
    // frame to frame.
    if (HasLineInfo(trace.Address(0))) {
        std::regex sourceLine(R"(    .*StackTraceTest\.cpp \([0-9]+\): .*DumpLineFormsAndCase.*)");
        // Only the file name is lower-cased; the function name keeps its capitals in both dumps.
        std::regex lowerSourceLine(
            R"(    .*stacktracetest\.cpp \([0-9]+\): .*DumpLineFormsAndCase.*)");
        EXPECT_TRUE(std::regex_match(allLines[0], sourceLine)) << allLines[0];
        EXPECT_TRUE(std::regex_match(filteredLines[0], lowerSourceLine)) << filteredLines[0];
        EXPECT_EQ(filtered.Find("StackTraceTest.cpp"), -1) << "file names are lower-cased";
    } else {
        EXPECT_TRUE(std::regex_match(allLines[0], addressLine)) << allLines[0];
    }

    // The test framework is built without line information in every build.
    int addressLines = 0;
    // Counts full matches only, so a line with a file name or a wrong number of digits does not
    // count.
    for (const std::string& line : allLines)
        addressLines += std::regex_match(line, addressLine) ? 1 : 0;
    EXPECT_GT(addressLines, 0) << all.c_str();
}

// Covers the C library's malloc, the operator new sources and the address sanitizer's
// replacements. The last two paths are ordinary code, including a container header, and must not
// be taken for an allocator.
TEST(StackTraceTest, AllocatorSourcesAreRecognised) {
    struct Case {
        const char* file;
        bool allocator;
    } cases[] = {
        {"./malloc/malloc.c", true},
        {"../../../../libstdc++-v3/libsupc++/new_op.cc", true},
        {"../../../../libstdc++-v3/libsupc++/new_opv.cc", true},
        {"../../../../libsanitizer/asan/asan_malloc_linux.cpp", true},
        {"../../../../libsanitizer/asan/asan_new_delete.cpp", true},
        {"/work/common/core/rlist.h", false},
        {"/work/tests/common/debug/stacktracetest.cpp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAllocationSource(c.file), c.allocator) << c.file;
}

}  // namespace
