/*
 * Pins down how EscapeText turns line breaks into typed backslash sequences and how UnescapeText
 * turns them back. A shared table runs through both functions, and the later tests hold the inputs
 * that do not survive a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/XTexts/EscapeText.h"

namespace {

struct EscapeCase {
    const char* plain;
    const char* escaped;
};

// Texts whose escaped form reads back as the same text.
const EscapeCase kRoundTrips[] = {
    {"", ""},
    {"Start\nGame", "Start\\nGame"},
    {"a\r\nb", "a\\r\\nb"},
    {"\n\n", "\\n\\n"},
    {"Player #1 = \"best\"", "Player #1 = \"best\""},
    {"C:\\dir\\", "C:\\dir\\"},
    {"\\t stays", "\\t stays"},
    {"caf\xE9 \x80", "caf\xE9 \x80"},
};

TEST(EscapeText, RoundTripsLineBreaksAndKeepsEverythingElse) {
    for (const EscapeCase& c : kRoundTrips) {
        // Wrapping the result in std::string compares characters; two bare char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(EscapeText(c.plain)), c.escaped) << c.plain;
        EXPECT_EQ(std::string(UnescapeText(c.escaped)), c.plain) << c.escaped;
    }
}

TEST(EscapeText, EllipsisByteBecomesThreeFullStopsBothWays) {
    EXPECT_STREQ(EscapeText("Wait\x85\n"), "Wait...\\n");
    EXPECT_STREQ(UnescapeText("Wait\x85"), "Wait...");
}

TEST(EscapeText, TypedBackslashSequencesReadBackAsLineBreaks) {
    // The file form cannot tell a typed backslash-n from a line break.
    EXPECT_STREQ(EscapeText("C:\\new"), "C:\\new");
    EXPECT_STREQ(UnescapeText("C:\\new"), "C:\new");
    // Backslashes are not doubled: the first one stays and the second joins the n as a line break.
    EXPECT_STREQ(UnescapeText("\\\\n"), "\\\n");
    EXPECT_STREQ(UnescapeText("\\"), "\\");
}

TEST(EscapeText, NullGivesEmptyText) {
    EXPECT_STREQ(EscapeText(nullptr), "");
    EXPECT_STREQ(UnescapeText(nullptr), "");
}

}  // namespace
