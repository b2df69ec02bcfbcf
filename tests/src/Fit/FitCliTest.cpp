// The fit commands of the tool on a small project: Menu texts in DejaVu Sans
// at 16 pixels in a box of 120 pixels and one line, Hud texts in a BMFont
// whose characters are all 8 pixels wide in a box of 80 pixels and one line.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/ToolRun.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

std::string LanguageIni(const std::string& start, const std::string& quit,
                        const std::string& score) {
    return CrLf({"[Texts]", "TXT_START,35=" + start, "TXT_QUIT,35=" + quit,
                 "HUD_SCORE,35=" + score}) +
           kFileInfo;
}

// Builds a whole project on disk for each test, since the tests rewrite or remove its files. The
// tool reads these files and is judged by its exit code and output.
class FitCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "Game");
        fs::create_directories(dir / "fonts");
        WriteBytes(dir / "Game.ini",
                   CrLf({"[Languages]", "Num,13=2", "[Lang_0]", "Name,35=English",
                         "File,35=English", "[Lang_1]", "Name,35=French", "File,35=French"}));
        // The number ties a text to its group: 2GRP is 1, so text 2, HUD_SCORE, belongs to group
        // 1, Hud, and the other two to group 0, Menu.
        WriteBytes(dir / "Game/Languages.ini",
                   CrLf({"[Groups]", "1,35=Hud", "0,35=Menu", "Num,13=2", "", "[ID_List]",
                         "2GRP,13=1", "2,35=HUD_SCORE", "1GRP,13=0", "1,35=TXT_QUIT", "0GRP,13=0",
                         "0,35=TXT_START", "Num,13=3"}) +
                       kFileInfo);
        WriteBytes(dir / "Game/English.ini", LanguageIni("Start", "Quit", "Score: 10"));
        WriteBytes(dir / "Game/French.ini",
                   LanguageIni("D\xE9marrer la partie maintenant", "Quitter", "Scor\xE9: 10"));
        fs::copy_file(DEJAVU_SANS, dir / "fonts/DejaVuSans.ttf");
        std::string fnt =
            "info face=\"Hud\" size=12 unicode=1\ncommon lineHeight=12 pages=1\n"
            "page id=0 file=\"hud_0.png\"\n";
        // The font has exactly these characters. It lacks é, which the French score needs.
        for (char c : std::string("0123456789: Score"))
            fnt += "char id=" + std::to_string((int)c) + " xadvance=8 page=0\n";
        WriteBytes(dir / "fonts/hud.fnt", fnt);
        // Font paths start from the folder of Game.ini, not from Game, where this file lies. The
        // Hud box names no Size: a BMFont does without, while a TrueType font without one is an
        // error, as a later test shows.
        WriteBytes(dir / "Game/FitBoxes.ini",
                   CrLf({"[Box_0]", "Group,35=Menu", "Font,35=fonts/DejaVuSans.ttf", "Size,13=16",
                         "Width,13=120", "Lines,13=1", "", "[Box_1]", "Group,35=Hud",
                         "Font,35=fonts/hud.fnt", "Width,13=80", "Lines,13=1"}) +
                       kFileInfo);
    }

    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(dir.Path(), args); }

    TempDir dir;
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(FitCliTest, CheckFitListsWhatDoesNotFitUntilItIsMended) {
    auto before = Snapshot(dir.Path());
    ToolRun run = Tool({"check", "Game.ini", "--fit"});
    // For check and fit the exit codes tell the results apart: 0 when all fits, 1 when a text does
    // not, 2 when the question cannot be answered.
    EXPECT_EQ(run.exit, 1) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[2], "2 texts do not fit (6 measured in Game.ini)");
    // The closing line goes first, as it would otherwise be sorted in among the texts.
    lines.pop_back();
    lines = Sorted(lines);
    // "Scoré: 10" has nine characters, but é is not in the font and adds no width: 8 times 8 is
    // 64. The text has room in its box and still fails for the missing character.
    EXPECT_EQ(lines[0], "French HUD_SCORE: width 64 px of 80, 1 line of 1, missing \"\xC3\xA9\"");
    // Three or four words to a line of 120 pixels; which is the game's business.
    EXPECT_EQ(lines[1].rfind("French TXT_START: width ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" px of 120, "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(" lines of 1 (too many)"), std::string::npos) << lines[1];
    EXPECT_EQ(Snapshot(dir.Path()), before) << "checking wrote a file";

    WriteBytes(dir / "Game/French.ini", LanguageIni("Jouer", "Quitter", "Score: 10"));
    run = Tool({"check", "Game.ini", "--fit"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "every text fits its box (6 measured in Game.ini)\n");
}

TEST_F(FitCliTest, CheckFitFindsATooWideLineInAWideEnoughCount) {
    // One line allowed and no space to wrap at: the word itself overflows.
    WriteBytes(dir / "Game/English.ini", LanguageIni("Start", "Quit", "Score:1000000000"));
    ToolRun run = Tool({"check", "Game.ini", "--fit"});
    EXPECT_EQ(run.exit, 1);
    // Sixteen characters of 8 pixels each make 128.
    EXPECT_NE(run.out.find("English HUD_SCORE: width 128 px of 80 (too wide), 1 line of 1\n"),
              std::string::npos)
        << run.out;
}

TEST_F(FitCliTest, FitPrintsOneTextWithItsLines) {
    ToolRun run = Tool({"fit", "Game.ini", "English", "HUD_SCORE"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "English HUD_SCORE: width 72 px of 80, 1 line of 1: fits\n"
              "  1: 72 px \"Score: 10\"\n");

    run = Tool({"fit", "Game.ini", "French", "TXT_START"});
    EXPECT_EQ(run.exit, 1);
    std::vector<std::string> lines = Lines(run.out);
    // A heading and at least two lines of text, since the text had to wrap.
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_NE(lines[0].find(": does not fit"), std::string::npos) << lines[0];
    std::string joined;
    for (size_t i = 1; i < lines.size(); i++) {
        size_t quote = lines[i].find('"');
        // Takes what stands between the quotes, the last of which ends the line: for the 22
        // characters of the English line above, with the first quote at 11, that is 22 - 11 - 2 =
        // 9. The space at which a line was broken is not printed, so it is put back between the
        // parts.
        joined += (i > 1 ? " " : "") + lines[i].substr(quote + 1, lines[i].size() - quote - 2);
    }
    EXPECT_EQ(joined, "D\xC3\xA9marrer la partie maintenant");

    run = Tool({"fit", "Game.ini", "English", "NO_SUCH_TEXT"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("NO_SUCH_TEXT: no text"), std::string::npos) << run.err;
}

TEST_F(FitCliTest, ProjectsWithoutBoxesAndBrokenBoxFiles) {
    fs::remove(dir / "Game/FitBoxes.ini");
    auto before = Snapshot(dir.Path());
    ToolRun run = Tool({"check", "Game.ini", "--fit"});
    // Having no boxes at all is no failure for a check, but asking for one text without a box is.
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "no fit boxes in Game/FitBoxes.ini\n");
    run = Tool({"fit", "Game.ini", "English", "TXT_START"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("TXT_START: its group \"Menu\" has no fit box"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(dir.Path()), before);

    struct Case {
        std::vector<std::string> box;
        std::string said;
    };
    // Each file has one fault, and the message names it. The last shows that a group may have only
    // one box, even under different section names.
    const Case cases[] = {
        {{"[Box_0]", "Group,35=Menu", "Size,13=16"}, "Game/FitBoxes.ini: [Box_0] names no Font"},
        {{"[Box_0]", "Group,35=Menu", "Font,35=fonts/DejaVuSans.ttf"}, "no Size in pixels"},
        {{"[Box_0]", "Group,35=Menu", "Font,35=fonts/none.ttf", "Size,13=16"},
         "fonts/none.ttf: the font file is missing"},
        {{"[A]", "Group,35=Hud", "Font,35=fonts/hud.fnt", "[B]", "Group,35=Hud",
          "Font,35=fonts/hud.fnt"},
         "[B] is a second box of group \"Hud\""},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : c.box)
            text += line + "\r\n";
        WriteBytes(dir / "Game/FitBoxes.ini", text);
        run = Tool({"check", "Game.ini", "--fit"});
        EXPECT_EQ(run.exit, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST_F(FitCliTest, CharsetPrintsTheCharactersOfALanguageAndWhatAChangeAdded) {
    ToolRun run = Tool({"charset", "Game.ini", "English"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // Each character of "Start", "Quit" and "Score: 10" once, in order of code, so the space comes
    // first.
    EXPECT_EQ(run.out, " 01:QSaceiortu\n");

    fs::create_directories(dir / "old");
    fs::copy(dir / "Game.ini", dir / "old/Game.ini");
    // Copies the files directly in Game, which is enough as it has no folders. The fonts stay
    // behind: the comparison does not need them.
    fs::copy(dir / "Game", dir / "old/Game");
    // The literal is split because an a is a hexadecimal digit and would be read as part of \xE7.
    WriteBytes(dir / "Game/French.ini", LanguageIni("Fran\xE7"
                                                    "ais\\nd'abord",
                                                    "Quitter", "Scor\xE9: 10"));
    run = Tool({"charset", "Game.ini", "French", "--diff", "old/Game.ini"});
    EXPECT_EQ(run.exit, 1) << run.err;
    // Only what French gained is listed: r, a, n, i and o were there before. Exit code 1 means
    // that there is a difference.
    EXPECT_EQ(run.out, "'Fbds\xC3\xA7\n");  // the line break is no character of a font
    run = Tool({"charset", "old/Game.ini", "French", "--diff", "Game.ini"});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(run.out, "Dlmp\n");  // what the change took away, seen the other way round
    run = Tool({"charset", "Game.ini", "English", "--diff", "old/Game.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "\n");
}

}  // namespace
