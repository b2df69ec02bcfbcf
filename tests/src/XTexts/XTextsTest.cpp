/*
 * Checks that a text store comes back from its files as it was saved, and compares the written
 * files byte for byte. The usual path is to set the project languages, fill and save a store in an
 * inner block, then open a second store on the same folder and look at its groups, texts and
 * translations. Languages.ini holds the groups and identifiers by index, and each language has a
 * file of translations keyed by identifier. The languages live outside the store and its
 * destructor empties them, so they are set again before a folder is reopened. Other tests cover
 * refused or damaged projects and the numbering of identifiers.
 */
#include <gtest/gtest.h>

#include "src/XTexts/XTexts.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// The section that closes each file a save writes, so the expected contents below end with it.
const std::string kFileInfo = CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// Entries are written from the last index to the first, with Num behind them. A limit of zero gets
// no line: Menu has only Max_0 and Hud only Min_1. The group index of a text is written even when
// it is 0.
const std::string kExampleLanguages = CrLf({
                                          "[Groups]",
                                          "Min_1,9=2",
                                          "1,35=Hud",
                                          "Max_0,9=20",
                                          "0,35=Menu",
                                          "Num,13=2",
                                          "",
                                          "[ID_List]",
                                          "2GRP,13=1",
                                          "2,35=HUD_SCORE",
                                          "1GRP,13=0",
                                          "1,35=TXT_QUIT",
                                          "0GRP,13=0",
                                          "0,35=TXT_START",
                                          "Num,13=3",
                                          "",
                                      }) +
                                      kFileInfo;

// Keys are identifiers here, not indexes, again from the last text to the first. The line break in
// TXT_START is stored as a backslash and an n, which keeps the value on one line.
const std::string kExampleEnglish = CrLf({
                                        "[Texts]",
                                        "HUD_SCORE,35=Score",
                                        "TXT_QUIT,35=Quit",
                                        "TXT_START,35=Start\\nGame",
                                        "",
                                    }) +
                                    kFileInfo;

// Both sections and their Num lines are written even when there is nothing to count.
const std::string kEmptyLanguages =
    CrLf({"[Groups]", "Num,13=0", "", "[ID_List]", "Num,13=0", ""}) + kFileInfo;

// The order matters, because a text refers to its group by index: Menu is 0 and Generic is 5.
const char* const kDefaultGroupNames[] = {"Menu",        "Help Keys", "Hud",
                                          "Multiplayer", "Data",      "Generic"};

// Collects the names from head to tail, so a comparison checks the order as well, and with it the
// index each group has.
std::vector<std::string> GroupNames(const XTexts& store) {
    std::vector<std::string> names;
    for (auto* node = store.m_groups.Head(); node; node = node->next)
        names.push_back(node->data.name.c_str());
    return names;
}

// Does the same for the identifiers; a text without one gives an empty string and still takes its
// place.
std::vector<std::string> Ids(const XTexts& store) {
    std::vector<std::string> ids;
    for (auto* node = store.m_entries.Head(); node; node = node->next)
        ids.push_back(node->data.id.c_str());
    return ids;
}

using XTextsTest = StoreTest;

TEST_F(XTextsTest, ExampleStoreIsWrittenByteForByteAndReadBack) {
    UseLanguages({"English"});
    {
        // With 0 as the second argument a new folder starts without the six default groups, so the
        // file holds just the two groups of the example.
        XTexts store((dir / "Game").c_str(), 0);
        FillExample(store);
        EXPECT_EQ(store.Save(), 1);
    }
    EXPECT_EQ(ReadBytes(dir / "Game/Languages.ini"), kExampleLanguages);
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"), kExampleEnglish);

    // The first store's destructor has emptied the languages; without this call the second store
    // would have no English translations to show.
    UseLanguages({"English"});
    // The folder now ends in a slash and must lead to the same files. Passing 1 adds no default
    // groups here, since the file supplies its own.
    XTexts store((dir / "Game/").c_str(), 1);
    EXPECT_EQ(GroupNames(store), (std::vector<std::string>{"Menu", "Hud"}));
    EXPECT_EQ(store.GetGroup(0)->max, 20u);
    EXPECT_EQ(store.GetGroup(1)->min, 2u);
    // An index one past the last group gives null instead of a failed check.
    EXPECT_EQ(store.GetGroup(2), nullptr);
    EXPECT_EQ(Ids(store), (std::vector<std::string>{"TXT_START", "TXT_QUIT", "HUD_SCORE"}));
    EXPECT_STREQ(store.m_entries.Head()->data.Text(0), "Start\nGame");
    EXPECT_EQ(store.m_entries.Tail()->data.groupID, 1);
    EXPECT_STREQ(store.LoadProblem(), "");
}

