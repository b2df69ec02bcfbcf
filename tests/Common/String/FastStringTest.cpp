// These tests overflow on purpose, with constant sizes. The report function
// of a failed check is compiled elsewhere, so GCC cannot see that a failed
// check never goes on to the write, and warns about that path.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wnonnull"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/String/RString.h"
#include "tests/Common/CheckCapture.h"

namespace {

// A FastString between two guard bytes: an overflow that writes past _n (or
// before the buffer) changes a guard.
template <int N>
struct Guarded {
    // The guards are not zero, so a stray terminator written over one shows as well.
    char before = 0x5A;
    FastString<N> text;
    char after = 0x5A;
};

// The shortest text that is too long for FastString<16>: its 16 characters need a 17th byte for
// the terminator.
const char* const kSixteen = "0123456789abcdef";

class FastStringTest : public CheckCapture {
protected:
    // Runs after each test body, even one that an ASSERT ended early, so no test has to look at
    // the guards itself.
    void TearDown() override {
        EXPECT_EQ(g.before, 0x5A);
        EXPECT_EQ(g.after, 0x5A);
        CheckCapture::TearDown();
    }
    // Takes the single waiting report away, which is why a later ExpectNone in the same test can
    // pass. The expression is compared as text, so even the spacing inside a check's condition
    // matters.
    void ExpectReport(const char* expr, const char* message = "") {
        CheckReport r = TakeOnly();
        EXPECT_EQ(r.source, "Common/String/RString");
        EXPECT_EQ(r.expr, expr);
        EXPECT_EQ(r.message, message);
    }

    Guarded<16> g;
};

}  // namespace

// Assignment is all or nothing: a text that does not fit leaves the old one whole instead of a cut
// copy. Null is accepted without a report and empties the string.
TEST_F(FastStringTest, AssignmentOverflowKeepsTheOldContent) {
    g.text = "old";
    g.text = kSixteen;  // 16 bytes do not fit in 16
    ExpectReport("nChars<_n && \"FastString overflow!!!\"");
    EXPECT_STREQ(g.text.Data(), "old");
    g.text = "0123456789abcde";  // 15 bytes fit
    EXPECT_STREQ(g.text.Data(), "0123456789abcde");
    g.text = nullptr;
    EXPECT_STREQ(g.text.Data(), "");
    ExpectNone();
}

// Text and single characters have separate checks, and both refuse the sixteenth character: 15 + 1
// < 16 is false.
TEST_F(FastStringTest, AppendOverflowsKeepTheContent) {
    g.text = "0123456789";
    g.text += "abcde";  // 15: fits
    ExpectNone();
    g.text += "f";
    ExpectReport("nChars0+nChars1<_n && \"FastString overflow!!!\"");
    g.text += 'f';
    ExpectReport("iLast+1<_n && \"FastString overflow!!!\"");
    EXPECT_STREQ(g.text.Data(), "0123456789abcde");

    g.text = "ab";
    g.text += 'c';
    // The first byte copied lands on the terminator of the source, so the length has to be known
    // before the copy starts; a search for the end during the copy would never meet it.
    g.text += g.text.Data();  // its own text
    EXPECT_STREQ(g.text.Data(), "abcabc");
    ExpectNone();
}

// A new object has no old content to keep, so a failed construction leaves the empty text. Null is
// reported here, unlike in an assignment.
TEST_F(FastStringTest, ConstructionOverflowGivesTheEmptyText) {
    g.text = FastString<16>(kSixteen);
    ExpectReport("nChars<_n", "FastString overflow: 0123456789abcdef");
    EXPECT_STREQ(g.text.Data(), "");

    FastString<16> fromNull((const char*)nullptr);
    ExpectReport("str");
    EXPECT_STREQ(fromNull.Data(), "");
}

TEST_F(FastStringTest, FormatOverflowReportsBothSizesAndKeepsTheContent) {
    g.text = "keep";
    // 10 + 1 + 5 characters make 16, one more than fits.
    g.text.Format("%s-%d", "0123456789", 12345);  // 16 bytes
    ExpectReport("dim<_n", "buffer string overrun: [16->16]");
    EXPECT_STREQ(g.text.Data(), "keep");
    g.text.Format("Lang_%d", 7);
    EXPECT_STREQ(g.text.Data(), "Lang_7");
    // The argument must be read in full before the result replaces it, or the output would
    // overwrite its own input.
    g.text.Format("%s/%s", g.text.Data(), "x");  // an argument in its own buffer
    EXPECT_STREQ(g.text.Data(), "Lang_7/x");
    g.text.Format("ab%lc");  // an unknown conversion keeps the text before it
    EXPECT_STREQ(g.text.Data(), "ab");
    ExpectNone();
}

