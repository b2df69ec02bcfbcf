// The command-line tool, run as a program on fixture projects.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "src/MainWindow/ExportHeaders.h"
#include "src/XTexts/ProjectFiles.h"
#include "tests/cli/ToolRun.h"

namespace {

// The expected Languages.ini and language files below all end with this section, so it is appended
// after the lines each test spells out.
const std::string kFileInfo = CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// Two languages, two groups, six texts with one problem of every kind.
void WriteFixture(const std::string& folder, const std::string& secondFile = "French") {
    // The literal breaks off after \xE7 because a hex escape swallows every hex digit that
    // follows, and the "a" of "ais" is one. The byte itself is Windows-1252.
    WriteBytes(folder + "/Game.ini", CrLf({"[Languages]", "Num,13=2", "[Lang_0]", "Name,35=English",
                                           "File,35=English", "[Lang_1]",
                                           "Name,35=Fran\xE7"
                                           "ais",
                                           "File,35=" + secondFile}));
    // An existing folder is no error here, so the fixture can be written again over a damaged copy
    // of itself.
    fs::create_directory(folder + "/Game");
    // The index plants its own problems: text 3 repeats the identifier of text 0, text 4 points at
    // group 9 where only 0 and 1 exist, and text 5 has an equals sign in its identifier. Menu has
    // only a maximum and Hud only a minimum.
    WriteBytes(folder + "/Game/Languages.ini",
               "[Groups]\n0=Menu\nMax_0=10\n1=Hud\nMin_1=2\nNum=2\n"
               "[ID_List]\nNum=6\n0=TXT_START\n0GRP=0\n1=TXT_QUIT\n1GRP=0\n2=HUD_SCORE\n2GRP=1\n"
               "3=TXT_START\n3GRP=1\n4=LOST\n4GRP=9\n5,35=A=B\n5GRP=0\n");
    // "\\n" puts a backslash and an n into the file, which the store reads as one line break. LOST
    // holds quotes and ends in a backslash, and the text "A=B" has no line at all.
    WriteBytes(folder + "/Game/English.ini",
               CrLf({"[Texts]", "TXT_START,35=Start\\nGame", "TXT_QUIT,35=Quit the game now",
                     "HUD_SCORE,35=S", "LOST,35=lost \"x\"\\"}));
    // French lacks the line break of TXT_START and has no line for LOST or "A=B". Byte 0x85 is the
    // Windows-1252 ellipsis.
    WriteBytes(folder + "/Game/French.ini",
               CrLf({"[Texts]", "TXT_START,35=D\xE9marrer", "TXT_QUIT,35=Quitter",
                     "HUD_SCORE,35=Points\x85"}));
}

// SetUp writes the fixture anew for each test, so a test may damage or resave the project without
// changing what the next one reads.
class CliTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        WriteFixture(dir.Path());
    }
};

