/*
 * Tests the list of a project's languages: writing it to an .ini file, reading it back, and
 * handing it over as the languages the whole program uses. Most tests write a small project file
 * into the fixture's folder, load it and compare fields, counts or the message. A result of 0
 * covers both a project without languages and a refused one, so the message is what tells the two
 * apart. The last tests go through global functions such as GetLanguageCount, whose state outlives
 * the list it came from.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "src/XTexts/LanguageList.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// Keys stand in the exact order Save writes them, with an empty line between sections. One test
// compares these bytes with saved output, another opens them as input.
const std::string kOneLanguageProject = CrLf({
    "[Languages]",
    "Num,13=1",
    "",
    "[Lang_0]",
    "ASRLang,7=2",
    "DSLang,11=1",
    "Folder,35=",
    "Prefix,35=eng",
    "Name,35=English",
    "File,35=English",
    "",
    "[FILE_INFO]",
    "__rev,13=1",
    "TargetPlatform,13=5",
});

using LanguageListTest = StoreTest;

TEST_F(LanguageListTest, OneLanguageProjectIsWrittenByteForByte) {
    LanguageList list;
    // The prefix comes before the folder here, and the last two numbers are DSLang and then
    // ASRLang: the file shows DSLang as 1 and ASRLang as 2, in the opposite order.
    list.Add("English", "English", "eng", "", 1, 2);
    // Save adds ".ini" to the path, so the file to read is Game.ini.
    EXPECT_EQ(list.Save((dir / "Game").c_str(), RDB_INI), 1);
    EXPECT_EQ(ReadBytes(dir / "Game.ini"), kOneLanguageProject);
}

TEST_F(LanguageListTest, FivePresetsAreWrittenAndReadBackInOrder) {
    LanguageList presets;
    AddPresetLanguages(presets);
    ASSERT_EQ(presets.Save((dir / "Game").c_str(), RDB_INI), 1);
    // The bytes are checked before the reading, so a mistake that Save and Load share cannot
    // cancel itself out.
    EXPECT_EQ(ReadBytes(dir / "Game.ini"), PresetProject());

    LanguageList loaded;
    ASSERT_EQ(loaded.Load((dir / "Game.ini").c_str()), 1);
    ASSERT_EQ(loaded.Count(), presets.Count());
    for (int i = 0; i < presets.Count(); i++) {
        EXPECT_STREQ(loaded[i].Name, presets[i].Name);
        EXPECT_STREQ(loaded[i].File, presets[i].File);
        EXPECT_STREQ(loaded[i].Folder, presets[i].Folder);
        EXPECT_STREQ(loaded[i].Prefix, presets[i].Prefix);
        EXPECT_EQ(loaded[i].DSLang, presets[i].DSLang);
        EXPECT_EQ(loaded[i].ASRLang, presets[i].ASRLang);
    }
    // The literal is cut in two because a hex escape takes as many hex digits as follow it: the
    // "a" after E7 would become part of the number.
    EXPECT_STREQ(loaded[1].Name,
                 "Fran\xE7"
                 "ais");
}

TEST_F(LanguageListTest, MissingKeysAndSectionsTakeDefaults) {
    // Num 3 with one complete, one partial and one missing section; the
    // partial one has untyped lines and no DSLang.
    WriteBytes(dir / "Game.ini", CrLf({"[Languages]", "Num=3", "[Lang_1]", "Name=Deutsch",
                                       "File=German", "[Lang_0]", "File,35=English", "DSLang,11=-4",
                                       "ASRLang,7=200", "[Lang_7]", "File,35=Unused"}));
    // The sections stand out of order in the file, yet each language gets the index in its
    // section's name. Lang_7 lies beyond Num and is not read.
    LanguageList list;
    ASSERT_EQ(list.Load((dir / "Game").c_str()), 1);  // ".ini" added
    ASSERT_EQ(list.Count(), 3);
    EXPECT_STREQ(list[0].File, "English");
    EXPECT_EQ(list[0].DSLang, -4);
    // 200 is above the range of a signed byte, so this also shows that the value does not come
    // back negative.
    EXPECT_EQ(list[0].ASRLang, 200);
    EXPECT_STREQ(list[1].Name, "Deutsch");
    EXPECT_STREQ(list[1].File, "German");
    // The two numbers have different defaults when their key is missing: -1 for DSLang and 0 for
    // ASRLang.
    EXPECT_EQ(list[1].DSLang, -1);
    EXPECT_EQ(list[1].ASRLang, 0);
    // A section that is missing altogether still counts as a language, with empty texts, so that
    // the indices below Num stay complete.
    EXPECT_STREQ(list[2].Name, "");
    EXPECT_STREQ(list[2].File, "");

    // A missing DSLang is written back as -1.
    ASSERT_EQ(list.Save((dir / "Again").c_str(), RDB_INI), 1);
    EXPECT_NE(ReadBytes(dir / "Again.ini").find("[Lang_1]\r\nASRLang,7=0\r\nDSLang,11=-1\r\n"),
              std::string::npos);
}

TEST_F(LanguageListTest, NumSmallerThanSectionsReadsOnlyNum) {
    WriteBytes(dir / "Game.ini",
               CrLf({"[Languages]", "Num,13=1", "[Lang_0]", "File,35=A", "[Lang_1]", "File,35=B"}));
    LanguageList list;
    ASSERT_EQ(list.Load((dir / "Game.ini").c_str()), 1);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(LanguageListTest, UnreadableOrEmptyProjectGivesNoLanguagesWithoutProblem) {
    WriteBytes(dir / "Zero.ini", CrLf({"[Languages]", "Num,13=0"}));
    WriteBytes(dir / "Empty.ini", "");
    for (const char* name : {"Zero.ini", "Empty.ini", "Missing.ini"}) {
        LanguageList list;
        // The list and the message start filled, so the checks below show that Load clears both
        // even when the file is missing.
        list.Add("x", "x", "", "", 0, 0);
        RString problem = "stale";
        EXPECT_EQ(list.Load((dir / name).c_str(), &problem), 0) << name;
        EXPECT_EQ(list.Count(), 0) << name;
        EXPECT_TRUE(problem.IsEmpty()) << name;
    }
}

TEST_F(LanguageListTest, UnsafeProjectFilesAreRefusedWithAMessageNotACheck) {
    struct Case {
        // Every other key of Lang_0 is left out. Missing keys take defaults without complaint, so
        // a refusal can come only from this line.
        std::string line;       // the one odd line of Lang_0
        std::string mentioned;  // a part of the expected message
    };
    // The first four lines are each one character over their limit, for example 16 letters against
    // 15. The others keep within it and fail for their path characters or drive colon.
    const Case cases[] = {
        {"Name,35=ABCDEFGHIJKLMNOP", "Name is 16 characters long; at most 15"},
        {"File,35=ABCDEFGHIJKLMNOP", "File is 16 characters long; at most 15"},
        {"Folder,35=/abcdefg", "Folder is 8 characters long; at most 7"},
        {"Prefix,35=abcdefg", "Prefix is 7 characters long; at most 6"},
        {"File,35=../English", "not a plain file name"},
        {"File,35=sub/English", "not a plain file name"},
        {"File,35=sub\\English", "not a plain file name"},
        {"File,35=C:English", "not a plain file name"},
        {"File,35=/etc/passwd", "not a plain file name"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / "Game.ini", CrLf({"[Languages]", "Num,13=1", "[Lang_0]", c.line}));
        LanguageList list;
        RString problem;
        EXPECT_EQ(list.Load((dir / "Game.ini").c_str(), &problem), 0) << c.line;
        EXPECT_EQ(list.Count(), 0);
        std::string message = problem.c_str();
        // The message has to name the file as well as the reason.
        EXPECT_NE(message.find(dir / "Game.ini"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentioned), std::string::npos) << message;
    }

    // 129 and 128 stand on either side of the limit. Neither file needs language sections, since
    // missing ones are filled with defaults.
    WriteBytes(dir / "Many.ini", CrLf({"[Languages]", "Num,13=129"}));
    LanguageList list;
    RString problem;
    EXPECT_EQ(list.Load((dir / "Many.ini").c_str(), &problem), 0);
    EXPECT_NE(std::string(problem.c_str()).find("at most 128 languages"), std::string::npos);

    WriteBytes(dir / "Limit.ini", CrLf({"[Languages]", "Num,13=128"}));
    EXPECT_EQ(list.Load((dir / "Limit.ini").c_str(), &problem), 1);
    EXPECT_EQ(list.Count(), 128);

    // The path is 1 + 300 + 4 = 305 characters long, over the 259 the message names.
    std::string longPath = "/" + std::string(300, 'a') + ".ini";
    EXPECT_EQ(list.Load(longPath.c_str(), &problem), 0);
    EXPECT_NE(std::string(problem.c_str()).find("at most 259"), std::string::npos);
}

TEST_F(LanguageListTest, PlainFileNames) {
    // An empty name passes, as a language without a File key has one. A single dot inside a name
    // is allowed, while two in a row are refused anywhere, as in "x..y".
    for (const char* name : {"", "English", "Eng.lish", "fr-FR", "a b"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char* name : {"..", "a/b", "a\\b", "/abs", "C:x", "x..y"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST_F(LanguageListTest, ProjectLanguagesTakeOverAndReadAccess) {
    LanguageList list;
    AddPresetLanguages(list);
    SetProjectLanguages(list);
    // The languages move out of the list, which is empty afterwards; code that still needs them
    // has to ask the global functions.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(GetLanguageCount(), 5);
    EXPECT_STREQ(GetLanguageName(3), "Deutsch");
    EXPECT_STREQ(GetLanguageFile(4), "Spanish");

    // Valid indices are 0 to 4. Index 5 gives an empty text and records one failed check rather
    // than ending the program.
    EXPECT_STREQ(GetLanguageFile(5), "");
    ASSERT_EQ(checks.Failed().size(), 1u);
    EXPECT_EQ(checks.Failed()[0], "idx<cnt|Array::[] index out of bounds!");
    checks.Forget();

    CloseProjectLanguages();
    EXPECT_EQ(GetLanguageCount(), 0);
}

TEST_F(LanguageListTest, OpenProjectLanguagesTakesARelativePathAndKeepsTheFolder) {
    WriteBytes(dir / "Game.ini", kOneLanguageProject);
    // The current folder belongs to the whole process. It is put back before the first
    // expectation, so later tests start from the usual one whatever the outcome here.
    std::string before = fs::current_path().string();
    fs::current_path(dir.Path());
    RString problem;
    int result = OpenProjectLanguages("Game.ini", &problem);
    std::string during = fs::current_path().string();
    fs::current_path(before);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GetLanguageCount(), 1);
    // The system reports the current folder with symbolic links resolved, so the temporary path
    // has to be resolved too before the two can be compared.
    EXPECT_EQ(during, fs::canonical(dir.Path()).string());
}

}  // namespace
