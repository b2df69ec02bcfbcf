// The fit box file in the diff and merge commands: compared and merged as a
// plain text file, line by line, where a language file is read by meaning.
#include <gtest/gtest.h>

#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// Size, Width and Lines follow each other directly. The merge test depends on that order: Width is
// the only line between the other two.
std::string Boxes(const std::string& width, const std::string& lines,
                  const std::string& size = "16") {
    return CrLf({"[Box_0]", "Group,35=Menu", "Font,35=fonts/Game.ttf", "Size,13=" + size,
                 "Width,13=" + width, "Lines,13=" + lines, "", "[FILE_INFO]", "__rev,13=1",
                 "TargetPlatform,13=5"});
}

class PlainTextFilesCliTest : public StoreTest {};

TEST_F(PlainTextFilesCliTest, DiffListsTheLinesOfTheBoxFileThatChanged) {
    // Both folders get the same language file, so the comparison of folders must leave it out and
    // name only FitBoxes.ini.
    std::string language = CrLf({"[Texts]", "A,35=a", "", "[FILE_INFO]", "__rev,13=1"});
    for (const char* side : {"old", "new"}) {
        fs::create_directories(dir / side);
        WriteBytes(dir / (std::string(side) + "/English.ini"), language);
    }
    WriteBytes(dir / "old/FitBoxes.ini", Boxes("120", "1"));
    WriteBytes(dir / "new/FitBoxes.ini", Boxes("140", "1"));
    const std::vector<std::string> changes = {"- Width,13=120", "+ Width,13=140"};
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::vector<std::string> out;
    };
    // Comparing folders and Git's form put the file's name above the changes; comparing two files
    // directly does not.
    std::vector<std::string> folderOut = {"FitBoxes.ini"};
    folderOut.insert(folderOut.end(), changes.begin(), changes.end());
    std::vector<std::string> gitOut = {"Game/FitBoxes.ini"};
    gitOut.insert(gitOut.end(), changes.begin(), changes.end());
    // Git's form exits with 0 although lines changed, the other two with 1. An empty list of lines
    // in the last case means "not compared in the loop"; its output is looked at after it.
    const Case cases[] = {
        {{"diff", "old/FitBoxes.ini", "new/FitBoxes.ini"}, 1, changes},
        {{"diff", "old", "new"}, 1, folderOut},
        {{"diff", "Game/FitBoxes.ini", "old/FitBoxes.ini", "1", "100644", "new/FitBoxes.ini", "2",
          "100644"},
         0,
         gitOut},
        // A box file added: every line is new.
        {{"diff", "/dev/null", "old/FitBoxes.ini"}, 1, {}},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(dir.Path(), c.args);
        EXPECT_EQ(run.exit, c.exit) << c.args[1] << ": " << run.err;
        if (!c.out.empty()) {
            EXPECT_EQ(Lines(run.out), c.out) << c.args[1];
        }
    }
    ToolRun added = RunTool(dir.Path(), {"diff", "/dev/null", "old/FitBoxes.ini"});
    // The sample has 10 lines, counting the blank one before [FILE_INFO], and each must appear as
    // added.
    EXPECT_EQ(Lines(added.out).size(), 10u);
    EXPECT_EQ(Lines(added.out)[0], "+ [Box_0]");
}

TEST_F(PlainTextFilesCliTest, MergeFileKeepsBothSidesAndMarksLinesBothChanged) {
    WriteBytes(dir / "base", Boxes("120", "1"));
    // Lines apart from each other merge; lines side by side are one change.
    WriteBytes(dir / "ours", Boxes("120", "2"));
    // Ours changes Lines from 1 to 2, theirs changes Size from 16 to 18. The unchanged Width line
    // between them keeps these two separate changes, so both go in.
    WriteBytes(dir / "theirs", Boxes("120", "1", "18"));
    fs::permissions(dir / "ours", fs::perms(0640));
    ToolRun run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs", "-o", "ours",
                                       "--path", "Game/FitBoxes.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // The result takes Lines from ours and Size from theirs, and the file written over keeps its
    // permission bits.
    EXPECT_EQ(ReadBytes(dir / "ours"), Boxes("120", "2", "18"));
    EXPECT_EQ(fs::status(dir / "ours").permissions(), fs::perms(0640));

    // Both changed the width: both kept between markers, exit 1.
    WriteBytes(dir / "ours", Boxes("99", "1"));
    WriteBytes(dir / "theirs", Boxes("140", "1"));
    // Without -o the text with the markers goes to stdout, so ours stays as it was even though
    // there is a conflict.
    run = RunTool(dir.Path(),
                  {"merge-file", "base", "ours", "theirs", "--path", "Game/FitBoxes.ini"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.out.find("<<<<<<<"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Width,13=99"), std::string::npos);
    EXPECT_NE(run.out.find("Width,13=140"), std::string::npos);
    // The message uses the name from --path, not the name of the input file.
    EXPECT_NE(run.err.find("Game/FitBoxes.ini: both sides changed the same lines"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(dir / "ours"), Boxes("99", "1"));
}

}  // namespace
