// Spell checking on the project's bytes: which words are checked, which
// dictionary a language gets, the Debian dictionaries at work, and the
// project's word list read and written in its own encoding.
#include <gtest/gtest.h>

#include "src/Spelling/SpellChecker.h"
#include "src/Spelling/WordList.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// Keeps the spellings in their order and drops the positions, so a whole result compares with one
// list. WordsToCheck and SpellChecker::Check both give Misspelling entries, so it serves for both.
std::vector<std::string> Words(const std::vector<Misspelling>& found) {
    std::vector<std::string> words;
    for (const Misspelling& word : found)
        words.push_back(word.word);
    return words;
}

TEST(Spelling, PlaceholdersEscapesAndIdentifiersAreNotChecked) {
    // A placeholder goes whole, its closing s or d too, but the percent sign in "100% sure" must
    // not take the s of sure with it, although printf counts a space as a flag. A backslash and
    // its n go as a pair, or the second word would be nbreak. TXT_START, maxHealth and player2
    // drop out with their underscore, inner capital and digit, yet HP in plain capitals stays.
    // Apostrophes and hyphens count only inside a word.
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"Press %s to start", {"Press", "to", "start"}},
        {"%2$s got %-5d points", {"got", "points"}},
        {"Line\\nbreak\nand\\\\", {"Line", "break", "and"}},
        {"TXT_START maxHealth player2 HP", {"HP"}},
        {"don't peut-\xeatre l\x92homme 'quoted' -dash",
         {"don't", "peut-\xeatre", "l\x92homme", "quoted", "dash"}},
        {"100% sure", {"sure"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(WordsToCheck(c.text)), c.words) << c.text;
    // Where each word is: what the editor underlines.
    std::vector<Misspelling> found = WordsToCheck("%s ab");
    ASSERT_EQ(found.size(), 1u);
    // The offset counts the skipped placeholder: the percent sign is 0, s is 1, the space is 2, so
    // ab starts at 3.
    EXPECT_EQ(found[0].start, 3u);
    EXPECT_EQ(found[0].length, 2u);
}

TEST(Spelling, ADictionaryIsFoundByTheLanguagesCode) {
    TempDir folder;
    for (const char* name : {"en_US", "en_GB", "fr", "fr_CA", "pt_BR"}) {
        WriteBytes(folder / (std::string(name) + ".dic"), "1\nx\n");
        WriteBytes(folder / (std::string(name) + ".aff"), "SET UTF-8\n");
    }
    WriteBytes(folder / "de_DE.dic", "1\nx\n");  // no .aff beside it
    // en takes en_US although en_GB is there as well, fr takes its exact name before fr_CA, and pt
    // falls back on the one regional dictionary. Letter case and the separator do not matter:
    // en_gb finds en_GB.
    struct Case {
        const char* code;
        const char* dictionary;
    } cases[] = {
        {"en", "en_US"}, {"en-GB", "en_GB"}, {"en_gb", "en_GB"}, {"fr", "fr"}, {"fr-CA", "fr_CA"},
        {"pt", "pt_BR"}, {"de", ""},         {"tlh", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        std::string expected =
            c.dictionary[0] ? folder / (std::string(c.dictionary) + ".dic") : std::string();
        EXPECT_EQ(SpellChecker::DictionaryFor(c.code, folder.Path()), expected) << c.code;
    }
}

// With the Debian dictionaries (hunspell-en-us, hunspell-fr).
TEST(Spelling, TheSystemDictionariesFindMisspelledWordsAndSuggest) {
    std::string english = SpellChecker::DictionaryFor("en");
    std::string french = SpellChecker::DictionaryFor("fr");
    ASSERT_FALSE(english.empty()) << "hunspell-en-us is not installed";
    ASSERT_FALSE(french.empty()) << "hunspell-fr is not installed";
    SpellChecker checker(english);
    EXPECT_EQ(Words(checker.Check("Press %s to strat the game, don't wait")),
              std::vector<std::string>{"strat"});
    std::vector<std::string> suggestions = checker.Suggest("strat");
    // Searched for, not compared as a list, because the other suggestions and their order depend
    // on the installed dictionary.
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "start"), suggestions.end());
    EXPECT_EQ(Words(checker.Check("Welcome to Zarnok")), std::vector<std::string>{"Zarnok"});
    checker.Accept("Zarnok");
    EXPECT_TRUE(checker.Check("Welcome to Zarnok").empty());
    // A word taken off the list is wrong again; a word of the dictionary
    // that was on the list stays right.
    checker.Accept("game");
    checker.Forget("Zarnok");
    checker.Forget("game");
    EXPECT_EQ(Words(checker.Check("Welcome to the game of Zarnok")),
              std::vector<std::string>{"Zarnok"});

    SpellChecker frenchChecker(french);
    EXPECT_EQ(Words(frenchChecker.Check("Peut-\xeatre \xe0 l'\xe9t\xe9 prochian")),
              std::vector<std::string>{"prochian"});
}

