/*
 * These tests fill a store with languages, groups and texts, export it as one C header per
 * language and compare the bytes with an expected header put together from Opening, the
 * definitions and Closing. Some read the files that ExportHeaders writes, others take the same
 * text straight from HeaderText for one language index. UseLanguages comes before the store is
 * built, and groups and entries are added before the export. The maker credit is state shared by
 * the whole process: Opening reads it when called, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "src/MainWindow/ExportHeaders.h"
#include "src/XTexts/StoreCheck.h"
#include "src/XTexts/StoreSettings.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// The upper-case name is passed in rather than derived, so the expected guard does not depend on
// the conversion under test. The block is 10 lines long, the blank one at its end included; the
// line count in a later test relies on that.
std::string Opening(const std::string& name, const std::string& upper) {
    return CrLf({
        "/*" + std::string(79, '_'),
        "  " + name + ".h",
        "  This file has been automatically created with",
        "  Scrivane",
        std::string("  ") + GetMakerCredit(),
        "  " + std::string(77, '_'),
        "*/",
        "#ifndef __" + upper + "_H__",
        "#define __" + upper + "_H__",
        "",
    });
}

// These are 3 lines, the first one blank, which separates the definitions from the count.
std::string Closing(int count, const std::string& upper) {
    return CrLf(
        {"", "// Number of Texts: " + std::to_string(count), "#endif //__" + upper + "_H__"});
}

using ExportHeadersTest = StoreTest;

TEST_F(ExportHeadersTest, ExampleHeaderIsWrittenByteForByte) {
    UseLanguages({"English", "German"});
    XTexts store((dir / "Game").c_str(), 0);
    FillExample(store);
    // The result is 0 for failure and 1 for success. The export does not create a missing folder.
    ASSERT_EQ(ExportHeaders(&store, (dir / "out").c_str()), 0);  // no such folder
    fs::create_directory(dir / "out");
    EXPECT_EQ(ExportHeaders(&store, (dir / "out").c_str()), 1);

    EXPECT_EQ(ReadBytes(dir / "out/English.h"),
              Opening("English", "ENGLISH") +
                  CrLf({"#define TXT_START\t\t\"Start\\nGame\"", "#define TXT_QUIT\t\t\"Quit\"",
                        "#define HUD_SCORE\t\t\"Score\""}) +
                  Closing(3, "ENGLISH"));
    // Texts without a German translation are still defined, as empty strings, and still counted,
    // so both headers declare the same identifiers.
    EXPECT_EQ(ReadBytes(dir / "out/German.h"),
              Opening("German", "GERMAN") +
                  CrLf({"#define TXT_START\t\t\"\"", "#define TXT_QUIT\t\t\"\"",
                        "#define HUD_SCORE\t\t\"\""}) +
                  Closing(3, "GERMAN"));
}

TEST_F(ExportHeadersTest, IdentifiersAreAlignedToAnEvenColumn) {
    struct Case {
        std::vector<const char*> ids;
        std::vector<int> tabs;  // alignment tabs per identifier, the separating one not counted
    };
    // w is the longest length L rounded up to an even number, and an identifier gets one tab for
    // every two columns it falls short of w, rounded up. With w = 10, a length of 9 or 8 gives 1
    // tab, 7 gives 2 and 4 gives 3.
    const Case cases[] = {
        {{"ID_NINE_9", "ID_EIGH8", "ID_SEV7"}, {1, 1, 2}},  // L = 9, w = 10
        {{"ID_TEN_10X", "ID_NINE_9"}, {0, 1}},              // L = 10, w = 10
        {{"ID_TEN_10X", "ABCD"}, {0, 3}},                   // w = 10
        {{"A"}, {1}},                                       // L = 1, w = 2
        {{""}, {0}},                                        // w = 0
    };
    for (const Case& c : cases) {
        UseLanguages({"English"});
        XTexts store((dir / "Game").c_str(), 0);
        AddGroup(store, "G");
        std::string lines;
        for (size_t i = 0; i < c.ids.size(); i++) {
            AddEntry(store, c.ids[i], 0, {"x"});
            lines += std::string("#define ") + c.ids[i] + std::string((size_t)c.tabs[i], '\t') +
                     "\t\"x\"\r\n";
        }
        std::string header = HeaderText(store, 0);
        // The search text includes the blank lines before and after the definitions, so an extra
        // or misplaced definition would fail too.
        EXPECT_NE(header.find("\r\n\r\n" + lines + "\r\n// Number"), std::string::npos) << c.ids[0];
    }
}

