// What the readers of a project's files do with content they cannot keep:
// every command refuses a file it would read only in part (exit 2, one line
// naming the file, nothing written), and check lists, line by line, what the
// next save would remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/cli/ToolRun.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

std::string ProjectFile(const std::string& english = "English",
                        const std::string& french = "French") {
    return CrLf({"[Languages]", "Num,13=2", "[Lang_0]", "Name,35=English", "File,35=" + english,
                 "[Lang_1]", "Name,35=Francais", "File,35=" + french});
}

const std::string kLanguages =
    CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "", "[ID_List]", "1GRP,13=0", "1,35=TXT_QUIT",
          "0GRP,13=0", "0,35=TXT_START", "Num,13=2"}) +
    kFileInfo;

std::string FrenchFile(std::initializer_list<std::string> extra = {}) {
    std::string text = CrLf({"[Texts]", "TXT_QUIT,35=Quitter", "TXT_START,35=Demarrer"});
    for (const std::string& line : extra)
        text += line + "\r\n";
    return text + kFileInfo;
}

const std::string kEnglish =
    CrLf({"[Texts]", "TXT_QUIT,35=Quit", "TXT_START,35=Start"}) + kFileInfo;

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const TempDir&)> change;
    int exit;
    std::string said;  // a line of stdout (exit 1) or a part of stderr (exit 2)
};

class ReaderRefusalTest : public StoreTest {
protected:
    void WriteProject() {
        WriteBytes(dir / "Game.ini", ProjectFile());
        fs::create_directory(dir / "Game");
        WriteBytes(dir / "Game/Languages.ini", kLanguages);
        WriteBytes(dir / "Game/English.ini", kEnglish);
        WriteBytes(dir / "Game/French.ini", FrenchFile());
        WriteBytes(dir / "fr.po", "msgid \"\"\nmsgstr \"\"\n");
    }
};

TEST_F(ReaderRefusalTest, EveryReaderRefusesWhatItWouldDropAndCheckListsStrayLines) {
    const std::string marked =
        CrLf({"[Texts]", "<<<<<<< HEAD", "TXT_QUIT,35=Quitter", "=======", "TXT_QUIT,35=Sortir",
              ">>>>>>> theirs", "TXT_START,35=Demarrer"}) +
        kFileInfo;
    const std::string conflict =
        "Game/French.ini: unresolved merge conflict at line 2; resolve it and open the project "
        "again";
    auto markFrench = [marked](const TempDir& d) { WriteBytes(d / "Game/French.ini", marked); };
    const Case cases[] = {
        {"conflict markers, resave", {"resave", "Game.ini"}, markFrench, 2, conflict},
        {"conflict markers, check", {"check", "Game.ini"}, markFrench, 2, conflict},
        {"conflict markers, import",
         {"import", "Game.ini", "French", "fr.po"},
         markFrench,
         2,
         conflict},
        {"conflict markers, diff",
         {"diff", "Game/French.ini", "Game/English.ini"},
         markFrench,
         2,
         conflict},
        {"conflict markers in Languages.ini",
         {"check", "Game.ini"},
         [](const TempDir& d) {
             WriteBytes(d / "Game/Languages.ini", "<<<<<<< ours\r\n" + kLanguages);
         },
         2,
         "Game/Languages.ini: unresolved merge conflict at line 1"},
        {"conflict markers in the project file",
         {"check", "Game.ini"},
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile() + "=======\r\n"); },
         2,
         "Game.ini: unresolved merge conflict at line 9"},
        {"Languages.ini missing while French.ini holds translations",
         {"resave", "Game.ini"},
         [](const TempDir& d) { fs::remove(d / "Game/Languages.ini"); },
         2,
         "Game/Languages.ini: missing from the text folder"},
        {"File values equal without case",
         {"check", "Game.ini"},
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile("French", "french")); },
         2,
         "Game.ini: [Lang_0] File \"French\" and [Lang_1] File \"french\" name the same text "
         "file"},
        {"File values that write one header",
         {"check", "Game.ini"},
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile("Lang.en", "LANG.fr")); },
         2,
         "Game.ini: [Lang_0] File \"Lang.en\" and [Lang_1] File \"LANG.fr\" would both write "
         "the header \"Lang.h\""},
        {"a key of no text",
         {"check", "Game.ini"},
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini", FrenchFile({"TXT_GONE,35=Parti"}));
         },
         1,
         "Game/French.ini:4: \"TXT_GONE\" is the identifier of no text; the next save removes "
         "this line"},
        {"a repeated key",
         {"check", "Game.ini"},
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini", FrenchFile({"TXT_QUIT,35=Sortir"}));
         },
         1,
         "Game/French.ini:4: \"TXT_QUIT\" repeats the key of line 2; the next save removes this "
         "line"},
        {"a second [Texts]",
         {"check", "Game.ini"},
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini", FrenchFile({"[Texts]", "TXT_QUIT,35=Sortir"}));
         },
         1,
         "Game/French.ini:5: \"TXT_QUIT\" in a second [Texts]; the next save removes this line"},
        {"a translation broken over two lines",
         {"check", "Game.ini"},
         [](const TempDir& d) {
             WriteBytes(
                 d / "Game/French.ini",
                 CrLf({"[Texts]", "TXT_QUIT,35=Quit", "ter", "TXT_START,35=Demarrer"}) + kFileInfo);
         },
         1,
         "Game/French.ini:3: a line without '=' (a translation broken over two lines?); the "
         "next save removes this line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProject();
        c.change(dir);
        auto before = Snapshot(dir.Path());
        ToolRun run = RunTool(dir.Path(), c.args);
        EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
        if (c.exit == 2) {
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        } else {
            std::vector<std::string> lines = Lines(run.out);
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.said), lines.end()) << run.out;
        }
        EXPECT_EQ(Snapshot(dir.Path()), before);
        for (const auto& item : fs::directory_iterator(dir.Path()))
            fs::remove_all(item.path());
    }
}