TEST(Spelling, TheWordListIsReadAndWrittenInItsOwnEncoding) {
    // The added word starts with the Windows-1252 byte C9, which a UTF-8 file must receive as C3
    // 89. The bytes already in the file stay as they are, spaces and blank lines included, though
    // reading trims and skips them. In the Windows-1252 case, E9 before a line end is not valid
    // UTF-8, which tells the encodings apart.
    struct Case {
        const char* what;
        std::string before;              // "" : no file
        std::string after;               // once "\xc9lodra" was added
        std::vector<std::string> words;  // read back, Windows-1252
    } cases[] = {
        {"no file: a new one in UTF-8", "", "\xc3\x89lodra\n", {"\xc9lodra"}},
        {"UTF-8 with CR LF",
         "Zarnok\r\n  caf\xc3\xa9 \r\n\r\n",
         "Zarnok\r\n  caf\xc3\xa9 \r\n\r\n\xc3\x89lodra\r\n",
         {"Zarnok", "caf\xe9", "\xc9lodra"}},
        {"UTF-8 with a mark, no last line end",
         "\xef\xbb\xbfZarnok",
         "\xef\xbb\xbfZarnok\n\xc3\x89lodra\n",
         {"Zarnok", "\xc9lodra"}},
        {"Windows-1252", "caf\xe9\n", "caf\xe9\n\xc9lodra\n", {"caf\xe9", "\xc9lodra"}},
        {"the word is there already", "\xc3\x89lodra\n", "\xc3\x89lodra\n", {"\xc9lodra"}},
    };
    for (const Case& c : cases) {
        TempDir folder;
        std::string textFolder = folder.Path() + "/";
        if (!c.before.empty())
            WriteBytes(textFolder + "WordList.txt", c.before);
        EXPECT_EQ(AddToWordList(textFolder, "\xc9lodra"), "") << c.what;
        EXPECT_EQ(ReadBytes(textFolder + "WordList.txt"), c.after) << c.what;
        std::vector<std::string> words;
        EXPECT_EQ(ReadWordList(textFolder, &words), "") << c.what;
        EXPECT_EQ(words, c.words) << c.what;
    }
}

TEST(Spelling, AWordListThatCannotBeKeptIsRefusedAndLeftAlone) {
    // The zero byte needs the explicit length 9: built from the bare literal, the string would end
    // after the 7 bytes of "Zarnok\n". CE A9 is a Greek capital omega, which Windows-1252 has no
    // byte for. C3 must be followed by a continuation byte, and "(" is none.
    struct Case {
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {std::string("Zarnok\n\0\n", 9), "holds a zero byte"},
        {"\xef\xbb\xbf\xce\xa9mega\n", "cannot hold"},
        {"\xef\xbb\xbf\xc3(\n", "is not UTF-8"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        std::string textFolder = folder.Path() + "/";
        WriteBytes(textFolder + "WordList.txt", c.bytes);
        std::vector<std::string> words;
        // Success returns an empty string, in which no refusal is found, so a list wrongly
        // accepted fails here too.
        EXPECT_NE(ReadWordList(textFolder, &words).find(c.refusal), std::string::npos) << c.refusal;
        EXPECT_NE(AddToWordList(textFolder, "x").find(c.refusal), std::string::npos) << c.refusal;
        EXPECT_EQ(ReadBytes(textFolder + "WordList.txt"), c.bytes);
    }
}

}  // namespace
