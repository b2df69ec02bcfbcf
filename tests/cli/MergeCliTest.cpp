// scrivane-cli merge-file, diff and the diff3-compatible call, run as a
// program on small files.
#include <gtest/gtest.h>

#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

const std::string kFileInfo = CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

std::string LanguageFile(std::initializer_list<std::string> keys) {
    std::string text = "[Texts]\r\n";
    for (const std::string& key : keys)
        text += key + "\r\n";
    return text + "\r\n" + kFileInfo;
}

class MergeCliTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        WriteBytes(dir / "base", LanguageFile({"B,35=b", "A,35=a"}));
        WriteBytes(dir / "ours", LanguageFile({"B,35=b", "A,35=ours"}));
        WriteBytes(dir / "theirs", LanguageFile({"C,35=c", "B,35=b", "A,35=a"}));
    }
};

TEST_F(MergeCliTest, MergeFileWritesOutOrStdoutAndExitsByOutcome) {
    std::string merged = LanguageFile({"C,35=c", "B,35=b", "A,35=ours"});
    ToolRun run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, merged);
    EXPECT_EQ(ReadBytes(dir / "ours"), LanguageFile({"B,35=b", "A,35=ours"}));

    // Into OURS, as a Git driver is set up; the file keeps its permission bits.
    fs::permissions(dir / "ours", fs::perms(0640));
    run = RunTool(dir.Path(), {"merge-file", "base", "ours", "-o", "ours", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / "ours"), merged);
    EXPECT_EQ(fs::status(dir / "ours").permissions(), fs::perms(0640));
    for (const auto& item : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(item.path().string().find('~'), std::string::npos) << item.path();

    // A conflict: OURS kept, the conflict on stderr, exit 1.
    WriteBytes(dir / "theirs", LanguageFile({"B,35=b", "A,35=th\xE9ir\\nline"}));
    run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs", "-o", "out.ini"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{"A: ours \"ours\" / theirs \"th\xC3\xA9ir\\nline\"",
                                        "scrivane-cli: 1 conflict; ours kept for each"}));
    EXPECT_EQ(ReadBytes(dir / "out.ini"), LanguageFile({"C,35=c", "B,35=b", "A,35=ours"}));
}