// A second [Texts] is listed with its header; the file's translations are
// still read as before, and the project loads. A key of no text is named
// for restore-kept, which makes it a text again.
TEST_F(ReaderRefusalTest, CheckListsEveryStrayLineAndCountsThem) {
    WriteProject();
    WriteBytes(dir / "Game/French.ini", FrenchFile({"TXT_GONE,35=x", "[Texts]", "TXT_START,35=y"}));
    ToolRun run = RunTool(dir.Path(), {"check", "Game.ini"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out,
              "Game/French.ini:4: \"TXT_GONE\" is the identifier of no text; the next save "
              "removes this line\n"
              "Game/French.ini:5: a second [Texts], which is not read (1 key); the next save "
              "removes this line\n"
              "Game/French.ini:6: \"TXT_START\" in a second [Texts]; the next save removes this "
              "line\n"
              "1 line names a text that Languages.ini lacks (a text deleted on one side of a "
              "merge and edited on the other?): \"scrivane-cli restore-kept Game.ini\" restores "
              "it as a text\n"
              "3 problems found in Game.ini (2 texts, 2 languages)\n");

    // The command check names: a dry run writes nothing; the run restores
    // the key as a text of Menu, and the save drops the second [Texts].
    std::string french = ReadBytes(dir / "Game/French.ini");
    run = RunTool(dir.Path(), {"restore-kept", "Game.ini", "--dry-run"});
    EXPECT_EQ(run.exit, 0) << run.err;
    const std::string said =
        "TXT_GONE: restored in group \"Menu\" (translated in French)\n"
        "Game/French.ini:5: a second [Texts], which is not read (1 key); the next save removes "
        "this line\n"
        "Game/French.ini:6: \"TXT_START\" in a second [Texts]; the next save removes this line\n";
    EXPECT_EQ(run.out, said + "dry run: nothing written\n");
    EXPECT_EQ(ReadBytes(dir / "Game/French.ini"), french);
    // Until then, the commands that save refuse: their save would drop it.
    const std::vector<std::vector<std::string>> saving = {
        {"resave", "Game.ini"},
        {"pseudo", "Game.ini", "French"},
        {"replace", "Game.ini", "French", "Quitter", "Sortir"}};
    for (const std::vector<std::string>& command : saving) {
        run = RunTool(dir.Path(), command);
        EXPECT_EQ(run.exit, 2) << command[0];
        EXPECT_NE(run.err.find("restore-kept Game.ini"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(dir / "Game/French.ini"), french) << command[0];
    }
    run = RunTool(dir.Path(), {"restore-kept", "Game.ini"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, said + "restored 1 text and saved Game.ini\n");
    EXPECT_EQ(ReadBytes(dir / "Game/French.ini"), FrenchFile({"TXT_GONE,35=x"}));
    run = RunTool(dir.Path(), {"restore-kept", "Game.ini"});
    EXPECT_EQ(run.out, "nothing to restore: every translation in Game.ini belongs to a text\n");

    // No text beside it and no group to take it: said once, nothing written.
    WriteBytes(dir / "Game/Languages.ini",
               CrLf({"[Groups]", "Num,13=0", "", "[ID_List]", "Num,13=0"}) + kFileInfo);
    WriteBytes(dir / "Game/English.ini", CrLf({"[Texts]"}) + kFileInfo);
    WriteBytes(dir / "Game/French.ini", CrLf({"[Texts]", "TXT_NEW,35=Nouveau"}) + kFileInfo);
    run = RunTool(dir.Path(), {"restore-kept", "Game.ini"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out,
              "Game/French.ini:2: \"TXT_NEW\" not restored: no text stands beside it and the "
              "project has no group; the next save removes this line\n");
    EXPECT_EQ(ReadBytes(dir / "Game/French.ini"),
              CrLf({"[Texts]", "TXT_NEW,35=Nouveau"}) + kFileInfo);
}

}  // namespace
