// The merge tool as the real version-control clients run it: two working
// copies of one project each add texts and change translations; the second
// one's merge runs the tool, and the result holds both sides' work.
#include <gtest/gtest.h>

#include <functional>

#include "src/XTexts/ProjectFiles.h"
#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

TextEntry* FindText(XTexts& store, const char* id) {
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        if (std::string(node->data.id.c_str()) == id)
            return &node->data;
    }
    return nullptr;
}

int GroupIndex(XTexts& store, const char* name) {
    int index = 0;
    for (auto* node = store.m_groups.Head(); node; node = node->next, index++) {
        if (std::string(node->data.name.c_str()) == name)
            return index;
    }
    return -1;
}

// Loads the project the way the editor does, edits the store and saves it.
void EditProject(const std::string& project, const std::function<void(XTexts&)>& edit) {
    std::string textFolder;
    RString problem;
    ASSERT_EQ(StartLoadProject(project.c_str(), textFolder, &problem), 1) << problem.c_str();
    XTexts store(textFolder.c_str(), 1);
    edit(store);
    ASSERT_EQ(store.Save(), 1);
}

class VcsMergeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        fs::create_directory(dir / "home");
        // The clients read no configuration of the machine or the user.
        std::string cliFolder = fs::path(SCRIVANE_CLI_PATH).parent_path().string();
        environment = "HOME=" + Quoted(dir / "home") +
                      " GIT_CONFIG_NOSYSTEM=1 PATH=" + Quoted(cliFolder) + ":\"$PATH\" ";
    }

    // Runs the command line in folder with the test's environment; it must
    // succeed.
    std::string Run(const std::string& folder, const std::string& commandLine) {
        ToolRun run = RunShell(folder, environment + commandLine);
        EXPECT_EQ(run.exit, 0) << commandLine << "\n" << run.out << run.err;
        return run.out + run.err;
    }

    // Two languages, two groups, three texts, saved by the store.
    void WriteProject(const std::string& folder) {
        WriteBytes(folder + "/Game.ini", CrLf({"[Languages]", "Num,13=2", "[Lang_0]",
                                               "Name,35=English", "File,35=English", "[Lang_1]",
                                               "Name,35=Fran\xE7"
                                               "ais",
                                               "File,35=French"}));
        fs::create_directory(folder + "/Game");
        UseLanguages({"English", "French"});
        XTexts store((folder + "/Game").c_str(), 0);
        AddGroup(store, "Menu", 0, 20);
        AddGroup(store, "Hud", 2, 0);
        AddEntry(store, "TXT_START", 0, {"Start", "D\xE9marrer"});
        AddEntry(store, "TXT_QUIT", 0, {"Quit", "Quitter"});
        AddEntry(store, "HUD_SCORE", 1, {"Score", "Points"});
        ASSERT_EQ(store.Save(), 1);
    }

    // The first working copy: a text in Menu, a changed English text.
    void EditFirst(const std::string& folder) {
        EditProject(folder + "/Game.ini", [](XTexts& store) {
            AddEntry(store, "TXT_OPTIONS", 0, {"Options", "Options"});
            FindText(store, "TXT_START")->texts[0] = "Begin";
        });
    }

    // The second: a text in Hud, a new group with a text, a changed French
    // text.
    void EditSecond(const std::string& folder) {
        EditProject(folder + "/Game.ini", [](XTexts& store) {
            AddEntry(store, "HUD_LIVES", 1, {"Lives", "Vies"});
            AddGroup(store, "Multiplayer");
            AddEntry(store, "MP_JOIN", 2, {"Join", "Rejoindre"});
            FindText(store, "TXT_QUIT")->texts[1] = "Sortir";
        });
    }

    // Both sides' work is there, the project checks clean, and saving it
    // again changes no byte.
    void ExpectBothSides(const std::string& folder) {
        std::string project = folder + "/Game.ini";
        ToolRun run = RunTool(folder, {"check", "Game.ini"});
        EXPECT_EQ(run.exit, 0) << run.out << run.err;
        std::string languages = ReadBytes(folder + "/Game/Languages.ini");
        std::string english = ReadBytes(folder + "/Game/English.ini");
        std::string french = ReadBytes(folder + "/Game/French.ini");
        EXPECT_EQ(languages.find("<<<<"), std::string::npos) << languages;
        {
            std::string textFolder;
            RString problem;
            ASSERT_EQ(StartLoadProject(project.c_str(), textFolder, &problem), 1);
            XTexts store(textFolder.c_str(), 1);
            ASSERT_EQ(*store.LoadProblem(), 0);
            EXPECT_EQ(store.m_entries.Count(), 6);
            struct Expected {
                const char *id, *group, *english, *french;
            };
            const Expected texts[] = {
                {"TXT_START", "Menu", "Begin", "D\xE9marrer"},
                {"TXT_QUIT", "Menu", "Quit", "Sortir"},
                {"HUD_SCORE", "Hud", "Score", "Points"},
                {"TXT_OPTIONS", "Menu", "Options", "Options"},
                {"HUD_LIVES", "Hud", "Lives", "Vies"},
                {"MP_JOIN", "Multiplayer", "Join", "Rejoindre"},
            };
            for (const Expected& text : texts) {
                TextEntry* entry = FindText(store, text.id);
                ASSERT_NE(entry, nullptr) << text.id;
                EXPECT_EQ(entry->groupID, GroupIndex(store, text.group)) << text.id;
                EXPECT_STREQ(entry->Text(0), text.english) << text.id;
                EXPECT_STREQ(entry->Text(1), text.french) << text.id;
            }
        }
        run = RunTool(folder, {"resave", "Game.ini"});
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(ReadBytes(folder + "/Game/Languages.ini"), languages);
        EXPECT_EQ(ReadBytes(folder + "/Game/English.ini"), english);
        EXPECT_EQ(ReadBytes(folder + "/Game/French.ini"), french);
    }

    // After a merge of Menu renamed to Main against TXT_NEW added to Menu:
    // the project loads whole, with two groups and every Menu text in Main.
    void ExpectMainHoldsTheMenuTextsAndTheNewOne(const std::string& folder) {
        std::string textFolder;
        RString problem;
        ASSERT_EQ(StartLoadProject((folder + "/Game.ini").c_str(), textFolder, &problem), 1);
        XTexts store(textFolder.c_str(), 1);
        ASSERT_STREQ(store.LoadProblem(), "");
        EXPECT_EQ(store.m_groups.Count(), 2);
        for (const char* id : {"TXT_START", "TXT_QUIT", "TXT_NEW"}) {
            ASSERT_NE(FindText(store, id), nullptr) << id;
            EXPECT_EQ(FindText(store, id)->groupID, GroupIndex(store, "Main")) << id;
        }
        EXPECT_STREQ(FindText(store, "TXT_NEW")->Text(1), "Nouveau");
        CloseProjectLanguages();
    }

    // A repository holding the project, checked out as one and two; returns
    // the svn command line with the test's own configuration.
    std::string SvnProject(const std::string& one, const std::string& two) {
        std::string svn = "svn --non-interactive --config-dir " + Quoted(dir / "svnconfig") + " ";
        std::string url = "file://" + dir / "repository";
        Run(dir.Path(), "svnadmin create repository");
        Run(dir.Path(), svn + "checkout -q " + Quoted(url) + " " + Quoted(one));
        WriteProject(one);
        Run(one, svn + "add -q Game.ini Game && " + svn + "commit -q -m start");
        Run(dir.Path(), svn + "checkout -q " + Quoted(url) + " " + Quoted(two));
        return svn;
    }

    void DeleteText(const std::string& folder, const char* id) {
        EditProject(folder + "/Game.ini", [id](XTexts& store) {
            for (auto* node = store.m_entries.Head(); node; node = node->next) {
                if (std::string(node->data.id.c_str()) == id) {
                    store.m_entries.Remove(node);
                    break;
                }
            }
        });
    }

    // After a merge of TXT_NEW deleted against its French translation
    // edited to "Nouveau!": restore-kept makes it a text again, in Main
    // between TXT_QUIT and HUD_SCORE's group, every file holds it, and
    // check finds no line of no text.
    void ExpectRestoreKeepsTheEdit(const std::string& folder) {
        ToolRun check = RunTool(folder, {"check", "Game.ini"});
        EXPECT_NE(check.out.find("\"scrivane-cli restore-kept Game.ini\" restores it"),
                  std::string::npos)
            << check.out;
        ToolRun restore = RunTool(folder, {"restore-kept", "Game.ini"});
        EXPECT_EQ(restore.exit, 0) << restore.err;
        EXPECT_EQ(restore.out,
                  "TXT_NEW: restored in group \"Main\" (translated in French)\n"
                  "restored 1 text and saved Game.ini\n");
        for (const char* file : {"English.ini", "French.ini"})
            EXPECT_NE(ReadBytes(folder + "/Game/" + file).find("\r\nTXT_NEW,35="),
                      std::string::npos)
                << file;
        check = RunTool(folder, {"check", "Game.ini"});
        EXPECT_EQ(check.out.find("removes this line"), std::string::npos) << check.out;
        std::string textFolder;
        RString problem;
        ASSERT_EQ(StartLoadProject((folder + "/Game.ini").c_str(), textFolder, &problem), 1);
        XTexts store(textFolder.c_str(), 1);
        ASSERT_STREQ(store.LoadProblem(), "");
        EXPECT_TRUE(store.StrayContent().empty());
        TextEntry* restored = FindText(store, "TXT_NEW");
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->groupID, GroupIndex(store, "Main"));
        EXPECT_STREQ(restored->Text(0), "");
        EXPECT_STREQ(restored->Text(1), "Nouveau!");
    }

    std::string environment;
};