// Opening writes nothing: a folder without Languages.ini opens empty (or
// with the six default groups) and its first save writes them.
TEST_F(XTextsTest, OpeningWithoutLanguagesFileWritesNothingUntilTheFirstSave) {
    UseLanguages({"English"});
    {
        XTexts store((dir / "New").c_str(), 0);
        EXPECT_STREQ(store.LoadProblem(), "");
        EXPECT_EQ(store.m_groups.Count(), 0);
        // Not even the folder is created by opening; the save below makes it.
        EXPECT_FALSE(Exists(dir / "New"));
        EXPECT_EQ(store.Save(), 1);
    }
    EXPECT_EQ(ReadBytes(dir / "New/Languages.ini"), kEmptyLanguages);
    EXPECT_FALSE(Exists(dir / "New/English.ini"));

    UseLanguages({"English"});
    // The folder has to exist here, because the emptiness test below would throw on a missing
    // path.
    fs::create_directory(dir / "Old");
    XTexts store((dir / "Old").c_str(), 1);
    EXPECT_EQ(GroupNames(store), std::vector<std::string>(std::begin(kDefaultGroupNames),
                                                          std::end(kDefaultGroupNames)));
    EXPECT_TRUE(fs::is_empty(dir / "Old"));
    EXPECT_EQ(store.Save(), 1);
    EXPECT_EQ(ReadBytes(dir / "Old/Languages.ini"),
              CrLf({"[Groups]", "5,35=Generic", "4,35=Data", "3,35=Multiplayer", "2,35=Hud",
                    "1,35=Help Keys", "0,35=Menu", "Num,13=6", "", "[ID_List]", "Num,13=0", ""}) +
                  kFileInfo);
    EXPECT_FALSE(Exists(dir / "Old/English.ini"));
}

TEST_F(XTextsTest, ExistingLanguagesFileIsNeverRewrittenByALoad) {
    fs::create_directory(dir / "Game");
    // Untyped, out of order, with a comment: a rewrite would change every line.
    const std::string handWritten =
        "# by hand\n[ID_List]\nNum=1\n0=HELLO\n[Groups]\nNum=1\n0=Only\n";
    // The file has bare line feeds and no [FILE_INFO] either, and it must still load.
    WriteBytes(dir / "Game/Languages.ini", handWritten);
    XTexts store((dir / "Game").c_str(), 1);
    // The constructor has already loaded the file once. HELLO and Only are still listed once each
    // afterwards, so a load replaces the contents rather than adding to them.
    store.Load(1);
    EXPECT_EQ(ReadBytes(dir / "Game/Languages.ini"), handWritten);
    EXPECT_EQ(GroupNames(store), std::vector<std::string>{"Only"});
    EXPECT_EQ(Ids(store), std::vector<std::string>{"HELLO"});
}

// Without Languages.ini the translations name no text, and a save would
// empty every language file: the project is refused and nothing is written.
TEST_F(XTextsTest, MissingLanguagesFileWithTranslationsIsRefused) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    FillExample(store);
    ASSERT_EQ(store.Save(), 1);
    fs::remove(dir / "Game/Languages.ini");
    std::string english = ReadBytes(dir / "Game/English.ini");
    // The same store loads again, so the languages are still set and English.ini can be found and
    // its translations counted.
    store.Load(1);
    // The slash binds tighter than the plus, so each path is joined to the temporary folder first,
    // with the message text attached to it.
    EXPECT_EQ(std::string(store.LoadProblem()),
              dir / "Game/Languages.ini: missing, while " + dir / "Game/English.ini" +
                  " holds 3 translations; restore Languages.ini (from version control or a "
                  "backup) and open the project again");
    // The three texts from before the load are gone as well: a refused load leaves the store
    // empty.
    EXPECT_EQ(store.m_entries.Count(), 0);
    EXPECT_EQ(store.Save(), 0);
    EXPECT_FALSE(Exists(dir / "Game/Languages.ini"));
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"), english);
}