TEST_F(ExportHeadersTest, TextsAreListedByGroupIndexThenStoreOrder) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "Zero");
    AddGroup(store, "One");
    AddEntry(store, "B1", 1, {"b1"});
    // Group 5 does not exist in this store. The text is still exported, after those of the real
    // groups, and still counted.
    AddEntry(store, "NONE", 5, {"kept"});
    AddEntry(store, "A1", 0, {"a1"});
    AddEntry(store, "B2", 1, {"b2"});
    AddEntry(store, "A2", 0, {"a2"});
    // w = 4: two-letter identifiers get one alignment tab, NONE none.
    EXPECT_EQ(HeaderText(store, 0),
              Opening("English", "ENGLISH") +
                  CrLf({"#define A1\t\t\"a1\"", "#define A2\t\t\"a2\"", "#define B1\t\t\"b1\"",
                        "#define B2\t\t\"b2\"", "#define NONE\t\"kept\""}) +
                  Closing(5, "ENGLISH"));
}

TEST_F(ExportHeadersTest, TranslationsAreEscapedButNotMadeValidC) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    // The byte \x85 is the ellipsis in Windows-1252 and comes out as three periods. CR and LF turn
    // into the escapes \r and \n, while quotes and backslashes pass through unchanged.
    AddEntry(store, "AB", 0, {"two\r\nlines\x85 \"quoted\" C:\\"});
    EXPECT_NE(HeaderText(store, 0).find("#define AB\t\"two\\r\\nlines... \"quoted\" C:\\\"\r\n"),
              std::string::npos);
}

// The export counts the texts whose header lines break while it writes them,
// the same texts as the store's own walk: once for a text that breaks in two
// languages, an identifier that is no C name, texts of no group among them.
TEST_F(ExportHeadersTest, TheExportCountsTheTextsThatBreakTheHeader) {
    UseLanguages({"English", "German"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    // Five of the six texts count: an identifier with a space, a backslash in one language,
    // backslashes in both languages (counted once), a backslash in German alone, and an identifier
    // that starts with a digit. The last two are in group 5, which does not exist, so a walk over
    // the groups alone would find 3.
    AddEntry(store, "TXT_FINE", 0, {"Fine", "Gut"});
    AddEntry(store, "MY ID", 0, {"Spaced", "Leer"});
    AddEntry(store, "TXT_PATH", 0, {"C:\\dir", "Pfad"});
    AddEntry(store, "TXT_BOTH", 0, {"A\\tB", "C\\tD"});
    AddEntry(store, "TXT_GERMAN", 5, {"Fine", "E:\\x"});
    AddEntry(store, "2ND", 5, {"ok", "ok"});
    // The start value is one that neither a count nor the failure mark can produce, so a variable
    // left untouched would show.
    int breakers = -2;
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str(), nullptr, &breakers), 1);
    EXPECT_EQ(CountHeaderBreakers(store), 5);
    EXPECT_EQ(breakers, 5);
    EXPECT_EQ(ExportHeaders(&store, (dir / "missing").c_str(), nullptr, &breakers), 0);
    // A failed export overwrites the earlier count with -1, so a caller cannot mistake 5 for the
    // result of this run.
    EXPECT_EQ(breakers, -1);
}

TEST_F(ExportHeadersTest, GroupsWithoutTextsGiveEmptyHeadersAndNoGroupsGiveNone) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    // Without groups the export succeeds but writes no file, so a result of 1 does not prove that
    // a header exists.
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str()), 1);
    EXPECT_FALSE(Exists(dir / "English.h"));

    AddGroup(store, "G");
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str()), 1);
    EXPECT_EQ(ReadBytes(dir / "English.h"), Opening("English", "ENGLISH") + Closing(0, "ENGLISH"));
}

TEST_F(ExportHeadersTest, HeaderNamesFollowTheFileValue) {
    // A separator is added only if the folder is not empty and does not already end in a slash or
    // backslash. The extension is cut from the language name, not from the folder: "out.d" keeps
    // its dot while "Eng.lish" becomes "Eng.h".
    EXPECT_EQ(HeaderPath("", "English"), "English.h");
    EXPECT_EQ(HeaderPath("out", "English"), "out/English.h");
    EXPECT_EQ(HeaderPath("out/", "English"), "out/English.h");
    EXPECT_EQ(HeaderPath("out\\", "English"), "out\\English.h");
    EXPECT_EQ(HeaderPath("out.d", "Eng.lish"), "out.d/Eng.h");
    EXPECT_EQ(HeaderPath("out", ""), "out/.h");

    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "ais" is one.
    UseLanguages(
        {"fran\xE7"
         "ais.v2",
         "Same", "Same"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    AddEntry(store, "ID", 0, {"first", "second", "third"});
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str()), 1);
    // The file name keeps the File value's case; the guard is upper case
    // with the accented letter too, the comment keeps the whole value.
    std::string french = ReadBytes(dir /
                                   "fran\xE7"
                                   "ais.h");
    // Only the opening is compared, by cutting the header to the expected length. \xC7 is the
    // upper-case form of \xE7 in Windows-1252.
    EXPECT_EQ(french.substr(0, Opening("fran\xE7"
                                       "ais.v2",
                                       "FRAN\xC7"
                                       "AIS.V2")
                                   .size()),
              Opening("fran\xE7"
                      "ais.v2",
                      "FRAN\xC7"
                      "AIS.V2"));
    // Two languages with the same header: the later one's is left.
    EXPECT_NE(ReadBytes(dir / "Same.h").find("\"third\""), std::string::npos);
}

