// The store's files changed on disk since it read them are merged into its
// edits: two stores on one text folder stand for the editor and whoever else
// writes the files (a pull, a second editor).
#include <sys/stat.h>
#include <utime.h>

#include <memory>

#include "src/XTexts/DiskMerge.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

TextEntry* Find(XTexts& store, const char* id) {
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        if (node->data.id == id)
            return &node->data;
    }
    return nullptr;
}

std::string Text(XTexts& store, const char* id, int lang) {
    TextEntry* entry = Find(store, id);
    return entry == nullptr ? "<no text>" : entry->Text(lang);
}

const int kEnglish = 0, kFrench = 1;

class DiskMergeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UseLanguages({"English", "French"});
        folder = dir / "Game/";
        fs::remove_all(folder);  // a case of a table starts afresh
        {
            XTexts made(folder.c_str(), 0);
            FillExample(made);
            Find(made, "TXT_QUIT")->texts[kFrench] = "Quitter";
            ASSERT_EQ(made.Save(), 1);
        }
        Languages();
    }

    // A store going away closes the project's languages.
    static void Languages() { UseLanguages({"English", "French"}); }

    // The files as a fresh store reads them.
    std::string Reread(const char* id, int lang) {
        std::string text;
        {
            XTexts fresh(folder.c_str(), 0);
            text = Text(fresh, id, lang);
        }
        Languages();
        return text;
    }
    int GroupOnDisk(const char* id) {
        int group = -2;
        {
            XTexts fresh(folder.c_str(), 0);
            if (TextEntry* entry = Find(fresh, id))
                group = entry->groupID;
        }
        Languages();
        return group;
    }

    std::string folder;
};

struct Choice {
    bool takeTheirs;
    const char* quitInEnglish;
};

class DiskMergeChoice : public DiskMergeTest, public ::testing::WithParamInterface<Choice> {};

// The editor changed two texts and one the disk also changed; the disk added
// a text and changed another. Every change of both sides ends in the files,
// and the text changed on both sides keeps the side the user chose.
TEST_P(DiskMergeChoice, BothSidesChangesReachTheFilesAndTheConflictKeepsTheChosenSide) {
    XTexts editor(folder.c_str(), 0);
    editor.m_disk.Remember(editor);  // as the editor's browser does
    XTexts other(folder.c_str(), 0);
    AddEntry(other, "HUD_LIVES", 1, {"Lives", "Vies"});
    Find(other, "HUD_SCORE")->texts[kEnglish] = "Points";
    Find(other, "TXT_QUIT")->texts[kEnglish] = "Exit";
    ASSERT_EQ(other.Save(), 1);
    Find(editor, "TXT_START")->texts[kFrench] = "Jouer";
    Find(editor, "TXT_QUIT")->texts[kEnglish] = "Leave";

    DiskMerge merge;
    ASSERT_EQ(PrepareDiskMerge(editor, merge), "");
    EXPECT_EQ(merge.files.size(), 3u);  // Languages.ini and both language files
    ASSERT_EQ(merge.conflicts.size(), 1u);
    const DiskConflict& conflict = merge.conflicts[0];
    EXPECT_EQ(conflict.id, "TXT_QUIT");
    EXPECT_EQ(conflict.language, kEnglish);
    EXPECT_EQ(conflict.ours.value_or("?"), "Leave");
    EXPECT_EQ(conflict.theirs.value_or("?"), "Exit");
    EXPECT_EQ(Text(editor, "HUD_SCORE", kEnglish), "Score") << "preparing changes nothing";

    merge.conflicts[0].takeTheirs = GetParam().takeTheirs;
    // In: the added text, the changed score, and Exit when it is taken.
    EXPECT_EQ(ApplyDiskMerge(editor, merge), GetParam().takeTheirs ? 3u : 2u);
    ASSERT_EQ(editor.Save(), 1);
    editor.m_disk.RememberSaved(editor);

    EXPECT_EQ(Reread("TXT_START", kFrench), "Jouer");
    EXPECT_EQ(Reread("TXT_START", kEnglish), "Start\nGame");
    EXPECT_EQ(Reread("TXT_QUIT", kEnglish), GetParam().quitInEnglish);
    EXPECT_EQ(Reread("TXT_QUIT", kFrench), "Quitter");
    EXPECT_EQ(Reread("HUD_SCORE", kEnglish), "Points");
    EXPECT_EQ(Reread("HUD_LIVES", kEnglish), "Lives");
    EXPECT_EQ(Reread("HUD_LIVES", kFrench), "Vies");
    EXPECT_EQ(Find(editor, "HUD_LIVES")->groupID, 1);
    // What was just saved is not a change on disk.
    DiskMerge again;
    ASSERT_EQ(PrepareDiskMerge(editor, again), "");
    EXPECT_FALSE(again.HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Sides, DiskMergeChoice,
                         ::testing::Values(Choice{false, "Leave"}, Choice{true, "Exit"}));

// A text deleted on one side and changed on the other is asked about; the
// side that keeps it keeps it whole, in every language.
TEST_F(DiskMergeTest, ADeletionAgainstAnEditIsAskedAndKeptWholeWhenChosen) {
    struct Case {
        bool editorDeletes;
        bool takeTheirs;
        bool kept;
    } cases[] = {
        {false, false, true}, {false, true, false}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.editorDeletes) + std::to_string(c.takeTheirs));
        SetUp();
        auto editor = std::make_unique<XTexts>(folder.c_str(), 0);
        editor->m_disk.Remember(*editor);
        auto other = std::make_unique<XTexts>(folder.c_str(), 0);
        if (c.editorDeletes)
            Find(*other, "TXT_QUIT")->texts[kFrench] = "Sortir";
        else
            other->m_entries.Remove(other->m_entries.GetNode(1));
        ASSERT_EQ(other->Save(), 1);
        if (c.editorDeletes)
            editor->m_entries.Remove(editor->m_entries.GetNode(1));
        else
            Find(*editor, "TXT_QUIT")->texts[kFrench] = "Sortir du jeu";

        DiskMerge merge;
        ASSERT_EQ(PrepareDiskMerge(*editor, merge), "");
        ASSERT_EQ(merge.conflicts.size(), 1u);
        EXPECT_EQ(merge.conflicts[0].id, "TXT_QUIT");
        EXPECT_EQ(merge.conflicts[0].ours.has_value(), !c.editorDeletes);
        merge.conflicts[0].takeTheirs = c.takeTheirs;
        ApplyDiskMerge(*editor, merge);
        ASSERT_EQ(editor->Save(), 1);
        if (c.kept) {
            EXPECT_EQ(Reread("TXT_QUIT", kEnglish), "Quit");
            EXPECT_EQ(Reread("TXT_QUIT", kFrench), c.editorDeletes ? "Sortir" : "Sortir du jeu");
            EXPECT_EQ(GroupOnDisk("TXT_QUIT"), 0);
        } else {
            EXPECT_EQ(Reread("TXT_QUIT", kEnglish), "<no text>");
        }
        EXPECT_EQ(Reread("TXT_START", kEnglish), "Start\nGame");
        other.reset();
        editor.reset();
    }
}