TEST_F(CliTest, UsageAndArgumentErrors) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* err;  // a part of stderr
    };
    const Case cases[] = {
        {{}, 2, "usage: scrivane-cli COMMAND"},
        {{"--help"}, 0, "scrivane-cli export PROJECT.ini DIR"},
        {{"check", "--help"}, 0, "usage: scrivane-cli check PROJECT.ini"},
        {{"frobnicate", "Game.ini"}, 2, "unknown command 'frobnicate'"},
        {{"check"}, 2, "check: expects PROJECT.ini"},
        {{"export", "Game.ini"}, 2, "usage: scrivane-cli export PROJECT.ini DIR"},
        {{"stats", "Game.ini", "more"}, 2, "stats: expects PROJECT.ini"},
        {{"stats", "--verbose", "Game.ini"}, 2, "unknown option '--verbose'"},
        {{"new", "Game.txt"}, 2, "Game.txt: a project file name must end in .ini"},
        {{"export", "Game.ini", ""}, 2, "export folder must not be empty"},
    };
    auto before = Snapshot(dir.Path());
    for (const Case& c : cases) {
        ToolRun run = RunTool(dir.Path(), c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.exit, c.exit) << shown;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << ": " << run.err;
        // Help goes to stderr too, so stdout stays empty even in the cases that exit with 0.
        EXPECT_EQ(run.out, "") << shown;
    }
    // The refused commands include new and export, which would otherwise leave files or folders
    // behind.
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(CliTest, NewCreatesWhatTheEditorsNewProjectCreates) {
    TempDir other;
    ToolRun run = RunTool(other.Path(), {"new", "Demo.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(ReadBytes(other / "Demo.ini"), PresetProject());
    EXPECT_EQ(ReadBytes(other / "Demo/Languages.ini"),
              CrLf({"[Groups]", "Num,13=0", "", "[ID_List]", "Num,13=0", ""}) + kFileInfo);
    std::map<std::string, std::string> created = Snapshot(other.Path());
    EXPECT_EQ(created.size(), 3u);

    // The editor's steps on a second folder give the same bytes.
    TempDir editor;
    std::string textFolder;
    RString problem;
    // The call returns 1 on success and hands back in textFolder the folder that the store below
    // is opened on.
    ASSERT_EQ(StartNewProject((editor / "Demo.ini").c_str(), textFolder, &problem), 1);
    {
        // Opening writes nothing; New Project's first save writes Languages.ini.
        XTexts store(textFolder.c_str(), 0);
        EXPECT_FALSE(Exists(editor / "Demo/Languages.ini"));
        EXPECT_EQ(store.Save(), 1);
    }
    EXPECT_EQ(ReadBytes(editor / "Demo.ini"), ReadBytes(other / "Demo.ini"));
    EXPECT_EQ(ReadBytes(editor / "Demo/Languages.ini"), ReadBytes(other / "Demo/Languages.ini"));

    // Over an existing project: refused, nothing touched (the tool asks no
    // overwrite question).
    auto before = Snapshot(dir.Path());
    run = RunTool(dir.Path(), {"new", dir / "Game.ini"});
    EXPECT_EQ(run.exit, 2);
    // The message repeats the path as it was typed: absolute here, relative in the case of the
    // missing folder below.
    EXPECT_EQ(run.err, "scrivane-cli: " + (dir / "Game.ini") +
                           ": a project file of that name already exists; choose another name "
                           "or remove the file first\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);

    // The parent folder "missing" does not exist and is not created for the user, so writing the
    // project file fails.
    run = RunTool(dir.Path(), {"new", "missing/Demo.ini"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("missing/Demo.ini: the project file could not be written"),
              std::string::npos)
        << run.err;
}

TEST_F(CliTest, CheckListsEveryProblemKindAndExitsWithOne) {
    auto before = Snapshot(dir.Path());
    ToolRun run = RunTool(dir.Path(), {"check", "Game.ini"});
    EXPECT_EQ(run.exit, 1) << run.err;
    // Problems come text by text in index order, those of the identifier or group first, marked
    // with a star, then English before French. Text 3 shares its identifier with text 0 and so
    // repeats its placeholder problem. The line break counts as one character: "Start", break and
    // "Game" make 10, which just fits Menu's maximum. A maximum of 0 sets no upper limit, or the
    // French HUD_SCORE would be reported for its length as well.
    EXPECT_EQ(
        Lines(run.out),
        (std::vector<std::string>{
            "French TXT_START: placeholders differ from English: 0 line breaks instead of 1",
            "English TXT_QUIT: 17 characters, outside the limits (min 0, max 10 of group "
            "'Menu')",
            "English HUD_SCORE: 1 character, outside the limits (min 2, max 0 of group 'Hud')",
            "French HUD_SCORE: ellipsis character in the file: read as three full stops",
            "* TXT_START: duplicate identifier (text 3 repeats text 0)",
            "French TXT_START: placeholders differ from English: 0 line breaks instead of 1",
            "* LOST: group index 9 names no group",
            "English LOST: double quote: the header line is not a valid C string",
            "English LOST: trailing backslash: the header line is not a valid C string",
            "French LOST: missing translation",
            "* A=B: identifier holds '=': its translations are lost at the next reload",
            "* A=B: identifier holds '=': the header's macro name will not compile",
            "English A=B: missing translation",
            "French A=B: missing translation",
            "14 problems found in Game.ini (6 texts, 2 languages)",
        }));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Exit code 0 means no problems, 1 means problems were found, and 2 is kept for commands that
// could not be carried out. A new project has five languages but no texts, so nothing can be
// missing yet.
TEST_F(CliTest, CheckOfASoundProjectExitsWithZero) {
    TempDir other;
    ASSERT_EQ(RunTool(other.Path(), {"new", "Demo.ini"}).exit, 0);
    ToolRun run = RunTool(other.Path(), {"check", "Demo.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "no problems found in Demo.ini (0 texts, 5 languages)\n");
}

TEST_F(CliTest, StatsPrintsAnAlignedTable) {
    auto before = Snapshot(dir.Path());
    ToolRun run = RunTool(dir.Path(), {"stats", dir / "Game.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // English lacks only "A=B", so 5 of 6 is 83.3%. French lacks LOST as well, so 4 of 6 is 66.7%.
    // The repeated TXT_START counts both times. The language name is printed as UTF-8 and padded
    // by characters, not bytes: its 8 characters take 9 bytes, yet the columns still line up.
    EXPECT_EQ(run.out,
              "Language  File     Translated  Total  Percent\n"
              "English   English           5      6    83.3%\n"
              "Fran\xC3\xA7"
              "ais  French            4      6    66.7%\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(CliTest, ResaveWritesWhatTheEditorsSaveWrites) {
    // The identifier "A=B" could not be read back: the save is refused first.
    auto before = Snapshot(dir.Path());
    ToolRun run = RunTool(dir.Path(), {"resave", "Game.ini"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.err,
              "scrivane-cli: The identifier \"A=B\" holds '=', which the language files cannot "
              "hold as typed; rename the text and save again\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);

    std::string index = ReadBytes(dir / "Game/Languages.ini");
    // Only the index needs the new name, because neither language file has a line for this text.
    // Both names are three characters long.
    WriteBytes(dir / "Game/Languages.ini", index.replace(index.find("A=B"), 3, "A_B"));
    run = RunTool(dir.Path(), {"resave", "Game.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // Groups and texts are written from the highest index down to 0, with Num after them. Limits
    // of 0 are left out: Min_1 and Max_0 appear, Min_0 and Max_1 do not. The group index 9 of LOST
    // is kept although it names no group.
    EXPECT_EQ(
        ReadBytes(dir / "Game/Languages.ini"),
        CrLf({"[Groups]",       "Min_1,9=2", "1,35=Hud",      "Max_0,9=10",     "0,35=Menu",
              "Num,13=2",       "",          "[ID_List]",     "5GRP,13=0",      "5,35=A_B",
              "4GRP,13=9",      "4,35=LOST", "3GRP,13=1",     "3,35=TXT_START", "2GRP,13=1",
              "2,35=HUD_SCORE", "1GRP,13=0", "1,35=TXT_QUIT", "0GRP,13=0",      "0,35=TXT_START",
              "Num,13=6",       ""}) +
            kFileInfo);
    // Texts 0 and 3 share one identifier and therefore one line, so six texts give five lines. A_B
    // had no line before and gains an empty one.
    EXPECT_EQ(ReadBytes(dir / "Game/English.ini"),
              CrLf({"[Texts]", "LOST,35=lost \"x\"\\", "TXT_START,35=Start\\nGame",
                    "HUD_SCORE,35=S", "A_B,35=", "TXT_QUIT,35=Quit the game now", ""}) +
                  kFileInfo);
    // The ellipsis byte was read as three full stops and is saved that way, so a resave removes
    // the problem check reports for it.
    EXPECT_EQ(ReadBytes(dir / "Game/French.ini"),
              CrLf({"[Texts]", "LOST,35=", "TXT_START,35=D\xE9marrer", "HUD_SCORE,35=Points...",
                    "A_B,35=", "TXT_QUIT,35=Quitter", ""}) +
                  kFileInfo);
    EXPECT_EQ(ReadBytes(dir / "Game.ini").substr(0, 12), "[Languages]\r");  // untouched
    EXPECT_EQ(ReadBytes(dir / "Game.ini").find("ASRLang"), std::string::npos);

    // Saving what was just saved must give the same bytes again, or every resave would show up as
    // a change in the user's files.
    auto saved = Snapshot(dir / "Game");
    run = RunTool(dir.Path(), {"resave", "Game.ini"});
    EXPECT_EQ(run.exit, 0);
    auto again = Snapshot(dir / "Game");
    // The loop below visits only the paths of the first snapshot, so a file added by the second
    // save would show up here alone.
    ASSERT_EQ(again.size(), saved.size());
    for (const auto& [path, content] : saved)
        EXPECT_EQ(ReadBytes(path), SnapshotBytes(content)) << path;
}

TEST_F(CliTest, ExportWritesTheAfterSaveHeadersIntoAFolderItCreates) {
    // Only the text folder and the project file are compared, since the export adds its output
    // folder beside them.
    auto before = Snapshot(dir / "Game");
    std::string projectBefore = ReadBytes(dir / "Game.ini");
    // Neither "out" nor "headers" exists yet, so both levels have to be created.
    ToolRun run = RunTool(dir.Path(), {"export", "Game.ini", "out/headers"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Snapshot(dir / "Game"), before);
    EXPECT_EQ(ReadBytes(dir / "Game.ini"), projectBefore);
    std::string english = ReadBytes(dir / "out/headers/English.h");
    // The text goes into the macro as it stands, quotes and trailing backslash included. That is
    // why check reports LOST as no valid C string, while export still writes it.
    EXPECT_NE(
        english.find("\r\n#define LOST\t\t\t\t\"lost \"x\"\\\"\r\n\r\n// Number of Texts: 6\r\n"),
        std::string::npos)
        << english;

    // The same headers as the editor's export of the same project.
    RString problem;
    std::string textFolder;
    ASSERT_EQ(StartLoadProject((dir / "Game.ini").c_str(), textFolder, &problem), 1);
    XTexts store(textFolder.c_str(), 1);
    fs::create_directory(dir / "editor");
    ASSERT_EQ(ExportHeaders(&store, (dir / "editor").c_str()), 1);
    EXPECT_EQ(english, ReadBytes(dir / "editor/English.h"));
    EXPECT_EQ(ReadBytes(dir / "out/headers/French.h"), ReadBytes(dir / "editor/French.h"));

    // Into an existing folder, by absolute path.
    run = RunTool("/", {"export", dir / "Game.ini", dir / "editor"});
    EXPECT_EQ(run.exit, 0) << run.err;
}

TEST_F(CliTest, MissingOrUnsafeProjectsAreRefusedWithoutWritingAnything) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* reason;  // the one line on stderr, after "scrivane-cli: "
    };
    // The lambdas below hold this string by reference, so it must outlive the cases.
    std::string base = dir.Path();
    const Case cases[] = {
        {"no project file", [&] { fs::remove(base + "/Game.ini"); },
         "Game.ini: no such project file"},
        {"no Languages.ini", [&] { fs::remove(base + "/Game/Languages.ini"); },
         "Game/Languages.ini: missing from the text folder"},
        {"no text folder", [&] { fs::remove_all(base + "/Game"); },
         "Game/: the project's text folder is missing"},
        {"File value outside the folder", [&] { WriteFixture(base, "../evil"); },
         "[Lang_1] File \"../evil\" is not a plain file name"},
        {"Name too long",
         [&] {
             WriteBytes(base + "/Game.ini", CrLf({"[Languages]", "Num,13=1", "[Lang_0]",
                                                  "Name,35=" + std::string(40, 'N')}));
         },
         "[Lang_0] Name is 40 characters long; at most 15 fit"},
        {"too many languages",
         [&] {
             WriteBytes(base + "/Game.ini", CrLf({"[Languages]", "Num,13=1000"}));
         },
         "[Languages] Num is 1000; at most 128 languages are supported"},
        {"damaged count",
         [&] {
             WriteBytes(base + "/Game/Languages.ini", CrLf({"[Groups]", "Num,13=99999999"}));
         },
         "out of range"},
    };
    for (const Case& c : cases) {
        // Writing the fixture again restores whatever the previous case removed or overwrote, so
        // each case has a single kind of damage.
        WriteFixture(base);
        c.damage();
        // Taken after the damage, so any difference later comes from the tool. For export that
        // includes the folder "out", which must not appear.
        auto before = Snapshot(base);
        // Commands that only read must refuse the damaged project as well, with exit code 2 rather
        // than the 1 that check uses for problems in the texts.
        for (const char* command : {"resave", "export", "check", "stats"}) {
            std::vector<std::string> args = {command, "Game.ini"};
            if (std::string(command) == "export")
                args.push_back("out");
            ToolRun run = RunTool(base, args);
            EXPECT_EQ(run.exit, 2) << c.what << ", " << command;
            EXPECT_EQ(Lines(run.err).size(), 1u) << c.what << ", " << command << ": " << run.err;
            // A search from the right limited to position 0 can match only at the start, so this
            // tests for a prefix.
            EXPECT_EQ(run.err.rfind("scrivane-cli: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
            EXPECT_EQ(Snapshot(base), before) << c.what << ", " << command;
        }
    }
}

TEST_F(CliTest, TooLongPathsAreRefused) {
    // The project file's path fits, its language file's path does not.
    std::string deep = dir / std::string(220, 'd');
    fs::create_directory(deep);
    WriteFixture(deep, std::string(15, 'F'));
    auto before = Snapshot(dir.Path());
    ToolRun run = RunTool(deep, {"check", deep + "/Game.ini"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("at most 259 are supported"), std::string::npos) << run.err;
    // Here the export folder's name alone is over the limit, and it must be refused before any
    // folder is made.
    run = RunTool(dir.Path(), {"export", "Game.ini", std::string(300, 'o')});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("at most 259 are supported"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

}  // namespace

namespace {

TEST(CliExample, BundledExampleProjectIsSound) {
    std::string examples = std::string(SCRIVANE_SOURCE_DIR) + "/examples";
    // This runs on the source tree itself, not on a copy, so only commands that write nothing
    // belong in this test.
    ToolRun run = RunTool(examples, {"check", "Demo.ini"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "no problems found in Demo.ini (36 texts, 5 languages)\n");
    // Spelled right where a dictionary is installed: the studio's name is
    // in the example's word list.
    run = RunTool(examples, {"check", "Demo.ini", "--spelling"});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no misspellings found in Demo.ini"), std::string::npos) << run.out;
}

}  // namespace