TEST_F(XTextsTest, DuplicateIdentifierIsWrittenOnceWithTheFirstInGroupOrder) {
    UseLanguages({"English"});
    {
        XTexts store((dir / "Game").c_str(), 0);
        AddGroup(store, "A");
        AddGroup(store, "B");
        // The list order differs from the group order on purpose of the case: the text of group B
        // comes first in the list, yet the one of group A must win.
        AddEntry(store, "SAME", 1, {"from group B"});
        AddEntry(store, "OTHER", 0, {"other"});
        AddEntry(store, "SAME", 0, {"from group A"});
        store.Save();
    }
    // Group B is saved first and sets SAME, then group A adds OTHER behind it or replaces the
    // value of SAME in place. So SAME keeps the first line but ends with the value from group A.
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"),
              CrLf({"[Texts]", "SAME,35=from group A", "OTHER,35=other", ""}) + kFileInfo);

    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 1);
    // Languages.ini lists texts by index and keeps all three. Both texts named SAME read the same
    // key, so the translation from group B does not come back.
    ASSERT_EQ(store.m_entries.Count(), 3);
    EXPECT_STREQ(store.m_entries.Head()->data.Text(0), "from group A");
    EXPECT_STREQ(store.m_entries.Tail()->data.Text(0), "from group A");
}

