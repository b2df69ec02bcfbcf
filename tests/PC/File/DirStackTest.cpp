/*
 * Checks that a push saves the working directory, a change moves it and a pop returns to it, also
 * when nested or refused. The stack and the working directory outlive a single test, so the
 * fixture demands level 0 at the start and unwinds what is left before it deletes its temporary
 * tree. Overflow and underflow are read back as captured check reports.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PC/File/FileIO.h"
#include "tests/Common/CheckCapture.h"

namespace fs = std::filesystem;

namespace {

// Failed checks are recorded, not fatal.
class DirStackTest : public CheckCapture {
protected:
    void SetUp() override {
        CheckCapture::SetUp();
        ASSERT_EQ(DirStackLevel(), 0);
        start = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "dirstack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Links in the temporary path are resolved, because the tests compare root with
        // current_path, which gives the real path.
        root = fs::canonical(pattern);
        fs::create_directories(root / "languages" / "English");
    }
    void TearDown() override {
        // Levels left by a test that stopped early would fail the next SetUp.
        while (DirStackLevel() > 0)
            PopDir(1);
        // The process has to leave root before the folder is deleted.
        fs::current_path(start);
        fs::remove_all(root);
        CheckCapture::TearDown();
    }

    fs::path start;
    fs::path root;
};

TEST_F(DirStackTest, PushChangePopRestoresTheWorkingDirectory) {
    std::string languages = (root / "languages").string();
    ASSERT_EQ(PushDir(1), 1);
    ASSERT_EQ(ChangeDir(languages.c_str(), 0), 1);
    EXPECT_EQ(fs::current_path(), root / "languages");

    // Nested, with a relative path resolved against the current folder.
    ASSERT_EQ(PushDir(1), 1);
    ASSERT_EQ(ChangeDir("English", 0), 1);
    EXPECT_EQ(fs::current_path(), root / "languages" / "English");
    ASSERT_EQ(PopDir(1), 1);
    EXPECT_EQ(fs::current_path(), root / "languages");

    ASSERT_EQ(PopDir(1), 1);
    EXPECT_EQ(fs::current_path(), start);
    EXPECT_EQ(DirStackLevel(), 0);
}

TEST_F(DirStackTest, ChangeDirWithPushAndItsFailure) {
    std::string english = (root / "languages" / "English").string();
    ASSERT_EQ(ChangeDir(english.c_str(), 1), 1);
    EXPECT_EQ(DirStackLevel(), 1);
    EXPECT_EQ(fs::current_path(), root / "languages" / "English");

    // A folder that does not exist: nothing changes, the push is undone.
    EXPECT_EQ(ChangeDir((root / "missing").c_str(), 1), 0);
    EXPECT_EQ(DirStackLevel(), 1);
    EXPECT_EQ(ChangeDir((root / "missing").c_str(), 0), 0);
    EXPECT_EQ(ChangeDir(nullptr, 0), 0);
    EXPECT_EQ(fs::current_path(), root / "languages" / "English");

    // A path that begins with a separator is taken from the root.
    ASSERT_EQ(ChangeDir("/", 0), 1);
    EXPECT_EQ(fs::current_path(), fs::path("/"));

    // One pop is enough: the only level holds the folder from before the first ChangeDir, not
    // those visited since.
    ASSERT_EQ(PopDir(1), 1);
    EXPECT_EQ(fs::current_path(), start);
}

TEST_F(DirStackTest, OverflowAndUnderflowAreReportedAndRefused) {
    // Counts from 1 because the stack takes one level less than RFILE_STACK_LEVEL: were that 8,
    // seven pushes would pass and the eighth be refused.
    for (int i = 1; i < RFILE_STACK_LEVEL; i++)
        ASSERT_EQ(PushDir(1), 1) << "push " << i;
    ExpectNone();

    EXPECT_EQ(PushDir(1), 0);
    EXPECT_EQ(DirStackLevel(), RFILE_STACK_LEVEL - 1);
    CheckReport full = TakeOnly();
    EXPECT_EQ(full.source, "PC/File/FileIO");
    // The explanation is part of the checked expression's text, so the message stays empty.
    EXPECT_EQ(full.expr, "(stackLevel<RFILE_STACK_LEVEL-1)&&\"PushDir(): stack full!\"");
    EXPECT_EQ(full.message, "");

    for (int i = 1; i < RFILE_STACK_LEVEL; i++)
        ASSERT_EQ(PopDir(1), 1) << "pop " << i;
    ExpectNone();
    EXPECT_EQ(PopDir(1), 0);
    EXPECT_EQ(DirStackLevel(), 0);
    CheckReport empty = TakeOnly();
    EXPECT_EQ(empty.source, "PC/File/FileIO");
    EXPECT_EQ(empty.expr, "stackLevel>0&&\"PopDir(): stack empty!\"");
    EXPECT_EQ(fs::current_path(), start);
}

}  // namespace