// The largest length accepted is 15, the index of the last byte. A length of -1 fails the same
// nChars<_n condition, which it would pass if the two were compared as signed numbers.
TEST_F(FastStringTest, TruncateOutsideTheBufferWritesNothing) {
    g.text = "abcdef";
    g.text.Truncate(3);
    EXPECT_STREQ(g.text.Data(), "abc");
    g.text.Truncate(16);
    ExpectReport("nChars<_n&&\"FastString overflow\"");
    g.text.Truncate(-1);
    ExpectReport("nChars<_n&&\"FastString overflow\"");
    EXPECT_STREQ(g.text.Data(), "abc");
}

// The number given to Right is a start index, not a count: 2 drops "ab" from "abcdef" and leaves
// "cdef". A null source leaves the text as it was.
TEST_F(FastStringTest, MidAndRight) {
    g.text.Mid("abcdef", 1, 3);
    EXPECT_STREQ(g.text.Data(), "bcd");
    g.text.Mid("abcdef", 1, 0);
    EXPECT_STREQ(g.text.Data(), "");
    g.text.Mid("abcdef", 4, 10);  // reads stop at the end of the source
    EXPECT_STREQ(g.text.Data(), "ef");
    g.text.Right("abcdef", 2);
    EXPECT_STREQ(g.text.Data(), "cdef");
    g.text.Right("abcdef", 6);
    EXPECT_STREQ(g.text.Data(), "");
    g.text = "kept";
    g.text.Right(nullptr, 0);
    EXPECT_STREQ(g.text.Data(), "kept");
    g.text.Mid(g.text.Data(), 1, 2);
    EXPECT_STREQ(g.text.Data(), "ep");
    ExpectNone();

    // A Mid that does not fit empties the string, so the earlier "ep" is lost; a failed assignment
    // would have kept it.
    g.text.Mid("0123456789abcdefghij", 0, 20);
    ExpectReport("len<_n && \"FastString overflow!!!\"");
    EXPECT_STREQ(g.text.Data(), "");
}

// Mode 0 trims both ends, 1 the left and 2 the right. Characters of the set inside the text stay,
// as around the '=' in the first row.
TEST_F(FastStringTest, Trim) {
    struct Case {
        const char* text;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {" \tkey = v \r\n", 0, "key = v"},
        {" \tkey \r\n", 1, "key \r\n"},
        {" \tkey \r\n", 2, " \tkey"},
        {" \t\r\n", 0, ""},
        {"", 0, ""},
        {"x", 0, "x"},
    };
    for (const Case& c : cases) {
        g.text = c.text;
        g.text.Trim(" \t\n\r", c.mode);
        EXPECT_STREQ(g.text.Data(), c.expected) << c.text << " mode " << c.mode;
    }
    ExpectNone();
}

TEST_F(FastStringTest, ComparisonAndCopy) {
    g.text = "abc";
    EXPECT_TRUE(g.text == "abc");
    EXPECT_FALSE(g.text == "abcd");
    FastString<16> copy(g.text);
    EXPECT_STREQ(copy.Data(), "abc");
    ExpectNone();
    // Comparing with null gives false and a report, so it is no way to ask whether the string is
    // empty.
    EXPECT_FALSE(g.text == nullptr);
    ExpectReport("str!=NULL && \"==: string is null\"");
}

// The limit holds at a large size too: 4095 characters fill 4096 bytes with the terminator, and
// one more is refused.
TEST_F(FastStringTest, LargeCapacitiesHoldTheirLimit) {
    FastString<4096> line;
    std::string longest(4095, 'x');
    line = longest.c_str();
    EXPECT_EQ(line.Length(), 4095);
    line += "y";
    ExpectReport("nChars0+nChars1<_n && \"FastString overflow!!!\"");
    EXPECT_EQ(line.Length(), 4095);
}
