// Healing a folder after a save was cut short: the state a killed save leaves
// is made by hand (the files a dead writer left, and its journal), then healed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PC/File/ContentHash.h"
#include "PC/File/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended: its files belong to nobody.
long EndedProcess() {
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return (long)child;
}

struct SavedFile {
    std::string name;
    std::string oldBytes;  // empty: the file did not exist before the save
    std::string newBytes;
};

class SaveJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "journal-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        writer = EndedProcess();
    }
    void TearDown() override { fs::remove_all(folder); }

    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Side(const std::string& name, int n, const char* suffix) const {
        return "." + name + "." + std::to_string(writer) + "-" + std::to_string(n) + "." + suffix;
    }

    // What a save of files by the ended writer leaves when it is killed
    // after its journal appeared and renamed the first `renamed` files.
    std::vector<SaveJournalEntry> KilledSave(const std::vector<SavedFile>& files, size_t renamed) {
        std::vector<SaveJournalEntry> entries;
        int n = 0;
        for (const SavedFile& file : files) {
            SaveJournalEntry entry;
            entry.target = file.name;
            entry.temporary = Side(file.name, n++, "tmp");
            if (!file.oldBytes.empty()) {
                Put(file.name, file.oldBytes);
                entry.backup = Side(file.name, n++, "old");
                EXPECT_EQ(link((folder + file.name).c_str(), (folder + entry.backup).c_str()), 0);
            }
            Put(entry.temporary, file.newBytes);
            ContentHash hash;
            hash.Add(file.newBytes.data(), file.newBytes.size());
            entry.size = hash.Length();
            entry.hash = hash.Value();
            entries.push_back(entry);
        }
        int handle = PublishSaveJournal(folder, entries);
        EXPECT_GE(handle, 0);
        close(handle);  // the writer died: its lock went with it
        for (size_t i = 0; i < renamed; i++)
            fs::rename(folder + entries[i].temporary, folder + entries[i].target);
        return entries;
    }

    std::vector<std::string> Names() const { return {"a.ini", "b.ini", "c.ini"}; }

    std::string folder;
    long writer = 0;
};

const std::vector<SavedFile> kFiles = {
    {"a.ini", "old a", "new a, longer"},
    {"b.ini", "", "new b"},
    {"c.ini", "old c", "new c"},
};

TEST_F(SaveJournalTest, AnIntactSaveIsCompletedWhereverItWasKilled) {
    for (size_t renamed = 0; renamed <= kFiles.size(); renamed++) {
        SCOPED_TRACE(renamed);
        fs::remove_all(folder);
        fs::create_directory(folder);
        KilledSave(kFiles, renamed);
        SaveHealing healing = HealUnfinishedSave(folder, Names());
        EXPECT_EQ(healing.outcome, SaveHealing::COMPLETED);
        EXPECT_EQ(healing.files, 3);
        for (const SavedFile& file : kFiles)
            EXPECT_EQ(Get(file.name), file.newBytes);
        EXPECT_EQ(Entries(), Names()) << "no journal, temporary or backup left";
        EXPECT_NE(healing.Message(folder).find("has been completed (3 files)"), std::string::npos);
    }
}

// A temporary that is not what the journal lists (cut short, changed) cannot
// complete the save: every file goes back to its old content, a file the
// save created goes away.
TEST_F(SaveJournalTest, ASaveWithADamagedTemporaryIsUndone) {
    for (size_t renamed = 0; renamed < kFiles.size(); renamed++) {
        SCOPED_TRACE(renamed);
        fs::remove_all(folder);
        fs::create_directory(folder);
        std::vector<SaveJournalEntry> entries = KilledSave(kFiles, renamed);
        Put(entries.back().temporary, "new c, but not as written");
        SaveHealing healing = HealUnfinishedSave(folder, Names());
        EXPECT_EQ(healing.outcome, SaveHealing::UNDONE);
        EXPECT_EQ(Get("a.ini"), "old a");
        EXPECT_EQ(Get("c.ini"), "old c");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a.ini", "c.ini"}));
    }
}