// The hashes of every text, language by language, as two snapshots hold them.
void ExpectSameBase(const DiskSnapshot& taken, const DiskSnapshot& walked) {
    const FolderFile& base = taken.BaseLanguages();
    ASSERT_EQ(base.texts.size(), walked.BaseLanguages().texts.size());
    ASSERT_GE(base.texts.size(), 2u);
    for (int lang : {kEnglish, kFrench}) {
        for (size_t i = 0; i < base.texts.size(); i++)
            EXPECT_EQ(taken.BaseHash(lang, i), walked.BaseHash(lang, i))
                << base.texts[i].id << " " << lang;
    }
}

// A store opened to watch the disk remembers at the load, and a save hands
// the disk watch its texts' hashes, taken as each text was read or written:
// the same base as a walk over the texts after the load.
TEST_F(DiskMergeTest, HashesTakenWhileReadingOrSavingAreThoseOfAWalk) {
    auto watching = std::make_unique<XTexts>(folder.c_str(), 0, true);
    ASSERT_TRUE(watching->m_disk.IsRemembered());
    auto walked = std::make_unique<XTexts>(folder.c_str(), 0);
    ASSERT_FALSE(walked->m_disk.IsRemembered());
    walked->m_disk.Remember(*walked);
    ExpectSameBase(watching->m_disk, walked->m_disk);  // texts untranslated in French among them

    // A reload remembers anew what it reads: here a text another writer changed.
    Find(*walked, "TXT_QUIT")->texts[kFrench] = "Partir";
    ASSERT_EQ(walked->Save(), 1);
    watching->Open(folder.c_str(), 0);
    const FolderFile& again = watching->m_disk.BaseLanguages();
    size_t quit = 0;
    while (quit < again.texts.size() && again.texts[quit].id != "TXT_QUIT")
        quit++;
    ASSERT_LT(quit, again.texts.size());
    EXPECT_EQ(watching->m_disk.BaseHash(kFrench, quit), TextHash("Partir"));

    // Saved: a new text last in the store but not last in the files (its
    // group comes first), an escaped line break and quote.
    AddEntry(*watching, "TXT_NEW", 0);
    Find(*watching, "TXT_NEW")->texts[kFrench] = "Nouveau \"jeu\"\nici";
    Find(*watching, "TXT_START")->texts[kEnglish] = "Begin";
    std::vector<std::vector<uint64_t>> hashes;
    ASSERT_EQ(watching->Save(nullptr, &hashes), 1);
    ASSERT_EQ(hashes.size(), 2u);
    watching->m_disk.RememberSaved(*watching, &hashes);
    auto reread = std::make_unique<XTexts>(folder.c_str(), 0);
    reread->m_disk.Remember(*reread);
    ExpectSameBase(watching->m_disk, reread->m_disk);
    reread.reset();
    walked.reset();
    watching.reset();
}

