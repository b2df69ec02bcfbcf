// A save of several files killed at every step: while its temporaries are
// written, before each rename, after the last one. Whatever opens the project
// next (here `check`) finds it wholly as before the save or wholly as after,
// with no temporary file left. The save renames an identifier, so a mix of
// old and new files would drop that text's translations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "PC/File/SaveJournal.h"
#include "tests/cli/ToolRun.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

std::map<std::string, std::string> ProjectFiles() {
    return {
        {"Game.ini", CrLf({"[Languages]", "Num,13=3", "[Lang_0]", "Name,35=English",
                           "File,35=English", "[Lang_1]", "Name,35=French", "File,35=French",
                           "[Lang_2]", "Name,35=German", "File,35=German"})},
        {"Game/Languages.ini",
         CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "", "[ID_List]", "0GRP,13=0", "0,35=TXT_START",
               "1GRP,13=0", "1,35=TXT_QUIT", "Num,13=2"}) +
             kFileInfo},
        {"Game/English.ini",
         CrLf({"[Texts]", "TXT_START,35=Start", "TXT_QUIT,35=Quit"}) + kFileInfo},
        {"Game/French.ini",
         CrLf({"[Texts]", "TXT_START,35=D\xE9marrer", "TXT_QUIT,35=Quitter"}) + kFileInfo},
        {"Game/German.ini",
         CrLf({"[Texts]", "TXT_START,35=Starten", "TXT_QUIT,35=Beenden"}) + kFileInfo},
    };
}

void WriteProject(const TempDir& dir) {
    fs::create_directory(dir / "Game");
    for (const auto& [name, bytes] : ProjectFiles())
        WriteBytes(dir / name, bytes);
}

// Every entry of the text folder, hidden ones included, with its bytes.
std::map<std::string, std::string> TextFolder(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(dir / "Game"))
        files[item.path().filename().string()] = ReadBytes(item.path().string());
    return files;
}

ToolRun RenameAndSave(const TempDir& dir, const std::string& killAt) {
    std::string prefix;
    if (!killAt.empty())
        prefix =
            Quoted(STRACE_PROGRAM) + " -f -qq -o /dev/null -e inject=" + killAt + ":signal=KILL";
    return RunProgram(dir.Path(), RENAME_AND_SAVE_PATH, {"Game.ini", "TXT_START", "TXT_BEGIN"},
                      prefix);
}

// The first temporary of a save still waiting for its rename.
std::string RemainingTemporary(const TempDir& dir) {
    for (const auto& item : fs::directory_iterator(dir / "Game")) {
        std::string name = item.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
            name.find("scrivane-save") == std::string::npos)
            return item.path().string();
    }
    return "";
}

