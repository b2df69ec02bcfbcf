/*
 * Splits paths into folder, name, base and extension, and builds new names from old ones; none of
 * the paths has to exist. The Get functions return text through a pointer, which for GetPath and
 * GetFileName leads into a buffer that the next call overwrites. AddSlash, SetFileExt and
 * MakeNumbered write into a PathString that the caller passes. Table tests end with ExpectNone, so
 * a check that fails on an ordinary path fails the test even when the text is right.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/String/RFileName.h"
#include "tests/Common/CheckCapture.h"

using RFileNameTest = CheckCapture;

// Folder and name together give back the whole path, since the folder keeps its separator. The
// extension starts after the last '.' of the whole path, even one in a folder name:
// "dir.old\\file" has the extension "old\\file" and an empty base.
TEST_F(RFileNameTest, PathParts) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* base;
        const char* ext;
    };
    const Case cases[] = {
        {"c:\\a\\b.txt", "c:\\a\\", "b.txt", "b", "txt"},
        {"b.txt", "", "b.txt", "b", "txt"},
        {"dir.old\\file", "dir.old\\", "file", "", "old\\file"},
        {"/home/u/texts/English.ini", "/home/u/texts/", "English.ini", "English", "ini"},
        {"a\\b/c.d\\e", "a\\b/c.d\\", "e", "", "d\\e"},  // whichever separator comes later
        {"a/b\\c", "a/b\\", "c", "c", ""},
        {"noext", "", "noext", "noext", ""},
        {"folder/", "folder/", "", "", ""},
        {"archive.tar.gz", "", "archive.tar.gz", "archive.tar", "gz"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(RFileName::GetPath(c.path), c.dir) << c.path;
        EXPECT_STREQ(RFileName::GetFileName(c.path), c.name) << c.path;
        EXPECT_STREQ(RFileName::GetFileBase(c.path), c.base) << c.path;
        EXPECT_STREQ(RFileName::GetFileExt(c.path), c.ext) << c.path;
    }
    ExpectNone();
}

// A returned pointer stays usable, but its text lasts only until the same function is called
// again, so a caller that needs it longer must copy it.
TEST_F(RFileNameTest, EachFunctionOwnsItsBuffer) {
    const char* path = RFileName::GetPath("x/y.z");
    const char* name = RFileName::GetFileName("x/y.z");
    EXPECT_NE(path, name);
    RFileName::GetPath("other/");
    EXPECT_STREQ(path, "other/");  // overwritten by its own next call only
    EXPECT_STREQ(name, "y.z");
}

TEST_F(RFileNameTest, GetFileExtOfNullIsReported) {
    EXPECT_STREQ(RFileName::GetFileExt(nullptr), "");
    CheckReport r = TakeOnly();
    EXPECT_EQ(r.source, "Common/String/RFileName");
    EXPECT_EQ(r.expr, "src!=NULL && \"RFileName::GetFileExt: string is null\"");
}

// The separator added is '/', even behind a path written with backslashes. An empty name stays
// empty; a slash alone would turn it into the root folder.
TEST_F(RFileNameTest, AddSlash) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"c:\\dir\\", "c:\\dir\\"}, {"c:/dir/", "c:/dir/"}, {"c:\\dir", "c:\\dir/"}, {"", ""}};
    for (const Case& c : cases) {
        PathString name(c.name);
        RFileName::AddSlash(name);
        EXPECT_STREQ(name.Data(), c.expected);
    }
    ExpectNone();
}

// A PathString holds 259 characters and the terminator. With 259 in place the slash would be the
// 260th, so the name must come back unchanged.
TEST_F(RFileNameTest, AddSlashToAFullNameIsReportedAndAppendsNothing) {
    std::string full(259, 'd');
    PathString name(full.c_str());
    RFileName::AddSlash(name);
    CheckReport r = TakeOnly();
    EXPECT_EQ(r.source, "Common/String/RFileName");
    EXPECT_EQ(r.expr, "nChars<_n&&\"FastString overflow\"");
    EXPECT_EQ(std::string(name.Data()), full);

    name.Truncate(258);
    RFileName::AddSlash(name);  // 258 + 1 fits
    EXPECT_EQ(name.Length(), 259);
    EXPECT_EQ(name[258], '/');
    ExpectNone();
}

// The extension brings its own '.', so an empty one removes the old extension together with its
// dot. In the second row the cut falls inside the folder name, and "English" goes with it.
TEST_F(RFileNameTest, SetFileExt) {
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"c:\\out\\English", ".h", "c:\\out\\English.h"},
        {"c:\\out.old\\English", ".h", "c:\\out.h"},  // the last '.' of the whole path
        {"English.ini", ".h", "English.h"},
        {"English.ini", "", "English"},
    };
    for (const Case& c : cases) {
        PathString name(c.name);
        RFileName::SetFileExt(name, c.ext);
        EXPECT_STREQ(name.Data(), c.expected) << c.name;
    }
    ExpectNone();
}

// A '_' with digits behind it is replaced by the new number, along with an extension that follows;
// any other ending is kept and the number appended. Numbers have at least two digits. With maxLen
// 10, "ABCDEFGHIJ" is cut to 7 characters, which leaves room for the three of "_01".
TEST_F(RFileNameTest, MakeNumbered) {
    struct Case {
        const char* src;
        int maxLen;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"TEXT_ID", 255, 0, "TEXT_ID_00"},
        {"TEXT_ID_00", 255, 1, "TEXT_ID_01"},
        {"TEXT_ID_07", 255, 12, "TEXT_ID_12"},
        {"TEXT_ID_", 255, 2, "TEXT_ID__02"},  // nothing after the separator: kept
        {"TEXT_2B", 255, 3, "TEXT_2B_03"},
        {"NOSEP", 255, 4, "NOSEP_04"},
        {"file_01.txt", 255, 5, "file_05"},   // the number is found behind an extension
        {"ABCDEFGHIJ", 10, 1, "ABCDEFG_01"},  // cut to maxLen - 3 first
        {"ID", 255, 100, "ID_100"},
    };
    for (const Case& c : cases) {
        PathString dst;
        RFileName::MakeNumbered(dst, c.src, c.maxLen, c.n);
        EXPECT_STREQ(dst.Data(), c.expected) << c.src;
    }
    ExpectNone();
}
