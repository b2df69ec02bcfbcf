// scrivane-cli merge-file, diff and the diff3-compatible call, run as a
// program on small files.
#include <gtest/gtest.h>

#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// The section that closes a language file. The tests on damaged input show that a file cut off
// before or inside it is refused, so well-formed samples need it whole.
const std::string kFileInfo = CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// Keys stay in the order given. Results are compared byte for byte with files built here, so the
// order of the list is part of what a test expects.
std::string LanguageFile(std::initializer_list<std::string> keys) {
    std::string text = "[Texts]\r\n";
    for (const std::string& key : keys)
        text += key + "\r\n";
    return text + "\r\n" + kFileInfo;
}

// Three versions of one file: ours changes the text of A, theirs adds C at the top, and B is the
// same in all. Merging them as they are therefore gives no conflict; tests that want one write new
// files over these.
class MergeCliTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        WriteBytes(dir / "base", LanguageFile({"B,35=b", "A,35=a"}));
        WriteBytes(dir / "ours", LanguageFile({"B,35=b", "A,35=ours"}));
        WriteBytes(dir / "theirs", LanguageFile({"C,35=c", "B,35=b", "A,35=a"}));
    }
};

// The steps build on each other: from the second merge on, ours holds the merged file, so the
// later conflicts start from a version that already has C.
TEST_F(MergeCliTest, MergeFileWritesOutOrStdoutAndExitsByOutcome) {
    std::string merged = LanguageFile({"C,35=c", "B,35=b", "A,35=ours"});
    ToolRun run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, merged);
    // Without -o the result goes to stdout only, and the input must still have its old content.
    EXPECT_EQ(ReadBytes(dir / "ours"), LanguageFile({"B,35=b", "A,35=ours"}));

    // Into OURS, as a Git driver is set up; the file keeps its permission bits.
    fs::permissions(dir / "ours", fs::perms(0640));
    // The option stands between the operands on purpose: BASE, OURS and THEIRS are counted without
    // it, wherever it appears.
    run = RunTool(dir.Path(), {"merge-file", "base", "ours", "-o", "ours", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / "ours"), merged);
    EXPECT_EQ(fs::status(dir / "ours").permissions(), fs::perms(0640));
    // No name with a tilde may remain, so writing over ours must clean up any such side file. The
    // whole path is searched, so the temporary folder's own name must be free of tildes too.
    for (const auto& item : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(item.path().string().find('~'), std::string::npos) << item.path();

    // A conflict: OURS kept, the conflict on stderr, exit 1.
    WriteBytes(dir / "theirs", LanguageFile({"B,35=b", "A,35=th\xE9ir\\nline"}));
    // --path only changes the name used in messages; no Game/French.ini exists here. The language
    // shown in brackets comes from that name as well, since the inputs are called base, ours and
    // theirs.
    run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs", "-o", "out.ini", "--path",
                               "Game/French.ini"});
    EXPECT_EQ(run.exit, 1);
    // The file holds the single byte E9, and the message shows the same letter as the UTF-8 pair
    // C3 A9. The "\n" in the text stays as typed, so that one conflict remains one line.
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{
                  "Game/French.ini (French) A: ours \"ours\" / theirs \"th\xC3\xA9ir\\nline\"; "
                  "ours kept",
                  "scrivane-cli: 1 conflict in Game/French.ini; each line says which side the "
                  "result keeps"}));
    // A conflict does not stop the output: the file is written with our text for A, and exit 1
    // tells the caller to look at it. C is still there because by now only ours has it.
    EXPECT_EQ(ReadBytes(dir / "out.ini"), LanguageFile({"C,35=c", "B,35=b", "A,35=ours"}));

    // A deletion against the change: the change is kept, and the line says
    // how to keep its text, which the other files may have lost.
    WriteBytes(dir / "theirs", LanguageFile({"B,35=b"}));
    run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs", "-o", "out.ini", "--path",
                               "Game/French.ini"});
    EXPECT_EQ(run.exit, 1);
    // Only the first line is compared; the closing count of conflicts comes after it. The Game.ini
    // in the advice follows from the folder in --path, not from a file on disk.
    EXPECT_EQ(Lines(run.err).front(),
              "Game/French.ini (French) A: ours \"ours\" / theirs deleted; ours kept; if "
              "Languages.ini no longer lists the text, restore it with \"scrivane-cli restore-kept "
              "Game.ini\" (or \"Restore as Texts\" when the editor opens the project) before a "
              "save removes the line");
    EXPECT_EQ(ReadBytes(dir / "out.ini"), LanguageFile({"C,35=c", "B,35=b", "A,35=ours"}));
}