TEST_F(ExportHeadersTest, EveryLineEndsInCrLfAndTheCountMatchesTheDefinitions) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    // The 13 even numbers go to group 3, which does not exist, and the 12 odd ones to group 0, so
    // the total covers both kinds. The line feed in each text would add lines to the header if it
    // were not escaped.
    for (int i = 0; i < 25; i++)
        AddEntry(store, ("T" + std::to_string(i)).c_str(), i % 2 ? 0 : 3, {"a\nb"});
    std::string header = HeaderText(store, 0);
    size_t lines = 0, definitions = 0;
    for (size_t pos = 0; (pos = header.find('\n', pos)) != std::string::npos; pos++) {
        EXPECT_EQ(header[pos - 1], '\r');
        lines++;
    }
    // The T keeps the guard's own #define, which goes on with two underscores, out of the count.
    for (size_t pos = 0; (pos = header.find("#define T", pos)) != std::string::npos; pos++)
        definitions++;
    EXPECT_EQ(definitions, 25u);
    EXPECT_EQ(lines, 10u + 25u + 3u);
    EXPECT_NE(header.find("// Number of Texts: 25\r\n"), std::string::npos);
}

// The headers are a set: one that cannot be written leaves every header as it
// was, so a build never compiles languages of two exports.
TEST_F(ExportHeadersTest, AHeaderThatCannotBeWrittenLeavesEveryHeaderAsItWas) {
    // The order matters: the header that can be written comes first, so an export that replaced
    // files one by one would already have changed Open.h when it reached Locked.h.
    UseLanguages({"Open", "Locked"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    AddEntry(store, "ID", 0, {"new", "new"});
    WriteBytes(dir / "Open.h", "old");
    // A folder where the second header would go cannot be replaced by a file.
    fs::create_directory(dir / "Locked.h");
    RString failed;
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str(), &failed), 0);
    EXPECT_STREQ(failed.c_str(), (dir / "Locked.h").c_str());
    EXPECT_EQ(ReadBytes(dir / "Open.h"), "old");
    // The listing shows that a failed export leaves no temporary files behind either.
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(dir.Path()))
        left.push_back(item.path().filename().string());
    // directory_iterator gives its entries in no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Locked.h", "Open.h"}));

    // A folder name of 300 characters is over the 255-byte limit of common file systems. The
    // failure already hits the first header, and its path has to be reported uncut.
    std::string longFolder = "/" + std::string(300, 'x');
    EXPECT_EQ(ExportHeaders(&store, longFolder.c_str(), &failed), 0);
    EXPECT_STREQ(failed.c_str(), (longFolder + "/Open.h").c_str());
}

TEST_F(ExportHeadersTest, ExistingHeaderIsReplacedWhole) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    AddEntry(store, "ID", 0, {"x"});
    // The old file is much longer than the new header, so writing over its start would leave a
    // tail of old bytes.
    WriteBytes(dir / "English.h", std::string(100000, 'o'));
    // The file is made read-only. Renaming a new file over it needs write permission for the
    // folder, not for the file.
    chmod((dir / "English.h").c_str(), 0444);
    EXPECT_EQ(ExportHeaders(&store, dir.Path().c_str()), 1);
    EXPECT_EQ(ReadBytes(dir / "English.h"), HeaderText(store, 0));
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(dir.Path()))
        left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"English.h"}));
}

TEST_F(ExportHeadersTest, CreditLineIsAOneLineSetting) {
    EXPECT_NE(std::string(kDefaultMakerCredit).find("Korvane"), std::string::npos);
    // The credit ends at the first line break, so a longer setting cannot add lines to the comment
    // at the top of the header.
    SetMakerCredit("Made by Korvane\r\nsecond line");
    EXPECT_STREQ(GetMakerCredit(), "Made by Korvane");
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    AddGroup(store, "G");
    EXPECT_NE(HeaderText(store, 0).find("\r\n  Scrivane\r\n  Made by Korvane\r\n  ___"),
              std::string::npos);
    // The later tests in this process would otherwise see the changed credit.
    SetMakerCredit(kDefaultMakerCredit);
}

}  // namespace