// Every language after the first reuses the first one's keys: a repeated
// identifier must still take, in each file, the value set last. The save walks
// groups and the texts within a group from the last to the first, so within
// one group the first of two texts sharing an identifier is set last.
TEST_F(XTextsTest, EveryLanguageFileKeepsTheFirstPlaceAndTheLastValueOfARepeatedId) {
    // One text of the store, given in list order with both translations.
    struct Text {
        const char* id;
        int group;
        const char* english;
        const char* french;
    };
    // Across groups, the empty French text of group A still replaces "B fr", leaving a key without
    // a value. Within a group, "second en" is set first and "first en" then takes over its line.
    struct Case {
        const char* name;
        std::vector<Text> texts;
        std::string english, french;  // the [Texts] section of each file
    } cases[] = {
        {"across groups",
         {{"SAME", 1, "B en", "B fr"},
          {"OTHER", 0, "other en", "other fr"},
          {"SAME", 0, "A en", ""}},
         CrLf({"[Texts]", "SAME,35=A en", "OTHER,35=other en", ""}),
         CrLf({"[Texts]", "SAME,35=", "OTHER,35=other fr", ""})},
        {"within a group",
         {{"SAME", 0, "first en", "first fr"},
          {"OTHER", 0, "other en", "other fr"},
          {"SAME", 0, "second en", "second fr"}},
         CrLf({"[Texts]", "SAME,35=first en", "OTHER,35=other en", ""}),
         CrLf({"[Texts]", "SAME,35=first fr", "OTHER,35=other fr", ""})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the files of the previous case, which the constructor would otherwise load before
        // the new texts are added.
        fs::remove_all(dir / "Game");
        UseLanguages({"English", "French"});
        {
            XTexts store((dir / "Game").c_str(), 0);
            AddGroup(store, "A");
            AddGroup(store, "B");
            for (const Text& text : test.texts)
                AddEntry(store, text.id, text.group, {text.english, text.french});
            store.Save();
        }
        EXPECT_EQ(ReadBytes(dir / "Game/English.ini"), test.english + kFileInfo);
        EXPECT_EQ(ReadBytes(dir / "Game/French.ini"), test.french + kFileInfo);
    }
}

// The reader tries the keys in save order first; a file in another order,
// with a repeated, a missing, an extra or an untyped key reads as a lookup
// by name (the first key of a name) would.
TEST_F(XTextsTest, LanguageFileInAnyOrderReadsEachTextByName) {
    fs::create_directories(dir / "Game");
    // Written by hand so that the three identifiers stay fixed while only English.ini changes from
    // case to case.
    WriteBytes(dir / "Game/Languages.ini", kExampleLanguages);
    // Save order is HUD_SCORE, TXT_QUIT, TXT_START. For a repeated key the first value counts, so
    // q1 beats q2 even where q2 stands in the expected place. Keys under a second [Texts] heading
    // are not read, and a missing key gives an empty text.
    struct Case {
        const char* name;
        std::string english;
        std::vector<std::string> expected;  // TXT_START, TXT_QUIT, HUD_SCORE
    } cases[] = {
        {"save order",
         CrLf({"[Texts]", "HUD_SCORE,35=s", "TXT_QUIT,35=q", "TXT_START,35=t"}),
         {"t", "q", "s"}},
        {"reversed",
         CrLf({"[Texts]", "TXT_START,35=t", "TXT_QUIT,35=q", "HUD_SCORE,35=s"}),
         {"t", "q", "s"}},
        {"repeated key",
         CrLf({"[Texts]", "HUD_SCORE,35=s", "TXT_QUIT,35=q1", "TXT_START,35=t", "TXT_QUIT,35=q2"}),
         {"t", "q1", "s"}},
        {"repeated, second in place",
         CrLf({"[Texts]", "TXT_QUIT,35=q1", "HUD_SCORE,35=s", "TXT_QUIT,35=q2", "TXT_START,35=t"}),
         {"t", "q1", "s"}},
        {"missing and extra",
         CrLf({"[Texts]", "EXTRA,35=x", "TXT_QUIT,35=q", "TXT_START,35=t"}),
         {"t", "q", ""}},
        {"untyped",
         CrLf({"[Texts]", "HUD_SCORE=s", "TXT_QUIT,35=q", "TXT_START,35=t"}),
         {"t", "q", "s"}},
        {"second section",
         CrLf({"[Texts]", "HUD_SCORE,35=s", "[Texts]", "TXT_QUIT,35=q"}),
         {"", "", "s"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The file must be in place before the store is constructed, since the constructor reads
        // it.
        WriteBytes(dir / "Game/English.ini", test.english);
        UseLanguages({"English"});
        XTexts store((dir / "Game").c_str(), 1);
        std::vector<std::string> texts;
        for (auto* node = store.m_entries.Head(); node; node = node->next)
            texts.push_back(node->data.Text(0));
        EXPECT_EQ(texts, test.expected);
    }
}

TEST_F(XTextsTest, SpecialCharactersSurviveSaveAndReload) {
    struct Case {
        const char* typed;
        const char* stored;  // the value in English.ini
        const char* readBack;
    };
    // Two rows do not return what was typed. Byte 0x85 becomes three dots in the file and stays
    // so. A typed backslash and n is stored just like a real line break, so it reads back as one.
    const Case cases[] = {
        {"Player #1", "Player #1", "Player #1"},
        {"#first", "#first", "#first"},
        {"a = b", "a = b", "a = b"},
        {"C:\\dir\\", "C:\\dir\\", "C:\\dir\\"},
        {"two\r\nlines", "two\\r\\nlines", "two\r\nlines"},
        {"Wait\x85", "Wait...", "Wait..."},
        {"typed \\n", "typed \\n", "typed \n"},
        {" padded ", " padded ", " padded "},
        {"caf\xE9 \x80 \x81", "caf\xE9 \x80 \x81", "caf\xE9 \x80 \x81"},
    };
    UseLanguages({"English"});
    {
        XTexts store((dir / "Game").c_str(), 0);
        AddGroup(store, "G");
        int n = 0;
        for (const Case& c : cases)
            AddEntry(store, ("T" + std::to_string(n++)).c_str(), 0, {c.typed});
        store.Save();
    }
    std::string english = ReadBytes(dir / "Game/English.ini");
    for (size_t n = 0; n < std::size(cases); n++) {
        // The line ends on both sides make this a whole-line match, so the spaces around "padded"
        // are compared too.
        std::string line = "\r\nT" + std::to_string(n) + ",35=" + cases[n].stored + "\r\n";
        EXPECT_NE(english.find(line), std::string::npos) << cases[n].typed;
    }
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 1);
    // Texts come back in the order they were added, so n pairs each one with its case.
    size_t n = 0;
    for (auto* node = store.m_entries.Head(); node; node = node->next, n++)
        EXPECT_STREQ(node->data.Text(0), cases[n].readBack) << cases[n].typed;
}

TEST_F(XTextsTest, GroupsWithoutTextsLeaveLanguageFilesAlone) {
    UseLanguages({"English", "German"});
    fs::create_directory(dir / "Game");
    // The content holds no translations, so the absent Languages.ini does not make the project
    // refused, and any write to the file would show.
    WriteBytes(dir / "Game/English.ini", "untouched");
    XTexts store((dir / "Game").c_str(), 1);
    EXPECT_EQ(store.m_groups.Count(), 6);
    // Skipping the language files counts as success; only Languages.ini has something to store.
    EXPECT_EQ(store.Save(), 1);
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"), "untouched");
    EXPECT_FALSE(Exists(dir / "Game/German.ini"));
}

TEST_F(XTextsTest, TextsWhoseGroupIndexNamesNoGroupAreKeptAfterTheGroups) {
    UseLanguages({"English"});
    {
        XTexts store((dir / "Game").c_str(), 0);
        AddGroup(store, "G");
        // Only group 0 exists, so both 7 and -2 point nowhere, one above the range and one below
        // it.
        AddEntry(store, "LOST_HIGH", 7, {"high"});
        AddEntry(store, "IN_G", 0, {"in"});
        AddEntry(store, "LOST_LOW", -2, {"low"});
        EXPECT_EQ(store.Save(), 1);
    }
    // The texts without a group count as standing behind the last one, and the save runs
    // backwards. They therefore come first in the file, LOST_LOW before LOST_HIGH.
    EXPECT_EQ(
        ReadBytes(dir / "Game/English.ini"),
        CrLf({"[Texts]", "LOST_LOW,35=low", "LOST_HIGH,35=high", "IN_G,35=in", ""}) + kFileInfo);
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 1);
    ASSERT_EQ(store.m_entries.Count(), 3);
    // The index is kept as it was, sign included, and not moved to a valid group.
    EXPECT_EQ(store.m_entries.Head()->data.groupID, 7);
    EXPECT_STREQ(store.m_entries.Head()->data.Text(0), "high");
    EXPECT_EQ(store.m_entries.Tail()->data.groupID, -2);
}

TEST_F(XTextsTest, StoreWithoutGroupsOrTextsWritesNoLanguageFile) {
    UseLanguages({"English"});
    XTexts store((dir / "Game").c_str(), 0);
    EXPECT_EQ(store.Save(), 1);
    EXPECT_FALSE(Exists(dir / "Game/English.ini"));
}

TEST_F(XTextsTest, NumLargerThanItsKeysGivesTextsWithEmptyIdentifiers) {
    UseLanguages({"English"});
    fs::create_directory(dir / "Game");
    // Num promises three texts but only index 0 has a key; the other two are still created.
    WriteBytes(dir / "Game/Languages.ini",
               CrLf({"[Groups]", "0,35=G", "Num,13=1", "[ID_List]", "0,35=A", "Num,13=3"}));
    WriteBytes(dir / "Game/English.ini", CrLf({"[Texts]", "A,35=a"}));
    XTexts store((dir / "Game").c_str(), 1);
    EXPECT_EQ(Ids(store), (std::vector<std::string>{"A", "", ""}));
    EXPECT_STREQ(store.m_entries.Tail()->data.Text(0), "");
    // Without an identifier there is no key to store this under, so the save drops the value.
    store.m_entries.Tail()->data.texts[0] = "cannot be kept";
    store.Save();
    // The two nameless texts leave a single blank line, ahead of A because the save starts at the
    // last text.
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"), CrLf({"[Texts]", "", "A,35=a", ""}) + kFileInfo);
}

TEST_F(XTextsTest, DamagedCountsAndLongPathsAreProblemsNotChecks) {
    fs::create_directory(dir / "Game");
    // The count alone asks for two billion texts. The load must report it and create none; a
    // failed check would be recorded and fail the test at teardown.
    WriteBytes(dir / "Game/Languages.ini", CrLf({"[ID_List]", "Num,13=2000000000"}));
    {
        XTexts store((dir / "Game").c_str(), 1);
        EXPECT_EQ(store.m_entries.Count(), 0);
        EXPECT_NE(std::string(store.LoadProblem()).find("out of range"), std::string::npos);
    }
    // The name has 250 characters and "/Languages.ini" adds 14, which makes 264 and exceeds 259
    // before the temporary folder is even counted.
    std::string deep = dir / std::string(250, 'd');
    XTexts store(deep.c_str(), 1);
    EXPECT_NE(std::string(store.LoadProblem()).find("at most 259"), std::string::npos);
    EXPECT_FALSE(Exists(deep + "/Languages.ini"));
}

TEST_F(XTextsTest, AddTextHasOneEmptyTranslationPerLanguage) {
    UseLanguages({"English", "German", "French"});
    XTexts store((dir / "Game").c_str(), 0);
    // The number of translations comes from the project languages, so these must be set before a
    // text is added.
    TextEntry* entry = store.AddText();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->texts.size(), 3u);
    EXPECT_STREQ(entry->Text(2), "");
    // Index 3 is one past the last of three languages and reads as empty.
    EXPECT_STREQ(entry->Text(3), "");
    EXPECT_TRUE(entry->id.IsEmpty());
    EXPECT_EQ(store.m_entries.Tail(), store.m_entries.GetNode(0));
}