// Covers three reasons to stop: a file that is missing, one of the wrong kind, and a wrong call.
// All give exit 2 and an empty stdout.
TEST_F(MergeCliTest, UnusableInputExitsWithTwoAndWritesNothing) {
    WriteBytes(dir / "project", CrLf({"[Languages]", "Num,13=1"}));
    // A valid Languages.ini as far as its kind goes. The refusal therefore comes from pairing it
    // with a language file, unlike "project", which is neither of the two.
    WriteBytes(dir / "languages", CrLf({"[Groups]", "Num,13=0"}) + kFileInfo);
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

// Damaged input is refused, never merged: exit 2 naming the file, and OURS,
// which a Git driver writes the result over, stays byte for byte.
TEST_F(MergeCliTest, DamagedInputExitsWithTwoAndLeavesOursAsItWas) {
    // Num comes after the entries it counts, so a file cut short loses the count first. [ID_List]
    // has 4 keys before it, two for each text, which is the number the message names.
    const std::string languages =
        CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "", "[ID_List]", "1GRP,13=0", "1,35=B",
              "0GRP,13=0", "0,35=A", "Num,13=2", ""}) +
        kFileInfo;
    const std::string french = LanguageFile({"B,35=b", "A,35=a"});
    struct Case {
        const char* name;
        // With theirs equal to base only ours has changes, so a plain three-way merge would take
        // ours without a conflict. Exit 2 can then come only from the check for damage.
        std::string base, ours;  // theirs is base
        const char* damaged;     // the file named
        const char* said;
    };
    // The search for "Num,13=2" skips the count of [Groups], which is 1, and cuts inside
    // [ID_List]. Taking off the last 3 bytes leaves the [FILE_INFO] header in place but its last
    // line incomplete, and that is refused as well. The length 8 is needed for the zero byte:
    // without it the string would end after "B,35=b". In the last case theirs has the same
    // markers, yet the message must name base.
    const Case cases[] = {
        {"a count of 2,000,000 in 8 lines", languages,
         CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "[ID_List]", "0GRP,13=0", "0,35=A",
               "Num,13=2000000"}) +
             kFileInfo,
         "ours", "[ID_List] Num is 2000000, out of range"},
        {"Languages.ini cut short", languages, languages.substr(0, languages.find("Num,13=2")),
         "ours", "[ID_List] holds 4 keys but no Num"},
        {"a language file cut short", french, french.substr(0, french.find("A,35")), "ours",
         "ends before the [FILE_INFO] section"},
        {"a language file cut in a line", french, french.substr(0, french.size() - 3), "ours",
         "ends before the [FILE_INFO] section"},
        {"lone carriage returns", french,
         "[Texts]\rB,35=b\rA,35=ours\r\r" + std::string("[FILE_INFO]\r__rev,13=1\r"), "ours",
         "line 1 holds a section header and a key together"},
        {"a zero byte", french, LanguageFile({std::string("B,35=b\0x", 8), "A,35=ours"}), "ours",
         "line 2 holds a zero byte"},
        {"conflict markers", french,
         LanguageFile({"<<<<<<< HEAD", "B,35=b", "=======", "B,35=c", ">>>>>>> side", "A,35=a"}),
         "ours", "unresolved merge conflict at line 2; resolve it and open the project again"},
        {"conflict markers in base", LanguageFile({"B,35=b", "=======", "A,35=a"}), french, "base",
         "base: unresolved merge conflict at line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "base", c.base);
        WriteBytes(dir / "theirs", c.base);
        WriteBytes(dir / "ours", c.ours);
        ToolRun run = RunTool(dir.Path(), {"merge-file", "base", "ours", "theirs", "-o", "ours"});
        EXPECT_EQ(run.exit, 2) << run.err;
        // rfind with position 0 matches only at the very start, so the message has to open with
        // the tool's name and the damaged file.
        EXPECT_EQ(run.err.rfind(std::string("scrivane-cli: ") + c.damaged + ": ", 0), 0u)
            << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The output name is ours itself, so any write before the checks are done would show here.
        EXPECT_EQ(ReadBytes(dir / "ours"), c.ours);
    }
}