TEST_F(VcsMergeTest, GitRunsTheMergeDriverFromItsAttributes) {
    std::string one = dir / "one", two = dir / "two";
    Run(dir.Path(), "git init -q --bare -b main origin.git");
    auto configure = [&](const std::string& clone) {
        Run(clone, "git config user.name Tester && git config user.email tester@example.com");
        Run(clone, "git config pull.rebase false");
        // The set-up the README gives.
        Run(clone, "git config merge.scrivane.driver \"scrivane-cli merge-file %O %A %B -o %A\"");
        Run(clone, "git config diff.scrivane.command \"scrivane-cli diff\"");
    };
    Run(dir.Path(), "git clone -q origin.git one");
    configure(one);
    WriteProject(one);
    WriteBytes(one + "/.gitattributes", "Game/*.ini merge=scrivane diff=scrivane\n");
    Run(one, "git add -A && git commit -q -m start && git push -q origin main");
    Run(dir.Path(), "git clone -q origin.git two");
    configure(two);

    EditFirst(one);
    EXPECT_EQ(Run(one, "git diff"),
              "Game/English.ini\nadded TXT_OPTIONS: \"Options\"\n"
              "changed TXT_START: \"Start\" -> \"Begin\"\n"
              "Game/French.ini\nadded TXT_OPTIONS: \"Options\"\n"
              "Game/Languages.ini\nadded TXT_OPTIONS in group \"Menu\"\n");
    Run(one, "git commit -q -a -m first && git push -q origin main");
    EditSecond(two);
    Run(two, "git commit -q -a -m second");
    std::string pulled = Run(two, "git pull -q origin main");
    EXPECT_EQ(pulled.find("CONFLICT"), std::string::npos) << pulled;
    EXPECT_EQ(Run(two, "git status --porcelain"), "");
    ExpectBothSides(two);

    // Both change one translation: Git reports the conflict the tool found,
    // and the file holds OURS without conflict markers.
    Run(two, "git commit -q -a -m resaved --allow-empty && git push -q origin main");
    Run(one, "git pull -q origin main");
    EditProject(one + "/Game.ini",
                [](XTexts& store) { FindText(store, "HUD_SCORE")->texts[0] = "Points"; });
    Run(one, "git commit -q -a -m points && git push -q origin main");
    EditProject(two + "/Game.ini",
                [](XTexts& store) { FindText(store, "HUD_SCORE")->texts[0] = "Total"; });
    Run(two, "git commit -q -a -m total");
    ToolRun pull = RunShell(two, environment + "git pull -q origin main");
    EXPECT_NE(pull.exit, 0);
    EXPECT_NE(pull.err.find("HUD_SCORE: ours \"Total\" / theirs \"Points\""), std::string::npos)
        << pull.err;
    EXPECT_EQ(Run(two, "git status --porcelain"), "UU Game/English.ini\n");
    std::string english = ReadBytes(two + "/Game/English.ini");
    EXPECT_NE(english.find("\r\nHUD_SCORE,35=Total\r\n"), std::string::npos) << english;
    EXPECT_EQ(english.find("<<<<"), std::string::npos) << english;
}