TEST_F(XTextsTest, DestructorEmptiesProjectLanguages) {
    UseLanguages({"English"});
    { XTexts store((dir / "Game").c_str(), 0); }
    // Reopening a folder after a store is gone therefore needs the languages set anew.
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(XTextsTest, MakeUniqueIdNumbersCollisions) {
    struct Case {
        std::vector<const char*> others;
        const char* id;
        const char* unique;
    };
    // A number at the end is taken off before counting starts at 00. With ITEM, ITEM_00 and
    // ITEM_01 taken, a second ITEM_00 becomes ITEM_02. ITEM_5 becomes ITEM_00 and not plain ITEM,
    // though that is free. Without a collision the identifier stays as it is.
    const Case cases[] = {
        {{"ITEM"}, "ITEM", "ITEM_00"},     {{"ITEM", "ITEM_00"}, "ITEM", "ITEM_01"},
        {{"ITEM_5"}, "ITEM_5", "ITEM_00"}, {{"ITEM", "ITEM_00", "ITEM_01"}, "ITEM_00", "ITEM_02"},
        {{"OTHER"}, "ITEM", "ITEM"},       {{}, "ITEM", "ITEM"},
    };
    for (const Case& c : cases) {
        XTexts store((dir / "Game").c_str(), 0);
        for (const char* other : c.others)
            AddEntry(store, other, 0);
        // The text is already in the list when its identifier is tested, so the search must not
        // count it as its own duplicate.
        TextEntry& entry = AddEntry(store, c.id, 0);
        store.MakeUniqueId(&entry);
        EXPECT_STREQ(entry.id.c_str(), c.unique) << c.id;
    }

    // An identifier longer than the path-sized buffer is cut, never reported.
    XTexts store((dir / "Game").c_str(), 0);
    std::string longId(300, 'L');
    AddEntry(store, longId.c_str(), 0);
    TextEntry& entry = AddEntry(store, longId.c_str(), 0);
    store.MakeUniqueId(&entry);
    // 252 letters and the three characters of "_00" make 255, so the letters are cut to leave room
    // for the number.
    EXPECT_EQ(std::string(entry.id.c_str()), std::string(252, 'L') + "_00");
}

}  // namespace
