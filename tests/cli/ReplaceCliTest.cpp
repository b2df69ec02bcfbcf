// The tool's replace command, and check's report of texts with the same
// English translated differently.
#include <gtest/gtest.h>

#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// "Play" three times, translated two ways; Menu holds at most 12 characters.
void WriteFixture(const std::string& folder) {
    WriteBytes(folder + "/Game.ini",
               CrLf({"[Languages]", "Num,13=2", "[Lang_0]", "Name,35=English", "File,35=English",
                     "[Lang_1]", "Name,35=French", "File,35=French"}));
    fs::create_directory(folder + "/Game");
    WriteBytes(folder + "/Game/Languages.ini",
               CrLf({"[Groups]", "0,35=Menu", "Max_0,9=12", "Num,13=1", "[ID_List]", "Num,13=4",
                     "0,35=MENU_PLAY", "0GRP,13=0", "1,35=PAD_PLAY", "1GRP,13=0", "2,35=HUD_PLAY",
                     "2GRP,13=0", "3,35=MENU_QUIT", "3GRP,13=0"}) +
                   kFileInfo);
    WriteBytes(folder + "/Game/English.ini",
               CrLf({"[Texts]", "MENU_PLAY,35=Play", "PAD_PLAY,35=Play", "HUD_PLAY,35=Play",
                     "MENU_QUIT,35=Quit"}) +
                   kFileInfo);
    WriteBytes(folder + "/Game/French.ini",
               CrLf({"[Texts]", "MENU_PLAY,35=Jouer", "PAD_PLAY,35=Lancer", "HUD_PLAY,35=Jouer",
                     "MENU_QUIT,35=Quitter"}) +
                   kFileInfo);
}

class ReplaceCliTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        WriteFixture(dir.Path());
    }
};

TEST_F(ReplaceCliTest, CheckNamesTextsWithTheSameEnglishTranslatedDifferently) {
    ToolRun run = RunTool(dir.Path(), {"check", "Game.ini"});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "French MENU_PLAY: same English as PAD_PLAY, translated differently",
                  "French PAD_PLAY: same English as MENU_PLAY, translated differently",
                  "French HUD_PLAY: same English as PAD_PLAY, translated differently",
                  "3 problems found in Game.ini (4 texts, 2 languages)",
              }));
}

TEST_F(ReplaceCliTest, DryRunPrintsTheChangesAndWritesNothing) {
    auto before = Snapshot(dir.Path());
    // The arguments are UTF-8; the result is over Menu's maximum.
    ToolRun run = RunTool(dir.Path(), {"replace", "Game.ini", "French", "jouer",
                                       "D\xC3\xA9marrer la partie", "--dry-run"});
    EXPECT_EQ(run.exit, 0) << run.err;
    const std::string warning = "  [warning: 18 characters, outside the limits (min 0, max 12)]";
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "MENU_PLAY: \"Jouer\" -> \"D\xC3\xA9marrer la partie\"" + warning,
                                  "HUD_PLAY: \"Jouer\" -> \"D\xC3\xA9marrer la partie\"" + warning,
                                  "2 changes in French",
                                  "dry run: nothing written",
                              }));
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(ReplaceCliTest, ReplaceSavesOnlyTheMatchingTextsAndCheckThenPasses) {
    // Case and whole words: "lancer" and "Lancers" would not match.
    ToolRun run = RunTool(
        dir.Path(), {"replace", "Game.ini", "French", "Lancer", "Jouer", "--case", "--whole-word"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "PAD_PLAY: \"Lancer\" -> \"Jouer\"",
                                  "1 change in French",
                                  "saved Game.ini",
                              }));
    std::string french = ReadBytes(dir / "Game/French.ini");
    EXPECT_NE(french.find("PAD_PLAY,35=Jouer\r\n"), std::string::npos) << french;
    EXPECT_NE(french.find("MENU_QUIT,35=Quitter\r\n"), std::string::npos) << french;
    run = RunTool(dir.Path(), {"check", "Game.ini"});
    EXPECT_EQ(run.exit, 0) << run.out;

    // Unusable find or replace texts change nothing.
    auto before = Snapshot(dir.Path());
    const struct {
        const char* find;
        const char* replacement;
        const char* err;
    } refused[] = {
        {"", "x", "replace: the find text is empty"},
        {"Jouer", "\xE4\xB8\xAD",
         "replace: the replace text cannot be used: character U+4E2D has no place in Windows-1252"},
        {"\xE9", "x", "replace: the find text cannot be used: not valid UTF-8"},
    };
    for (const auto& c : refused) {
        run = RunTool(dir.Path(), {"replace", "Game.ini", "French", c.find, c.replacement});
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.err, std::string("scrivane-cli: ") + c.err + "\n");
    }
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

}  // namespace