TEST_F(VcsMergeTest, SubversionRunsTheToolAsItsDiff3Program) {
    std::string one = dir / "one", two = dir / "two";
    std::string svn = SvnProject(one, two);

    EditFirst(one);
    Run(one, svn + "commit -q -m first");
    EditSecond(two);
    // The set-up the README gives.
    std::string updated = Run(two, svn + "update --diff3-cmd scrivane-cli");
    EXPECT_NE(updated.find("G    Game/Languages.ini"), std::string::npos) << updated;
    EXPECT_EQ(Run(two, svn + "status -q"),
              "M       Game/English.ini\nM       Game/French.ini\nM       Game/Languages.ini\n");
    ExpectBothSides(two);
    Run(two, svn + "commit -q -m second");
}

// The set-up command, then the cases a line merge or a per-file merge got
// wrong: a group renamed on one side while the other adds a text to it, a
// text deleted on one side while the other edits it (restored afterwards
// with the edit), and a clone without the driver, whose conflict markers
// check refuses.
TEST_F(VcsMergeTest, GitKeepsEditsAgainstDeletionsAndRenamedGroupsTakeAdditions) {
    std::string one = dir / "one", two = dir / "two", plain = dir / "plain";
    Run(dir.Path(), "git init -q --bare -b main origin.git");
    auto clone = [&](const std::string& name) {
        Run(dir.Path(), "git clone -q origin.git " + name);
        Run(dir / name, "git config user.name Tester && git config user.email t@example.com");
        Run(dir / name, "git config pull.rebase false");
    };
    clone("one");
    std::string setup = Run(one, "scrivane-cli setup-merge git");
    EXPECT_NE(setup.find("wrote git config merge.scrivane.driver \""), std::string::npos) << setup;
    EXPECT_NE(
        Run(one, "git config merge.scrivane.driver").find(" merge-file %O %A %B -o %A --path %P"),
        std::string::npos);
    EXPECT_NE(Run(one, "git config diff.scrivane.command").find(" diff"), std::string::npos);
    WriteProject(one);
    WriteBytes(one + "/.gitattributes", "Game/*.ini merge=scrivane diff=scrivane -text\n");
    Run(one, "git add -A && git commit -q -m start && git push -q origin main");
    clone("two");
    Run(two, "scrivane-cli setup-merge git");
    clone("plain");  // never set up: Git's line merge

    // One renames the group Menu; two adds a text to it.
    EditProject(one + "/Game.ini",
                [](XTexts& store) { store.GetGroup(GroupIndex(store, "Menu"))->name = "Main"; });
    Run(one, "git commit -q -a -m rename && git push -q origin main");
    EditProject(two + "/Game.ini", [](XTexts& store) {
        AddEntry(store, "TXT_NEW", 0, {"New", "Nouveau"});
    });
    Run(two, "git commit -q -a -m add");
    std::string pulled = Run(two, "git pull -q origin main");
    EXPECT_EQ(pulled.find("CONFLICT"), std::string::npos) << pulled;
    ExpectMainHoldsTheMenuTextsAndTheNewOne(two);
    Run(two, "git push -q origin main");

    // One deletes a text; two edits its French translation. The edit is
    // kept in French.ini and the conflict names file, language, identifier
    // and both values, and how to restore the text, which Languages.ini,
    // taken from one, lost.
    Run(one, "git pull -q origin main");
    DeleteText(one, "TXT_NEW");
    Run(one, "git commit -q -a -m delete && git push -q origin main");
    EditProject(two + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_NEW")->texts[1] = "Nouveau!"; });
    Run(two, "git commit -q -a -m edit");
    ToolRun pull = RunShell(two, environment + "git pull -q origin main");
    EXPECT_NE(pull.exit, 0);
    EXPECT_NE(pull.err.find("Game/French.ini (French) TXT_NEW: ours \"Nouveau!\" / theirs "
                            "deleted; ours kept; if Languages.ini no longer lists the text, "
                            "restore it with \"scrivane-cli restore-kept Game.ini\""),
              std::string::npos)
        << pull.err;
    ExpectRestoreKeepsTheEdit(two);

    // A clone without the driver: Git's line merge leaves its markers, and
    // every reader refuses the file at once.
    Run(plain, "git pull -q origin main");
    EditProject(plain + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_QUIT")->texts[1] = "Partir"; });
    Run(plain, "git commit -q -a -m partir");
    Run(one, "git pull -q origin main");
    EditProject(one + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_QUIT")->texts[1] = "Fermer"; });
    Run(one, "git commit -q -a -m fermer && git push -q origin main");
    RunShell(plain, environment + "git pull -q origin main");
    ToolRun check = RunTool(plain, {"check", "Game.ini"});
    EXPECT_EQ(check.exit, 2);
    EXPECT_NE(check.err.find("Game/French.ini: unresolved merge conflict at line"),
              std::string::npos)
        << check.err;
}

// A text renamed on one side while the other changes its translation: the
// change follows the text to its new identifier, in a project that loads
// whole (no translation left without its text), and the conflict is said.
TEST_F(VcsMergeTest, GitMovesAnEditToTheTextsNewIdentifier) {
    std::string one = dir / "one", two = dir / "two";
    Run(dir.Path(), "git init -q --bare -b main origin.git");
    auto clone = [&](const std::string& name) {
        Run(dir.Path(), "git clone -q origin.git " + name);
        Run(dir / name, "git config user.name Tester && git config user.email t@example.com");
        Run(dir / name, "git config pull.rebase false");
        Run(dir / name, "scrivane-cli setup-merge git");
    };
    clone("one");
    WriteProject(one);
    WriteBytes(one + "/.gitattributes", "Game/*.ini merge=scrivane diff=scrivane -text\n");
    Run(one, "git add -A && git commit -q -m start && git push -q origin main");
    clone("two");
    EditProject(one + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_START")->id = "TXT_BEGIN"; });
    Run(one, "git commit -q -a -m rename && git push -q origin main");
    EditProject(two + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_START")->texts[1] = "Commencer"; });
    Run(two, "git commit -q -a -m edit");
    ToolRun pull = RunShell(two, environment + "git pull -q origin main");
    EXPECT_NE(pull.err.find("Game/French.ini (French) TXT_START: ours \"Commencer\" / theirs "
                            "renamed to \"TXT_BEGIN\"; ours kept under \"TXT_BEGIN\""),
              std::string::npos)
        << pull.err;
    std::string textFolder;
    RString problem;
    ASSERT_EQ(StartLoadProject((two + "/Game.ini").c_str(), textFolder, &problem), 1);
    XTexts store(textFolder.c_str(), 1);
    ASSERT_STREQ(store.LoadProblem(), "");
    EXPECT_EQ(FindText(store, "TXT_START"), nullptr);
    ASSERT_NE(FindText(store, "TXT_BEGIN"), nullptr);
    EXPECT_STREQ(FindText(store, "TXT_BEGIN")->Text(0), "Start");
    EXPECT_STREQ(FindText(store, "TXT_BEGIN")->Text(1), "Commencer");
    EXPECT_EQ(FindText(store, "TXT_BEGIN")->groupID, GroupIndex(store, "Menu"));
    EXPECT_TRUE(store.StrayContent().empty()) << "no translation is left without its text";
    CloseProjectLanguages();
}

// The same cases through Subversion's update with the tool as its diff3
// program: a group renamed on one side takes the text the other side added
// to it, and a text deleted on one side while the other edits it keeps the
// edit, with the file marked conflicted, and is restored with it.
TEST_F(VcsMergeTest, SubversionKeepsEditsAgainstDeletionsAndRenamedGroupsTakeAdditions) {
    std::string one = dir / "one", two = dir / "two";
    std::string svn = SvnProject(one, two);
    Run(two, "scrivane-cli setup-merge svn --config-dir " + Quoted(dir / "svnconfig"));

    EditProject(one + "/Game.ini",
                [](XTexts& store) { store.GetGroup(GroupIndex(store, "Menu"))->name = "Main"; });
    Run(one, svn + "commit -q -m rename");
    EditProject(two + "/Game.ini", [](XTexts& store) {
        AddEntry(store, "TXT_NEW", 0, {"New", "Nouveau"});
    });
    std::string updated = Run(two, svn + "update");
    EXPECT_NE(updated.find("G    Game/Languages.ini"), std::string::npos) << updated;
    ExpectMainHoldsTheMenuTextsAndTheNewOne(two);
    Run(two, svn + "commit -q -m add");

    Run(one, svn + "update -q");
    DeleteText(one, "TXT_NEW");
    Run(one, svn + "commit -q -m delete");
    EditProject(two + "/Game.ini",
                [](XTexts& store) { FindText(store, "TXT_NEW")->texts[1] = "Nouveau!"; });
    ToolRun update = RunShell(two, environment + svn + "update");
    EXPECT_NE((update.out + update.err).find("C    Game/French.ini"), std::string::npos)
        << update.out << update.err;
    ExpectRestoreKeepsTheEdit(two);
}

// A file that is none of a project's, even one holding a [Texts] line,
// keeps Subversion's line merge through the tool as diff3 program.
TEST_F(VcsMergeTest, SubversionLeavesOtherFilesToTheLineMerge) {
    std::string one = dir / "one", two = dir / "two";
    std::string svn = "svn --non-interactive --config-dir " + Quoted(dir / "svnconfig") + " ";
    std::string url = "file://" + dir / "repository";
    Run(dir.Path(), "svnadmin create repository");
    Run(dir.Path(), svn + "checkout -q " + Quoted(url) + " one");
    WriteProject(one);
    WriteBytes(one + "/notes.ini", "[Texts]\nfirst\nsecond\nthird\n");
    // The text folder's word list is the team's too, and no file of the store.
    WriteBytes(one + "/Game/WordList.txt", "Zarnok\nQapla\n");
    Run(one, svn + "add -q Game.ini Game notes.ini && " + svn + "commit -q -m start");
    Run(dir.Path(), svn + "checkout -q " + Quoted(url) + " two");
    std::string setup =
        Run(two, "scrivane-cli setup-merge svn --config-dir " + Quoted(dir / "svnconfig"));
    EXPECT_NE(setup.find("wrote \"diff3-cmd = "), std::string::npos) << setup;
    EXPECT_NE(ReadBytes(dir / "svnconfig/config").find("[helpers]\ndiff3-cmd = "),
              std::string::npos);

    WriteBytes(one + "/notes.ini", "[Texts]\nfirst!\nsecond\nthird\n");
    WriteBytes(one + "/Game/WordList.txt", "Elodra\nZarnok\nQapla\n");
    EditFirst(one);
    Run(one, svn + "commit -q -m first");
    WriteBytes(two + "/notes.ini", "[Texts]\nfirst\nsecond\nthird!\n");
    WriteBytes(two + "/Game/WordList.txt", "Zarnok\nQapla\nVorn\n");
    EditSecond(two);
    std::string updated = Run(two, svn + "update");
    EXPECT_NE(updated.find("G    notes.ini"), std::string::npos) << updated;
    EXPECT_EQ(ReadBytes(two + "/notes.ini"), "[Texts]\nfirst!\nsecond\nthird!\n");
    EXPECT_EQ(ReadBytes(two + "/Game/WordList.txt"), "Elodra\nZarnok\nQapla\nVorn\n");
    ExpectBothSides(two);
}

}  // namespace