// Remembered as read at open, or as written by a save (whose hashes come
// from the save itself, not from reading the files back): either way a touch
// is no change and a rewrite with other content is one.
class DiskTouchTest : public DiskMergeTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(ReadOrSaved, DiskTouchTest, ::testing::Bool());

TEST_P(DiskTouchTest, ATouchIsNoChangeAndARewriteIsOne) {
    XTexts editor(folder.c_str(), 0);
    editor.m_disk.Remember(editor);  // as the editor's browser does
    if (GetParam()) {
        ASSERT_EQ(editor.Save(), 1);
        editor.m_disk.RememberSaved(editor);  // as the browser's save does
        EXPECT_FALSE(editor.m_disk.AnyStampMoved());
    }
    std::string french = folder + "French.ini";
    std::string bytes = ReadBytes(french);
    // Rewritten alike, a second later: a new time, the same content.
    WriteBytes(french, bytes);
    struct stat info;
    ASSERT_EQ(stat(french.c_str(), &info), 0);
    struct utimbuf later = {info.st_atime + 1, info.st_mtime + 1};
    ASSERT_EQ(utime(french.c_str(), &later), 0);
    EXPECT_TRUE(editor.m_disk.AnyStampMoved());
    EXPECT_TRUE(editor.m_disk.ChangedFiles().empty());
    EXPECT_FALSE(editor.m_disk.AnyStampMoved()) << "the touch is remembered";

    // The same size and time, other content: still seen.
    std::string changed = bytes;
    changed.replace(changed.find("Quitter"), 7, "Partir!");
    WriteBytes(french, changed);
    ASSERT_EQ(utime(french.c_str(), &later), 0);
    std::vector<ProjectFile> files = editor.m_disk.ChangedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].language, kFrench);
}

TEST_F(DiskMergeTest, AFileThatCannotBeMergedLeavesTheStoreAsItWas) {
    XTexts editor(folder.c_str(), 0);
    editor.m_disk.Remember(editor);  // as the editor's browser does
    Find(editor, "TXT_QUIT")->texts[kEnglish] = "Leave";
    // A language file where Languages.ini was.
    WriteBytes(folder + "Languages.ini", ReadBytes(folder + "English.ini"));
    DiskMerge merge;
    std::string problem = PrepareDiskMerge(editor, merge);
    EXPECT_NE(problem.find("Languages.ini"), std::string::npos) << problem;
    EXPECT_EQ(Text(editor, "TXT_QUIT", kEnglish), "Leave");
    EXPECT_EQ(editor.m_entries.Count(), 3);
}

}  // namespace

namespace {

// Groups and identifiers changed on both sides keep the editor's side, as
// the merge driver keeps OURS, and are listed; the rest of the disk's
// changes to them still come in.
TEST_F(DiskMergeTest, GroupChangesOnBothSidesKeepTheEditorsAndAreListed) {
    XTexts editor(folder.c_str(), 0);
    editor.m_disk.Remember(editor);
    XTexts other(folder.c_str(), 0);
    other.GetGroup(1)->max = 40;
    AddGroup(other, "Credits", 0, 50);
    ASSERT_EQ(other.Save(), 1);
    editor.GetGroup(1)->max = 30;

    DiskMerge merge;
    ASSERT_EQ(PrepareDiskMerge(editor, merge), "");
    EXPECT_TRUE(merge.conflicts.empty());
    ASSERT_EQ(merge.keptOurs.size(), 1u);
    EXPECT_NE(merge.keptOurs[0].find("\"Hud\""), std::string::npos) << merge.keptOurs[0];
    EXPECT_EQ(ApplyDiskMerge(editor, merge), 1u);  // the new group
    ASSERT_EQ(editor.m_groups.Count(), 3);
    EXPECT_EQ(editor.GetGroup(1)->max, 30u);
    EXPECT_STREQ(editor.GetGroup(2)->name.c_str(), "Credits");
    EXPECT_EQ(editor.GetGroup(2)->max, 50u);
}

}  // namespace