TEST_F(MergeCliTest, UnusableInputExitsWithTwoAndWritesNothing) {
    WriteBytes(dir / "project", CrLf({"[Languages]", "Num,13=1"}));
    WriteBytes(dir / "languages", CrLf({"[Groups]", "Num,13=0"}));
    struct Case {
        std::vector<std::string> args;
        const char* err;  // a part of stderr
    };
    const Case cases[] = {
        {{"merge-file", "missing", "ours", "theirs", "-o", "out"}, "missing: no such file"},
        {{"merge-file", "base", "project", "theirs", "-o", "out"},
         "project: is neither Languages.ini nor a language file"},
        {{"merge-file", "base", "languages", "theirs", "-o", "out"}, "different kinds"},
        {{"merge-file", "base", "ours", "theirs", "-o"}, "-o expects a file name"},
        {{"merge-file", "base", "ours"}, "merge-file: expects BASE OURS THEIRS [-o OUT]"},
        {{"diff", "base", "missing"}, "missing: no such file"},
        {{"diff", "base"}, "diff: expects OLD NEW"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(dir.Path(), c.args);
        EXPECT_EQ(run.exit, 2) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(Exists(dir / "out")) << c.err;
    }
}

TEST_F(MergeCliTest, DiffListsChangesAndExitsWithOneWhenThereAreAny) {
    ToolRun run = RunTool(dir.Path(), {"diff", "base", "theirs"});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(run.out, "added C: \"c\"\n");
    run = RunTool(dir.Path(), {"diff", "base", "base"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");

    // Two text folders: each changed file by name, Languages.ini first.
    fs::create_directory(dir / "old");
    fs::create_directory(dir / "new");
    WriteBytes(dir / "old/English.ini", ReadBytes(dir / "base"));
    WriteBytes(dir / "new/English.ini", ReadBytes(dir / "ours"));
    WriteBytes(dir / "new/French.ini", LanguageFile({"A,35=un"}));
    WriteBytes(dir / "old/Languages.ini", CrLf({"[Groups]", "0,35=Menu", "Num,13=1"}));
    WriteBytes(dir / "new/Languages.ini", CrLf({"[Groups]", "0,35=Main", "Num,13=1"}));
    run = RunTool(dir.Path(), {"diff", "old", "new"});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(run.out,
              "Languages.ini\nadded group \"Main\" (min 0, max 0)\nremoved group \"Menu\"\n"
              "English.ini\nchanged A: \"a\" -> \"ours\"\nFrench.ini\nadded A: \"un\"\n");
    run = RunTool(dir.Path(), {"diff", "old", "base"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("both be files or both be text folders"), std::string::npos);

    // As Git's external diff, for a file the commit adds.
    run = RunTool(dir.Path(), {"diff", "Game/English.ini", "/dev/null", ".", ".", "theirs",
                               "0123abc", "100644"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "Game/English.ini\nadded C: \"c\"\nadded B: \"b\"\nadded A: \"a\"\n");
}

// Subversion calls its diff3 program as "-E -m -L MINE-LABEL -L OLDER-LABEL
// -L YOURS-LABEL MINE OLDER YOURS" and reads the merge from stdout.
TEST_F(MergeCliTest, Diff3CallMergesTextFolderFilesAndPassesOthersToDiff3) {
    ToolRun run = RunTool(dir.Path(), {"-E", "-m", "-L", ".mine", "-L", ".r1", "-L", ".r2", "ours",
                                       "base", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, LanguageFile({"C,35=c", "B,35=b", "A,35=ours"}));

    WriteBytes(dir / "old.txt", "one\ntwo\nthree\n");
    WriteBytes(dir / "mine.txt", "one!\ntwo\nthree\n");
    WriteBytes(dir / "yours.txt", "one\ntwo\nthree!\n");
    std::vector<std::string> args = {"-E", "-m",  "-L",       ".mine",   "-L",       ".r1",
                                     "-L", ".r2", "mine.txt", "old.txt", "yours.txt"};
    run = RunTool(dir.Path(), args);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "one!\ntwo\nthree!\n");

    // Without -m it is no merge call: an unknown command.
    run = RunTool(dir.Path(), {"-E", "mine.txt", "old.txt", "yours.txt"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("unknown command '-E'"), std::string::npos) << run.err;
}

// The tool may start itself again with an allocator setting in its
// environment (large memory pages); a program it runs sees the user's own
// environment all the same.
TEST_F(MergeCliTest, ProgramsTheToolRunsSeeTheUsersEnvironment) {
    fs::create_directories(dir / "bin");
    WriteBytes(dir / "bin/diff3", "#!/bin/sh\nenv | grep -E '^(GLIBC_TUNABLES|SCRIVANE)' | sort\n");
    fs::permissions(dir / "bin/diff3", fs::perms::owner_all);
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        WriteBytes(dir / name, "one\n");
    for (const char* user :
         {"unset GLIBC_TUNABLES;", "export GLIBC_TUNABLES=glibc.malloc.check=0;"}) {
        SCOPED_TRACE(user);
        std::string prefix = std::string(user) + " PATH=" + Quoted(dir / "bin") + ":$PATH";
        ToolRun run = RunTool(
            dir.Path(), {"-E", "-m", "-L", "a", "-L", "b", "-L", "c", "x.txt", "y.txt", "z.txt"},
            prefix);
        EXPECT_EQ(run.exit, 0) << run.err;
        bool unset = std::string(user).rfind("unset", 0) == 0;
        EXPECT_EQ(run.out, unset ? "" : "GLIBC_TUNABLES=glibc.malloc.check=0\n");
    }
}

}  // namespace
