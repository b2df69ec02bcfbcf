// The label match and the search text conversion, without windows: the match
// must agree with the library's RString::Find ignoring case, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "Common/String/RString.h"
#include "src/XTreeSearch.h"

namespace {
wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}
}  // namespace

TEST(XTreeLabelMatch, AgreesWithTheLibraryFindIgnoringCase) {
    struct Case {
        const char* label;  // UTF-8
        const char* text;   // UTF-8
    };
    const Case cases[] = {
        {"MenuTitle", "menu"},
        {"MenuTitle", "TITLE"},
        {"MenuTitle", "titles"},
        {"abc", ""},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // ÉTÉ / été
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // été / ÉTÉ
        {"\xC3\x97", "\xC3\xB7"},                    // × folds onto ÷ (0xD7 -> 0xF7)
        {"\xC3\x9F", "\xC3\xBF"},                    // ß (0xDF) is not folded
        {"\xC5\xB8", "\xC3\xBF"},                    // Ÿ (0x9F) is not folded onto ÿ
        {"\xC5\xA0KODA", "\xC5\xA1koda"},            // Š / š (0x8A / 0x9A) are not folded
        {"price \xE2\x82\xAC", "\xE2\x82\xAC"},      // € (0x80)
        {"Straße", "STRASSE"},
    };
    for (const Case& c : cases) {
        std::string label = xtree::SearchTextBytes(U(c.label));
        std::string text = xtree::SearchTextBytes(U(c.text));
        bool expected = RString(label.c_str()).Find(text.c_str(), 0) >= 0;
        EXPECT_EQ(xtree::LabelMatcher(text.c_str()).Matches(U(c.label)), expected)
            << c.label << " / " << c.text;
    }
}

TEST(XTreeLabelMatch, SearchTextIsWindows1252AndBounded) {
    EXPECT_EQ(xtree::SearchTextBytes(U("caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\xA6")),
              "caf\xE9 \x80\x85");
    EXPECT_EQ(xtree::SearchTextBytes(U("a\xC5\x91"
                                       "b")),
              "ab");  // ő has no byte
    EXPECT_FALSE(xtree::IsWindows1252(U("a\xC5\x91")));
    EXPECT_EQ(xtree::WithoutNonWindows1252(U("a\xC5\x91"
                                             "b")),
              "ab");
    // The five bytes the code page leaves undefined stand for their control characters.
    EXPECT_EQ(xtree::ToWindows1252(wxUniChar(0x81)), 0x81);
    EXPECT_EQ(xtree::ToWindows1252(wxUniChar(0x80)), -1);
    EXPECT_EQ(xtree::SearchTextBytes(wxString('x', 400)).size(), 259u);
}