// An old file that cannot be put back (here a folder stands in its place) is
// never given up: the journal and its backup stay, the project is not opened,
// and once the obstacle is gone the next open undoes the save.
TEST_F(SaveJournalTest, AnOldFileThatCannotBePutBackKeepsEverything) {
    std::vector<SaveJournalEntry> entries = KilledSave(kFiles, 1);
    Put(entries.back().temporary, "new c, but not as written");
    fs::remove(folder + "a.ini");
    fs::create_directories(folder + "a.ini/in the way");
    SaveHealing healing = HealUnfinishedSave(folder, Names());
    EXPECT_EQ(healing.outcome, SaveHealing::STUCK);
    EXPECT_NE(healing.Message(folder).find("could be neither completed nor undone"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(folder + kSaveJournalName));
    EXPECT_EQ(Get(entries[0].backup), "old a") << "the only copy of the old file";

    fs::remove_all(folder + "a.ini");
    healing = HealUnfinishedSave(folder, Names());
    EXPECT_EQ(healing.outcome, SaveHealing::UNDONE);
    EXPECT_EQ(Get("a.ini"), "old a");
    EXPECT_EQ(Get("c.ini"), "old c");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.ini", "c.ini"}));
}

// Cut anywhere, the journal is one that never finished: nothing was renamed
// yet (the journal appears whole before the first rename), so the old files
// stay, and the dead writer's temporaries and backups go.
TEST_F(SaveJournalTest, ATruncatedJournalUndoesTheSave) {
    KilledSave(kFiles, 0);
    const std::string journal = Get(kSaveJournalName);
    for (size_t length = 0; length < journal.size(); length++) {
        SCOPED_TRACE(length);
        fs::remove_all(folder);
        fs::create_directory(folder);
        KilledSave(kFiles, 0);
        Put(kSaveJournalName, journal.substr(0, length));
        SaveHealing healing = HealUnfinishedSave(folder, Names());
        EXPECT_EQ(healing.outcome, SaveHealing::UNDONE);
        EXPECT_EQ(Get("a.ini"), "old a");
        EXPECT_EQ(Get("c.ini"), "old c");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a.ini", "c.ini"}));
    }
}

// Without a journal only leftovers of the given names by ended writers go:
// a running writer's temporary, another program's hidden file and anything
// that is not a regular file stay, and nothing is opened.
TEST_F(SaveJournalTest, OnlyLeftoversOfTheNamedFilesByEndedWritersAreRemoved) {
    Put("a.ini", "a");
    Put(Side("a.ini", 0, "tmp"), "ended writer");
    Put(Side("b.ini", 1, "old"), "ended writer's backup");
    Put(".a.ini." + std::to_string((long)getppid()) + "-1.tmp", "running writer");
    Put(".notes.txt." + std::to_string(writer) + "-1.tmp", "another program's");
    Put(".a.ini.tmp", "not a name of ours");
    ASSERT_EQ(mkfifo((folder + Side("c.ini", 2, "tmp")).c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder + Side("c.ini", 3, "tmp")).c_str()), 0);
    SaveHealing healing = HealUnfinishedSave(folder, Names());
    EXPECT_EQ(healing.outcome, SaveHealing::NOTHING);
    EXPECT_EQ(healing.leftovers, 2);
    std::vector<std::string> expected = {".a.ini." + std::to_string((long)getppid()) + "-1.tmp",
                                         ".a.ini.tmp",
                                         ".notes.txt." + std::to_string(writer) + "-1.tmp",
                                         Side("c.ini", 2, "tmp"),
                                         Side("c.ini", 3, "tmp"),
                                         "a.ini"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST(ContentHash, PiecesOfAnySizeGiveTheHashOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 1000; i++)
        bytes += (char)(i * 37 + i / 7);
    ContentHash whole;
    whole.Add(bytes.data(), bytes.size());
    for (size_t piece : {1u, 3u, 7u, 8u, 9u, 500u}) {
        ContentHash pieces;
        for (size_t at = 0; at < bytes.size(); at += piece)
            pieces.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(pieces.Value(), whole.Value()) << piece;
    }
    ContentHash shorter, changed;
    shorter.Add(bytes.data(), bytes.size() - 1);
    std::string other = bytes;
    other[500] ^= 1;
    changed.Add(other.data(), other.size());
    EXPECT_NE(shorter.Value(), whole.Value());
    EXPECT_NE(changed.Value(), whole.Value());
}

// A journal left by an earlier run is checked against the hashes it holds:
// the hash of given bytes never changes, on any machine.
TEST(ContentHash, KnownBytesKeepTheirHash) {
    const std::pair<size_t, uint64_t> known[] = {
        {0, 0x9CA066F1A4AB2EEAull},    {1, 0xA037F25A18003575ull}, {7, 0x628B7CAA4D71E2B7ull},
        {8, 0xE223126B60D96C3Dull},    {9, 0x4DDAB51E9B6C7247ull}, {23, 0x6257EB07CCC232D2ull},
        {1000, 0x3159116E0036668Dull},
    };
    for (const auto& [length, hash] : known) {
        std::string bytes;
        for (size_t i = 0; i < length; i++)
            bytes += (char)(i * 37 + i / 7);
        ContentHash content;
        content.Add(bytes.data(), bytes.size());
        EXPECT_EQ(content.Value(), hash) << length;
        EXPECT_EQ(content.Length(), length);
    }
}

}  // namespace