// The exit code follows the diff program: 0 for no difference, 1 for differences, 2 for trouble.
// The call in Git's form departs from this.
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
    // A group with a new name is reported as one added and one removed. The file gives no limits
    // for it, so both show as 0.
    WriteBytes(dir / "new/Languages.ini", CrLf({"[Groups]", "0,35=Main", "Num,13=1"}));
    run = RunTool(dir.Path(), {"diff", "old", "new"});
    EXPECT_EQ(run.exit, 1) << run.err;
    // French.ini exists only in the new folder, so all its texts count as added. Languages.ini
    // comes first although English.ini sorts before it.
    EXPECT_EQ(run.out,
              "Languages.ini\nadded group \"Main\" (min 0, max 0)\nremoved group \"Menu\"\n"
              "English.ini\nchanged A: \"a\" -> \"ours\"\nFrench.ini\nadded A: \"un\"\n");
    run = RunTool(dir.Path(), {"diff", "old", "base"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("both be files or both be text folders"), std::string::npos);

    // As Git's external diff, for a file the commit adds.
    run = RunTool(dir.Path(), {"diff", "Game/English.ini", "/dev/null", ".", ".", "theirs",
                               "0123abc", "100644"});
    // Git passes seven values: the path, then file, hash and mode of the old and of the new side,
    // with dots where a side does not exist. The exit code is 0 despite the changes, because Git
    // takes any other code from an external diff as a failure.
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "Game/English.ini\nadded C: \"c\"\nadded B: \"b\"\nadded A: \"a\"\n");
}

// Subversion calls its diff3 program as "-E -m -L MINE-LABEL -L OLDER-LABEL
// -L YOURS-LABEL MINE OLDER YOURS" and reads the merge from stdout.
TEST_F(MergeCliTest, Diff3CallMergesTextFolderFilesAndPassesOthersToDiff3) {
    // Only a language file named by the project file beside its folder is
    // merged by meaning; the same bytes elsewhere keep diff3's line merge.
    WriteBytes(dir / "Game.ini", CrLf({"[Languages]", "Num,13=1", "[Lang_0]", "File,35=French"}));
    fs::create_directory(dir / "Game");
    fs::create_directory(dir / "Notes");
    WriteBytes(dir / "Game/French.ini", ReadBytes(dir / "ours"));
    WriteBytes(dir / "Notes/French.ini", ReadBytes(dir / "ours"));
    // The common ancestor stands in the middle here, while merge-file takes it first. Swapping the
    // two would turn our change into the old state.
    ToolRun run = RunTool(dir.Path(), {"-E", "-m", "-L", ".mine", "-L", ".r1", "-L", ".r2",
                                       "Game/French.ini", "base", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, LanguageFile({"C,35=c", "B,35=b", "A,35=ours"}));
    run = RunTool(dir.Path(), {"-E", "-m", "-L", ".mine", "-L", ".r1", "-L", ".r2",
                               "Notes/French.ini", "base", "theirs"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // The same bytes as from the merge by meaning: the unchanged line B lies between the two
    // changes, so a line merge can take both.
    EXPECT_EQ(run.out, "[Texts]\r\nC,35=c\r\nB,35=b\r\nA,35=ours\r\n\r\n" + kFileInfo);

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
    // Shell text put in front of the command. The semicolon ends the statement, so it sets up the
    // shell as a user would have it before the tool starts.
    for (const char* user :
         {"unset GLIBC_TUNABLES;", "export GLIBC_TUNABLES=glibc.malloc.check=0;"}) {
        SCOPED_TRACE(user);
        // The folder with the script goes first in PATH so that it is found before the real diff3.
        // $PATH stays outside the quotes for the shell to expand, since the script still needs
        // env, grep and sort.
        std::string prefix = std::string(user) + " PATH=" + Quoted(dir / "bin") + ":$PATH";
        ToolRun run = RunTool(
            dir.Path(), {"-E", "-m", "-L", "a", "-L", "b", "-L", "c", "x.txt", "y.txt", "z.txt"},
            prefix);
        EXPECT_EQ(run.exit, 0) << run.err;
        bool unset = std::string(user).rfind("unset", 0) == 0;
        // An unset variable must stay unset and a set one must keep its exact value. The pattern
        // also matches names that begin with SCRIVANE, so a variable of the tool's own that was
        // passed on would show up as an extra line.
        EXPECT_EQ(run.out, unset ? "" : "GLIBC_TUNABLES=glibc.malloc.check=0\n");
    }
}

}  // namespace
