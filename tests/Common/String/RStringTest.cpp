/*
 * Fixes how RString sizes the block behind its text and what its searches, comparisons and
 * conversions give. Size() counts the bytes of the block and Length() those of the text, so a
 * change in when or how far a block grows fails here even if the text is still right. Statements
 * within a test depend on their order, because the next size follows from the block the last one
 * left. Failed checks are recorded by CheckCapture, and a test takes the expected ones before it
 * goes on. The functions tested last work on plain character arrays and need no RString.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/String/RString.h"
#include "tests/Common/CheckCapture.h"

using RStringTest = CheckCapture;

// Resize makes a new size even for the same n: 10 gives 11 without a block and 10 + 16 = 26 with
// one.
TEST_F(RStringTest, BlockSizesFollowTheGrowthRules) {
    RString s;
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Length(), 0);

    s.Resize(10);  // no block yet: exactly n + 1
    EXPECT_EQ(s.Size(), 11);
    s.Resize(10);  // owns a block: n + 16
    EXPECT_EQ(s.Size(), 26);
    s.Resize(0);  // n = 0 always gives 1
    EXPECT_EQ(s.Size(), 1);
    EXPECT_STREQ(s.Data(), "");

    RString none;
    // Assigning null still creates a one-byte block, so Data() is no longer null afterwards.
    none = (const char*)nullptr;
    EXPECT_EQ(none.Size(), 1);
    EXPECT_STREQ(none.Data(), "");

    RString filled;
    filled.Allocate(5);  // n + 1 for the caller to fill
    EXPECT_EQ(filled.Size(), 6);
    // Six bytes take the terminator of the literal along; Length() needs it to find the end.
    std::memcpy(filled.Data(), "abcde", 6);
    EXPECT_EQ(filled.Length(), 5);
    ExpectNone();
}

// A shorter text does not mean a smaller block: cutting 6 characters to 3 takes the size from 7 to
// 3 + 16 = 19.
TEST_F(RStringTest, ResizeKeepsContentAndTerminatesAtN) {
    RString s("abcdef");
    EXPECT_EQ(s.Size(), 7);
    s.Resize(3);
    EXPECT_STREQ(s.Data(), "abc");
    EXPECT_EQ(s.Size(), 19);
    ExpectNone();
}

TEST_F(RStringTest, AssignmentGrowsOnlyWhenTheTextDoesNotFit) {
    RString s("hello");  // no block: Resize(5) -> 6
    EXPECT_EQ(s.Size(), 6);
    s = "abcde";  // 5 < 6: fits
    EXPECT_EQ(s.Size(), 6);
    s = "abcdef";  // 6 >= 6: Resize(6) -> 22
    EXPECT_EQ(s.Size(), 22);
    EXPECT_STREQ(s.Data(), "abcdef");
    // Emptying by "" fits into the block and keeps its 22 bytes, while the null case below goes
    // down to a single byte.
    s = "";
    EXPECT_EQ(s.Size(), 22);
    EXPECT_STREQ(s.Data(), "");

    RString from;
    RString target("xyz");
    target = from;  // a source without block counts as null
    EXPECT_EQ(target.Size(), 1);
    EXPECT_STREQ(target.Data(), "");
    ExpectNone();
}

// A copy gets the length plus two: 0 + 2 = 2 and 3 + 2 = 5. It must have its own block, or a
// change to one string would show in the other.
TEST_F(RStringTest, CopyConstructionAddsTwoBytes) {
    RString none;
    RString a(none);
    EXPECT_EQ(a.Size(), 2);
    EXPECT_STREQ(a.Data(), "");
    RString b(RString("abc"));
    RString c(b);
    EXPECT_EQ(c.Size(), 5);
    EXPECT_STREQ(c.Data(), "abc");
    EXPECT_NE(c.Data(), b.Data());
    ExpectNone();
}

// The new length is compared with the block size, and an equal length has to grow as well, since
// the terminator needs a byte of its own.
TEST_F(RStringTest, AppendGrowsWithSpareBytes) {
    RString s;
    s += "ab";  // 2 >= 0: Resize(2) on no block -> 3
    EXPECT_EQ(s.Size(), 3);
    s += "c";  // 3 >= 3: Resize(3) -> 19
    EXPECT_EQ(s.Size(), 19);
    s += "defg";  // 7 < 19: no reallocation
    EXPECT_EQ(s.Size(), 19);
    EXPECT_STREQ(s.Data(), "abcdefg");
    ExpectNone();
}

// The 17-byte block cannot hold 32 characters, so it is replaced while the argument still points
// into it. Freeing the old block before the copy would read released memory. The second step
// starts at 30 of 32 characters, which leaves "op".
TEST_F(RStringTest, AppendOfItselfReadsTheTextBeforeTheBlockMoves) {
    RString s("abcdefghijklmnop");
    s += s.Data();
    EXPECT_STREQ(s.Data(), "abcdefghijklmnopabcdefghijklmnop");
    s = s.Data() + 30;  // assignment from its own tail
    EXPECT_STREQ(s.Data(), "op");
    ExpectNone();
}

// Null is an error for an append, although an assignment takes it as the empty text.
TEST_F(RStringTest, AppendOfNullIsReportedAndKeepsTheText) {
    RString s("ab");
    s += nullptr;
    CheckReport r = TakeOnly();
    EXPECT_EQ(r.source, "Common/String/RString");
    EXPECT_EQ(r.expr, "(buf+nChars0)!=0&&((void*)str)!=0&&\"MEMCOPY\"");
    EXPECT_STREQ(s.Data(), "ab");
}

TEST_F(RStringTest, ZeroFilledConstruction) {
    RString zeroed(5, true);
    EXPECT_EQ(zeroed.Size(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(zeroed.Data()[i], 0);
    // Without the fill only the first byte is checked, which is enough for an empty text; nothing
    // may be assumed about the others.
    RString plain(5, false);
    EXPECT_EQ(plain.Size(), 6);
    EXPECT_EQ(plain.Data()[0], 0);
    ExpectNone();
}

// The arguments may point into the block being replaced, so it has to live until the output is
// written. The last two steps build "[]" from "" and then "[][]" from two reads of the same old
// text.
TEST_F(RStringTest, FormatAlwaysReallocatesToTheMeasuredLength) {
    RString s;
    s.Format("%d-%s", 12, "ab");  // no block: L + 1
    EXPECT_STREQ(s.Data(), "12-ab");
    EXPECT_EQ(s.Size(), 6);
    s.Format("x");  // owns a block: L + 16, even though it would fit
    EXPECT_EQ(s.Size(), 17);
    s.Format("");
    EXPECT_EQ(s.Size(), 1);
    s.Format("[%s]", s.Data());  // an argument in its own block
    EXPECT_STREQ(s.Data(), "[]");
    s.Format("%s%s", s.Data(), s.Data());
    EXPECT_STREQ(s.Data(), "[][]");

    // "FF/0.5000" has 9 characters, and a new string adds only the terminator.
    RString made = RString::Formatted("%x/%f", 255, 0.5);
    EXPECT_STREQ(made.Data(), "FF/0.5000");
    EXPECT_EQ(made.Size(), 10);
    ExpectNone();
}

// The measured length of such a format is -1, so the block cannot be sized from it; the text
// before the conversion still has to arrive whole.
TEST_F(RStringTest, FormatWithAnUnknownConversionKeepsTheTextBeforeIt) {
    RString s;
    s.Format("id %ld", 5L);
    EXPECT_STREQ(s.Data(), "id ");
    ExpectNone();
}

// The block follows the characters asked for, 3 + 1 = 4, and a count of 0 leaves one byte. The
// source may be the string's own text, so it must be read before it is replaced.
TEST_F(RStringTest, SetMid) {
    RString s;
    s.SetMid("abcdef", 2, 3);
    EXPECT_STREQ(s.Data(), "cde");
    EXPECT_EQ(s.Size(), 4);
    s.SetMid("abcdef", 1, 0);
    EXPECT_STREQ(s.Data(), "");
    EXPECT_EQ(s.Size(), 1);
    s.SetMid("", 0, 3);
    EXPECT_EQ(s.Size(), 1);
    s.SetMid("abc", 1, 99);  // reads stop at the end of the source
    EXPECT_STREQ(s.Data(), "bc");
    s = "0123456789";
    s.SetMid(s.Data(), 4, 3);
    EXPECT_STREQ(s.Data(), "456");
    ExpectNone();
}

TEST_F(RStringTest, CaseMappingCoversTheWesternLetters) {
    // The space before the 1 is needed: a hex escape takes in every hex digit that follows. Bytes
    // E0 to FC map to C0 to DC, 0x20 lower, and their neighbours FD and DD stay as they are.
    RString s("abzAZ\xE0\xFC\xFD\xC0\xDC\xDD 1");
    s.ToUpper();
    EXPECT_STREQ(s.Data(), "ABZAZ\xC0\xDC\xFD\xC0\xDC\xDD 1");
    s.ToLower();
    EXPECT_STREQ(s.Data(), "abzaz\xE0\xFC\xFD\xE0\xFC\xDD 1");
    ExpectNone();

    RString none;
    none.ToUpper();
    EXPECT_EQ(TakeOnly().expr, "buf!=NULL && \"RString::ToUpper: string is null\"");
    none.ToLower();
    EXPECT_EQ(TakeOnly().expr, "buf!=NULL && \"RString::ToLower: string is null\"");
}

// A second argument of 0 ignores case and 1 compares exactly. An empty search text is found at 0.
TEST_F(RStringTest, Find) {
    RString s("xxABCx");
    EXPECT_EQ(s.Find("abc", 0), 2);
    EXPECT_EQ(s.Find("abc", 1), -1);
    EXPECT_EQ(s.Find("ABC", 1), 2);
    EXPECT_EQ(s.Find("", 1), 0);
    EXPECT_EQ(RString("ab").Find("abc", 0), -1);
    EXPECT_EQ(RString("\xC9t\xC9").Find("\xE9t\xE9", 0), 0);
    // The first place, after a start that falls short, and at the very end.
    EXPECT_EQ(RString("aAbAB").Find("ab", 0), 1);
    // The match begun at 0 breaks at its fourth letter, and the search must then try the later
    // starts, up to the one at 3.
    EXPECT_EQ(RString("abaABAC").Find("abac", 0), 3);
    EXPECT_EQ(RString("xyzTAIL").Find("tail", 0), 3);
    EXPECT_EQ(RString("xyzTAI").Find("tail", 0), -1);
    EXPECT_STREQ(s.Data(), "xxABCx");  // the search does not change the string
    ExpectNone();
}

TEST_F(RStringTest, ComparisonsAreByteExact) {
    RString s("abc");
    EXPECT_TRUE(s == "abc");
    EXPECT_FALSE(s == "abC");
    EXPECT_FALSE(s == "ab");
    EXPECT_TRUE(s != "abd");
    EXPECT_TRUE(s == RString("abc"));
    EXPECT_FALSE(s == RString("abcd"));
    ExpectNone();
}

// A string without a block has null Data(). Comparing it reports the null operand but still gives
// an answer: equal to "", different from "abc".
TEST_F(RStringTest, NullOperandsAreReportedAndCompareAsEmpty) {
    RString none;
    RString s("abc");
    struct Case {
        bool result;
        bool expected;
        const char* expr;
    };
    const Case cases[] = {
        {none == "", true, "buf!=NULL && \"==: string is null\""},
        {s == (const char*)nullptr, false, "str!=NULL && \"==: string is null\""},
        {none == s, false, "Data()!=NULL && \"==: string is null\""},
        {s == none, false, "str.Data()!=NULL && \"==: string is null\""},
        {s != (const char*)nullptr, true, "str!=NULL && \"!=: string is null\""},
        {none != "x", true, "Data()!=NULL && \"!=: string is null\""},
    };
    // The cases ran in order while the table was built; their reports too.
    std::vector<CheckReport> reports;
    // The swap takes all six reports at once and leaves the fixture's list empty.
    reports.swap(Reports());
    // An ASSERT, because the loop reads reports[0] to reports[5].
    ASSERT_EQ(reports.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(cases[i].result, cases[i].expected) << i;
        EXPECT_EQ(reports[i].expr, cases[i].expr) << i;
        EXPECT_EQ(reports[i].message, "") << i;
        EXPECT_EQ(reports[i].source, "Common/String/RString");
    }
}

// Positions count from the start of the whole text, and -1 means that nothing was found, also for
// an empty text.
TEST(FreeTextFunctions, FindAndIdentifiers) {
    EXPECT_EQ(FindChar("a.b.c", '.'), 1);
    EXPECT_EQ(FindLastChar("a.b.c", '.'), 3);
    EXPECT_EQ(FindChar("abc", '.'), -1);
    EXPECT_EQ(FindChar("", 'a'), -1);
    EXPECT_EQ(FindLastChar("", 'a'), -1);
    EXPECT_EQ(FindChar("abc", 0), -1);  // the terminator is not part of the text
    EXPECT_EQ(FindFirstNotOf("  \tx y ", " \t"), 3);
    EXPECT_EQ(FindLastNotOf("  \tx y ", " \t"), 5);
    EXPECT_EQ(FindFirstNotOf(" \t ", " \t"), -1);
    EXPECT_EQ(FindLastNotOf("", " "), -1);

    // An array, not a literal, because MakeIdentifier writes into the text. Its length stays the
    // same: spaces, '-', '.' and the E9 bytes each become one '_', while the '+' is kept.
    char id[] = "Menu item-1+2 \xE9t\xE9.OK_";
    MakeIdentifier(id);
    EXPECT_STREQ(id, "Menu_item_1+2__t__OK_");
    MakeIdentifier(nullptr);  // left alone
}
