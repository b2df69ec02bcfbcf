// "check --spelling": every translation checked with its language's Debian
// dictionary and the project's word list.
#include <gtest/gtest.h>

#include "tests/cli/ToolRun.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// English by its Prefix, French by its Name, and a language no dictionary has.
void WriteSpellingProject(const std::string& folder) {
    WriteBytes(folder + "/Game.ini", CrLf({"[Languages]", "Num,13=3", "[Lang_0]", "Name,35=English",
                                           "File,35=English", "Prefix,35=eng", "[Lang_1]",
                                           "Name,35=Fran\xE7"
                                           "ais",
                                           "File,35=Francais", "[Lang_2]", "Name,35=Klingon",
                                           "File,35=Klingon", "Prefix,35=tlh"}) +
                                         kFileInfo);
    fs::create_directory(folder + "/Game");
    WriteBytes(folder + "/Game/Languages.ini",
               CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "[ID_List]", "Num,13=2", "0,35=TXT_START",
                     "0GRP,13=0", "1,35=TXT_WELCOME", "1GRP,13=0"}) +
                   kFileInfo);
    WriteBytes(folder + "/Game/English.ini",
               CrLf({"[Texts]", "TXT_START,35=Press %s to strat\\nthe game",
                     "TXT_WELCOME,35=Welcome to Zarnok, TXT_INTRO and maxHealth"}) +
                   kFileInfo);
    WriteBytes(folder + "/Game/Francais.ini",
               CrLf({"[Texts]", "TXT_START,35=Appuyez sur %s pour commencer",
                     "TXT_WELCOME,35=Bienvenue \xE0 Zarnok et \xC9lodra"}) +
                   kFileInfo);
    WriteBytes(folder + "/Game/Klingon.ini",
               CrLf({"[Texts]", "TXT_START,35=Qapla' %s"}) + kFileInfo);
}

TEST(SpellingCli, MisspellingsAreListedUntilTheWordListHasThem) {
    TempDir dir;
    WriteSpellingProject(dir.Path());
    ToolRun run = RunTool(dir.Path(), {"check", "Game.ini", "--spelling"});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "English TXT_START: misspelled \"strat\"",
                  "English TXT_WELCOME: misspelled \"Zarnok\"",
                  "Francais TXT_WELCOME: misspelled \"Zarnok\"",
                  "Francais TXT_WELCOME: misspelled \"\xC3\x89lodra\"",
                  "Klingon: no spelling dictionary for \"tlh\" in /usr/share/hunspell; not checked",
                  "4 misspellings found in Game.ini",
              }));

    // The same words in any form the word list may take.
    for (std::string list : {std::string("strat\nZarnok\n\xC3\x89lodra\n"),
                             std::string("strat\r\nZarnok\r\n\xC9lodra\r\n"),
                             std::string("\xEF\xBB\xBF  strat \n\nZarnok\n\xC3\x89lodra")}) {
        WriteBytes(dir / "Game/WordList.txt", list);
        auto before = Snapshot(dir.Path());
        run = RunTool(dir.Path(), {"check", "Game.ini", "--spelling"});
        EXPECT_EQ(run.exit, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("no misspellings found in Game.ini"), std::string::npos) << run.out;
        EXPECT_EQ(Snapshot(dir.Path()), before) << "a check writes nothing";
    }

    // A word list that cannot be read is unusable input.
    WriteBytes(dir / "Game/WordList.txt", std::string("strat\0", 6));
    run = RunTool(dir.Path(), {"check", "Game.ini", "--spelling"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("WordList.txt: holds a zero byte"), std::string::npos) << run.err;
}

// The word list is no file of the store: the plain check, a resave, the diff
// of two text folders and the merge program's membership leave it alone.
TEST(SpellingCli, TheOtherCommandsLeaveTheWordListAlone) {
    TempDir dir;
    WriteSpellingProject(dir.Path());
    WriteBytes(dir / "Game/WordList.txt", "Zarnok\n");
    // The plain check finds the Klingon texts' problems, and no refusal.
    ToolRun check = RunTool(dir.Path(), {"check", "Game.ini"});
    EXPECT_EQ(check.exit, 1) << check.err;
    EXPECT_EQ(check.out.find("WordList"), std::string::npos) << check.out;
    EXPECT_EQ(RunTool(dir.Path(), {"resave", "Game.ini"}).exit, 0);
    EXPECT_EQ(ReadBytes(dir / "Game/WordList.txt"), "Zarnok\n");

    fs::create_directory(dir / "Old");
    for (const char* name : {"Languages.ini", "English.ini", "Francais.ini", "Klingon.ini"})
        fs::copy_file(dir / (std::string("Game/") + name), dir / (std::string("Old/") + name));
    WriteBytes(dir / "Old/WordList.txt", "Zorl\n");
    ToolRun diff = RunTool(dir.Path(), {"diff", "Old", "Game"});
    EXPECT_EQ(diff.exit, 0) << diff.out << diff.err;
    EXPECT_EQ(diff.out, "");
}

}  // namespace
