/*
 * Converts texts between Windows-1252 bytes, wxString and UTF-8 and compares the results. One test
 * sends the bytes 1 to 255 there and back, another pins single bytes to their code points. The
 * other two cover the edges: characters outside the code page and an embedded NUL make WxToCp1252
 * return false, while null and empty texts convert to empty ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/Encoding.h"

TEST(Encoding, EveryByteStringRoundTrips) {
    std::string all;
    // Starts at 1 because c_str() would end the text at a zero byte.
    for (int b = 1; b < 256; b++)
        all += (char)b;
    wxString shown = Cp1252ToWx(all.c_str());
    ASSERT_EQ(shown.length(), all.size());
    std::string back;
    ASSERT_TRUE(WxToCp1252(shown, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(FindNonCp1252(shown), -1);
    // The UTF-8 form of the same bytes is that of the same characters.
    std::string utf8;
    Cp1252ToUtf8(all.c_str(), utf8);
    EXPECT_EQ(utf8, std::string(shown.utf8_str()));
}

TEST(Encoding, BytesShowAsTheirCharacters) {
    struct Case {
        unsigned char byte;
        uint32_t codePoint;
    } cases[] = {
        {'A', 'A'},
        {0xE9, 0x00E9},  // é
        {0xF1, 0x00F1},  // ñ
        {0xE7, 0x00E7},  // ç
        {0x80, 0x20AC},  // €
        {0x85, 0x2026},  // …
        {0x8C, 0x0152},  // Œ
        {0x9F, 0x0178},  // Ÿ
        {0xA0, 0x00A0},
        {0xFF, 0x00FF},
        // The undefined bytes keep their value as control characters.
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        char bytes[2] = {(char)c.byte, 0};
        wxString shown = Cp1252ToWx(bytes);
        ASSERT_EQ(shown.length(), 1u) << std::hex << (int)c.byte;
        EXPECT_EQ((uint32_t)shown[0].GetValue(), c.codePoint) << std::hex << (int)c.byte;
        EXPECT_EQ(UnicodeToCp1252(c.codePoint), (int)c.byte) << std::hex << c.codePoint;
    }
}

TEST(Encoding, CharactersWindows1252CannotHoldAreRefused) {
    // U+0080 and U+009F are refused although bytes of those values exist: byte 0x80 stands for
    // U+20AC, so the control character has no byte left.
    const uint32_t outside[] = {0x0100, 0x0080, 0x0082, 0x009F, 0x4E2D, 0x1F600, 0x2028};
    for (uint32_t codePoint : outside) {
        wxString text = wxString::FromUTF8("caf\xC3\xA9 ");
        text.append(1, wxUniChar(codePoint));
        text += "!";
        std::string out = "stale";
        uint32_t bad = 0;
        EXPECT_FALSE(WxToCp1252(text, out, &bad)) << std::hex << codePoint;
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(bad, codePoint);
        // The index counts characters: the é before it is one, though it takes two bytes in UTF-8.
        EXPECT_EQ(FindNonCp1252(text), 5) << std::hex << codePoint;
        EXPECT_EQ(UnicodeToCp1252(codePoint), -1);
    }
}

TEST(Encoding, EmptyAndNullTexts) {
    EXPECT_TRUE(Cp1252ToWx(nullptr).empty());
    EXPECT_TRUE(Cp1252ToWx("").empty());
    std::string out = "x";
    EXPECT_TRUE(WxToCp1252(wxString(), out));
    EXPECT_TRUE(out.empty());
    // A NUL inside a control text cannot survive as a C string.
    wxString withNul("a");
    withNul.append(1, wxUniChar(0));
    EXPECT_FALSE(WxToCp1252(withNul, out));
}