TEST(SaveCrashTest, AKilledSaveEndsWhollyOldOrWhollyNew) {
    ASSERT_STRNE(STRACE_PROGRAM, "") << "strace is needed (scripts/setup-deps.sh installs it)";
    std::map<std::string, std::string> oldFiles, newFiles;
    {
        TempDir dir;
        WriteProject(dir);
        oldFiles = TextFolder(dir);
        ASSERT_EQ(RenameAndSave(dir, "").exit, 0);
        newFiles = TextFolder(dir);
        ASSERT_NE(oldFiles["Languages.ini"], newFiles["Languages.ini"]);
        ASSERT_EQ(oldFiles.size(), newFiles.size()) << "a save leaves nothing else behind";
    }

    // Four files: four backups are linked, then the journal (the fifth link);
    // four renames; then the journal's temporary name, the journal and the
    // backups are unlinked, in that order.
    struct Row {
        const char* killAt;
        bool journalLeft;      // the kill landed while the journal was there
        bool damageTemporary;  // and one temporary is then cut short
        bool endsNew;
    };
    const Row rows[] = {
        {"fsync:when=1", false, false, false},  // writing the first temporary
        {"fsync:when=3", false, false, false},  // writing the third
        {"link:when=1", false, false, false},   // before the old files are kept
        {"link:when=5", false, false, false},   // before the journal appears
        {"rename:when=1", true, false, true},   // before each rename
        {"rename:when=2", true, false, true},
        {"rename:when=3", true, false, true},
        {"rename:when=4", true, false, true},
        {"unlink:when=2", true, false, true},   // after the last rename
        {"unlink:when=3", false, false, true},  // after the journal went
        {"rename:when=3", true, true, false},   // a temporary damaged: undone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.killAt) + (row.damageTemporary ? " damaged" : ""));
        TempDir dir;
        WriteProject(dir);
        ASSERT_NE(RenameAndSave(dir, row.killAt).exit, 0) << "the save was killed";
        EXPECT_EQ(Exists(dir / "Game/.scrivane-save"), row.journalLeft);
        if (row.damageTemporary) {
            std::string temporary = RemainingTemporary(dir);
            ASSERT_FALSE(temporary.empty());
            WriteBytes(temporary, ReadBytes(temporary).substr(1));
        }

        ToolRun check = RunTool(dir.Path(), {"check", "Game.ini"});
        EXPECT_EQ(check.exit, 0) << check.out << check.err;
        if (row.journalLeft) {
            std::string said = row.endsNew ? "has been completed" : "has been undone";
            EXPECT_NE(check.err.find(said), std::string::npos) << check.err;
        }
        std::map<std::string, std::string> files = TextFolder(dir);
        EXPECT_EQ(files, row.endsNew ? newFiles : oldFiles)
            << "wholly " << (row.endsNew ? "new" : "old") << ", no temporary left";

        // Opened again, nothing is left to mend, and the renamed text kept
        // its French translation.
        ToolRun again = RunTool(dir.Path(), {"export-csv", "Game.ini", "French", "fr.csv"});
        EXPECT_EQ(again.exit, 0) << again.err;
        EXPECT_EQ(again.err, "");
        std::string id = row.endsNew ? "TXT_BEGIN" : "TXT_START";
        std::string csv = ReadBytes(dir / "fr.csv");
        EXPECT_NE(csv.find(id), std::string::npos) << csv;
        EXPECT_NE(csv.find("D\xC3\xA9marrer"), std::string::npos) << csv;
    }
}

// The headers are a set too: an export killed between its renames leaves a
// journal in the export folder, and the next export completes it before it
// writes (here the healing alone, as the export runs it).
TEST(SaveCrashTest, AKilledExportIsCompletedInTheExportFolder) {
    ASSERT_STRNE(STRACE_PROGRAM, "") << "strace is needed (scripts/setup-deps.sh installs it)";
    TempDir dir;
    WriteProject(dir);
    ASSERT_EQ(RunTool(dir.Path(), {"export", "Game.ini", "out"}).exit, 0);
    ASSERT_EQ(RenameAndSave(dir, "").exit, 0);
    std::string prefix =
        Quoted(STRACE_PROGRAM) + " -f -qq -o /dev/null -e inject=rename:signal=KILL:when=2";
    EXPECT_NE(RunTool(dir.Path(), {"export", "Game.ini", "out"}, prefix).exit, 0);
    EXPECT_TRUE(Exists(dir / "out/.scrivane-save"));
    EXPECT_EQ(ReadBytes(dir / "out/English.h").find("TXT_START"), std::string::npos);
    EXPECT_NE(ReadBytes(dir / "out/French.h").find("TXT_START"), std::string::npos)
        << "killed between two renames: one header new, the next old";

    SaveHealing healing = HealUnfinishedSave(dir / "out/", {"English.h", "French.h", "German.h"});
    EXPECT_EQ(healing.outcome, SaveHealing::COMPLETED);
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(dir / "out")) {
        names.insert(item.path().filename().string());
        EXPECT_NE(ReadBytes(item.path().string()).find("TXT_BEGIN"), std::string::npos)
            << item.path();
    }
    EXPECT_EQ(names, (std::set<std::string>{"English.h", "French.h", "German.h"}));
}

}  // namespace
