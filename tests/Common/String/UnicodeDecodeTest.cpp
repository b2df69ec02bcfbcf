// Files with a byte-order mark, decoded into Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "Common/String/UnicodeDecode.h"

namespace {

struct DecodeCase {
    const char* name;
    // Samples with zero bytes pass their length, since a string made from a bare literal ends at
    // the first zero. Some literals are split because a hex escape would take a following a or b
    // as another digit.
    std::string bytes;      // the whole file, mark included
    TextEncoding encoding;  // announced by the mark
    // Text before a malformed sequence is kept: "a" and then C3 with nothing after it gives "a"
    // with invalid set. A character without a place becomes one question mark, and decoding goes
    // on.
    std::string decoded;    // Windows-1252 bytes
    bool invalid;
    // The whole code point, not a unit of it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    uint32_t badChar;  // 0: every character has a place
};

TEST(UnicodeDecode, MarksAreDetectedAndTextsDecodedOrRefused) {
    using std::string;
    const DecodeCase cases[] = {
        {"no mark", "a\xE9", TEXT_CP1252, "a\xE9", false, 0},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "a\xC3\xA9\xE2\x82\xAC",
         TEXT_UTF8, "a\xE9\x80", false, 0},
        {"UTF-8 outside Windows-1252",
         "\xEF\xBB\xBF"
         "a\xE4\xB8\xAD"
         "b",
         TEXT_UTF8, "a?b", false, 0x4E2D},
        {"UTF-8 cut short",
         "\xEF\xBB\xBF"
         "a\xC3",
         TEXT_UTF8, "a", true, 0},
        {"UTF-8 overlong",
         "\xEF\xBB\xBF"
         "\xC0\xAF",
         TEXT_UTF8, "", true, 0},
        {"UTF-16 LE",
         string("\xFF\xFE"
                "a\0\xAC\x20",
                6),
         TEXT_UTF16LE, "a\x80", false, 0},
        {"UTF-16 BE", string("\xFE\xFF\0a\x20\xAC", 6), TEXT_UTF16BE, "a\x80", false, 0},
        {"UTF-16 surrogate pair", string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TEXT_UTF16LE, "?", false,
         0x1F600},
        {"UTF-16 lone surrogate", string("\xFF\xFE\x00\xDE", 4), TEXT_UTF16LE, "", true, 0},
        {"UTF-16 odd length",
         string("\xFF\xFE"
                "a\0b",
                5),
         TEXT_UTF16LE, "a", true, 0},
        {"UTF-32 LE, not UTF-16",
         string("\xFF\xFE\0\0"
                "a\0\0\0",
                8),
         TEXT_UTF32LE, "a", false, 0},
        {"UTF-32 BE", string("\0\0\xFE\xFF\0\0\0\xE9", 8), TEXT_UTF32BE, "\xE9", false, 0},
        {"UTF-32 beyond U+10FFFF", string("\0\0\xFE\xFF\0\x11\0\0", 8), TEXT_UTF32BE, "", true, 0},
    };
    for (const DecodeCase& c : cases) {
        size_t mark = 0;
        TextEncoding encoding = DetectByteOrderMark(c.bytes.data(), c.bytes.size(), &mark);
        EXPECT_EQ(encoding, c.encoding) << c.name;
        // A row without a mark checks only the detection.
        if (encoding == TEXT_CP1252)
            continue;
        std::string out;
        // The mark is skipped by its own length: FF FE 00 00 is four bytes, although its first two
        // alone are the UTF-16 LE mark.
        DecodeOutcome outcome =
            DecodeToCp1252(encoding, c.bytes.data() + mark, c.bytes.size() - mark, out);
        EXPECT_EQ(out, c.decoded) << c.name;
        EXPECT_EQ(outcome.invalid, c.invalid) << c.name;
        EXPECT_EQ(outcome.unmappable, c.badChar != 0) << c.name;
        EXPECT_EQ(outcome.badChar, c.badChar) << c.name;
    }
}

}  // namespace
