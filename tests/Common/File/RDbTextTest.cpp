// The text form: reading, writing, round trips of the files the editor keeps.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/Debug/Log.h"
#include "Common/File/RDb.h"
#include "Common/File/RDbTextWriter.h"
#include "PC/File/ContentHash.h"
#include "tests/Common/File/RDbTestSupport.h"

using rdbtest::Dump;
using rdbtest::Exists;
using rdbtest::ReadBytes;
using rdbtest::ReadDump;
using rdbtest::TempDir;
using rdbtest::WriteBytes;

namespace {

uint64_t ContentHashOf(const std::string& bytes) {
    ContentHash hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Value();
}

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

const char kProjectFile[] =
    "[Languages]\nNum,13=1\n\n"
    "[Lang_0]\nASRLang,7=2\nDSLang,11=1\nFolder,35=\nPrefix,35=eng\nName,35=English\n"
    "File,35=English\n\n"
    "[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n";

const char kLanguagesIni[] =
    "[Groups]\nMin_1,9=2\n1,35=Hud\nMax_0,9=20\n0,35=Menu\nNum,13=2\n\n"
    "[ID_List]\n2GRP,13=1\n2,35=HUD_SCORE\n1GRP,13=0\n1,35=TXT_QUIT\n0GRP,13=0\n"
    "0,35=TXT_START\nNum,13=3\n\n"
    "[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n";

const char kEnglishIni[] =
    "[Texts]\nHUD_SCORE,35=Score\nTXT_QUIT,35=Quit\nTXT_START,35=Start\\nGame\n\n"
    "[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n";

std::string WriteAndRead(RDb& db, const TempDir& dir, const char* base = "out") {
    EXPECT_EQ(1, db.Write((dir / base).c_str(), RDB_INI));
    return ReadBytes(dir / (std::string(base) + ".ini"));
}

// Collects the lines of the diagnostic log's error channel.
std::vector<std::string>& LoggedErrors() {
    static std::vector<std::string> lines;
    return lines;
}

void RecordError(const char* fmt, va_list) {
    LoggedErrors().push_back(fmt);
}

// Files written while one lives may grow to bytes at most: a disk that
// fills up. Writing past it fails the write (the signal it would raise is
// ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    struct rlimit m_saved;
    void (*m_savedSignal)(int);
};

}  // namespace

// ---------------------------------------------------------------------------
// The files the editor writes, built as its stores build them, are written
// byte for byte as listed, and read and written again unchanged.

TEST(RDbText, ProjectFileIsWrittenAsListed) {
    TempDir dir;
    RDb db;
    db.SetS32("Num", 1, "Languages");
    db.SetU8("ASRLang", 2, "Lang_0");
    db.SetS8("DSLang", 1, "Lang_0");
    db.SetString("Folder", "", "Lang_0");
    db.SetString("Prefix", "eng", "Lang_0");
    db.SetString("Name", "English", "Lang_0");
    db.SetString("File", "English", "Lang_0");
    EXPECT_EQ(Crlf(kProjectFile), WriteAndRead(db, dir));
}

TEST(RDbText, TextStoreFilesAreWrittenAsListed) {
    TempDir dir;
    RDb db;
    db.SetU32("Min_1", 2, "Groups");
    db.SetString("1", "Hud", "Groups");
    db.SetU32("Max_0", 20, "Groups");
    db.SetString("0", "Menu", "Groups");
    db.SetS32("Num", 2, "Groups");
    const char* ids[] = {"TXT_START", "TXT_QUIT", "HUD_SCORE"};
    const int groups[] = {0, 0, 1};
    for (int j = 2; j >= 0; j--) {
        std::string number = std::to_string(j);
        db.SetS32((number + "GRP").c_str(), groups[j], "ID_List");
        db.SetString(number.c_str(), ids[j], "ID_List");
    }
    db.SetS32("Num", 3, "ID_List");
    EXPECT_EQ(Crlf(kLanguagesIni), WriteAndRead(db, dir, "Languages"));

    db.Clear();  // one database reused for the next file
    db.SetString("HUD_SCORE", "Score", "Texts");
    db.SetString("TXT_QUIT", "Quit", "Texts");
    db.SetString("TXT_START", "Start\\nGame", "Texts");
    EXPECT_EQ(Crlf(kEnglishIni), WriteAndRead(db, dir, "English"));
}

TEST(RDbText, ListedFilesRoundTripByteForByte) {
    TempDir dir;
    for (const char* listing : {kProjectFile, kLanguagesIni, kEnglishIni}) {
        RDb db;
        ReadDump(dir, Crlf(listing), db);
        EXPECT_EQ(1, db.Revision());
        EXPECT_EQ(Crlf(listing), WriteAndRead(db, dir)) << listing;
    }
    RDb db;
    ReadDump(dir, Crlf(kLanguagesIni), db);
    EXPECT_EQ(20u, db.GetU32("Max_0", "Groups"));
    EXPECT_STREQ("HUD_SCORE", db.GetString("2", "ID_List"));
    EXPECT_EQ(3, db.GetS32("Num", "ID_List"));
}

// ---------------------------------------------------------------------------
// Reader cases: the file's bytes and the database they give.

TEST(RDbText, ReaderCases) {
    const char* kInfo = "[FILE_INFO]\n__rev,13=1\n";
    const struct {
        const char* what;
        std::string in;
        const char* dump;
    } cases[] = {
        {"comment cut, line trimmed",
         std::string("[S]\n  Name,0=Bob #1\t\nK,13=\t7\t# seven\n") + kInfo,
         "rev 1 [S] Name,0=Bob K,13=7 [FILE_INFO] __rev,13=1"},
        {"code 35 keeps its '#'", std::string("[S]\nName,35=Bob #1\nK,035=a #b\n") + kInfo,
         "rev 1 [S] Name,35=Bob #1 K,35=a #b [FILE_INFO] __rev,13=1"},
        {"'#' right after '=' or before it cuts nothing",
         std::string("[S]\nColor,35=#FF0000\nC=#FF #x\nA#b=c #d\n") + kInfo,
         "rev 0 [S] Color,35=#FF0000 C,0=#FF #x A#b,0=c #d [FILE_INFO] __rev,13=1"},
        {"spaces stay without a comment", std::string("[S]\nName,35= Bob \nName =x\n") + kInfo,
         "rev 0 [S] Name,35= Bob  Name ,0=x [FILE_INFO] __rev,13=1"},
        {"one untyped line forces revision 0", std::string("[S]\nA,13=1\nB=2\n") + kInfo,
         "rev 0 [S] A,13=1 B,0=2 [FILE_INFO] __rev,13=1"},
        {"typed 0 is typed text", std::string("[S]\nK,0=v\n") + kInfo,
         "rev 1 [S] K,0=v [FILE_INFO] __rev,13=1"},
        {"typed file without FILE_INFO", "[S]\nA,13=1\nB,35=x\n", "rev 0 [S] A,13=1 B,35=x"},
        {"FILE_INFO gives the revision", "[S]\nA,13=1\n[FILE_INFO]\n__rev,13=3\n",
         "rev 3 [S] A,13=1 [FILE_INFO] __rev,13=3"},
        {"CR: ends a line before LF, else a byte; dropped at the end",
         "[S]\r\nA,35=x\ry\r\n\r\nB,35=z\r\r\nC,35=w\r", "rev 0 [S] A,35=x\ry B,35=z\r C,35=w"},
        {"duplicate sections and keys are kept in order", "[S]\nK,13=1\nK,13=2\n[T]\n[S]\nK,13=3\n",
         "rev 0 [S] K,13=1 K,13=2 [T] [S] K,13=3"},
        {"empty section name", "[]\nK,13=1\n[x]y]\n", "rev 0 [] K,13=1 [x]"},
        {"header line is only a header", "[A]x=1\n[B\n[B=2\n", "rev 0 [A] [B,0=2"},
        {"lines without '=' and comment lines are skipped", "[S]\njunk\n#K,13=1\n\n", "rev 0 [S]"},
        {"code 38 and above hold no value", "[S]\nK,38=abc\nL,-1=x\n", "rev 0 [S] K,38=- L,255=-"},
        {"comma at the start is not a type", std::string("[S]\n,13=5\n") + kInfo,
         "rev 1 [S] ,13,0=5 [FILE_INFO] __rev,13=1"},
        {"comma after '=' is untyped", "[S]\nK=a,1\n", "rev 0 [S] K,0=a,1"},
        {"a NUL byte ends the line", std::string("[S]\nK,35=ab\0cd\n", 14), "rev 0 [S] K,35=ab"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        RDb db;
        EXPECT_EQ(c.dump, ReadDump(dir, c.in, db)) << c.what;
    }
}

TEST(RDbText, KeyBeforeAnySectionIsSkippedWithADiagnostic) {
    RLogState saved = LogState();
    LogState().mask = LOG_CAT_LIBRARY;
    LogState().error = &RecordError;
    LoggedErrors().clear();
    TempDir dir;
    RDb db;
    std::string dump = ReadDump(dir, "K,13=1\nL=2\n[S]\nM,13=3\n", db);
    LogState() = saved;
    EXPECT_EQ("rev 0 [S] M,13=3", dump);
    EXPECT_EQ(std::vector<std::string>(2, "Null section, skipping key!!\n"), LoggedErrors());
}

TEST(RDbText, ReadResultAndFileName) {
    TempDir dir;
    RDb db;
    EXPECT_EQ(0, db.Read((dir / "missing").c_str(), RDB_INI));
    WriteBytes(dir / "empty.ini", "");
    EXPECT_EQ(0, db.Read((dir / "empty").c_str(), RDB_INI));
    EXPECT_STREQ("", db.Name());

    WriteBytes(dir / "junk.ini", "no keys at all");
    EXPECT_EQ(1, db.Read((dir / "junk").c_str(), RDB_INI));
    EXPECT_EQ(dir / "junk.ini", db.Name());
    EXPECT_EQ("rev 0", Dump(db));

    // A failed read empties the database and keeps the former name.
    db.SetS32("k", 1, "S");
    EXPECT_EQ(0, db.Read((dir / "missing").c_str(), RDB_INI));
    EXPECT_EQ("rev 1", Dump(db));
    EXPECT_EQ(dir / "junk.ini", db.Name());

    // The binary kinds of game platforms are neither read nor written.
    WriteBytes(dir / "game.bin.pc", "[S]\n");
    EXPECT_EQ(0, db.Read((dir / "game").c_str(), RDB_BIN_PC));
    db.SetS32("k", 1, "S");
    EXPECT_EQ(0, db.Write((dir / "wii").c_str(), RDB_BIN_WII));
    EXPECT_FALSE(Exists(dir / "wii.bin.wii"));
}

TEST(RDbText, ExtensionIsAddedOnReadOnlyWhenThePathHasNone) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dir.old");
    std::string path = dir / "dir.old/texts";
    RDb db;
    db.SetString("k", "v", "S");
    ASSERT_EQ(1, db.Write(path.c_str(), RDB_INI));
    EXPECT_TRUE(Exists(path + ".ini"));
    EXPECT_EQ(0, db.Read(path.c_str(), RDB_INI));  // the '.' of dir.old counts
    WriteBytes(path, "[Plain]\n");
    EXPECT_EQ(1, db.Read(path.c_str(), RDB_INI));
    EXPECT_EQ("rev 0 [Plain]", Dump(db));  // no FILE_INFO: revision 0

    std::filesystem::create_directory(dir / "plain");
    ASSERT_EQ(1, db.Write((dir / "plain/texts").c_str(), RDB_CFG));
    EXPECT_TRUE(Exists(dir / "plain/texts.cfg+"));
    EXPECT_EQ(1, db.Read((dir / "plain/texts").c_str(), RDB_CFG));
    EXPECT_EQ("rev 0 [Plain] [FILE_INFO] __rev,13=0 TargetPlatform,13=4", Dump(db));
}

// ---------------------------------------------------------------------------
// Writer cases.

TEST(RDbText, FileInfoIsAddedOnceAndUpdatedWhereItStands) {
    TempDir dir;
    RDb db;
    db.SetS32("k", 1, "S");
    std::string first = WriteAndRead(db, dir);
    EXPECT_EQ(first, WriteAndRead(db, dir));
    EXPECT_EQ(Crlf("[S]\nk,13=1\n\n[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n"), first);

    RDb early;
    early.SetS32("__rev", 7, "FILE_INFO");
    early.SetS32("k", 1, "S");
    EXPECT_EQ(Crlf("[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n\n[S]\nk,13=1\n"),
              WriteAndRead(early, dir));
}

TEST(RDbText, NothingIsWrittenForADatabaseWithoutSections) {
    TempDir dir;
    WriteBytes(dir / "keep.ini", "old");
    RDb db;
    EXPECT_EQ(1, db.Write((dir / "keep").c_str(), RDB_INI));
    EXPECT_EQ(1, db.Write((dir / "none").c_str(), RDB_INI));
    EXPECT_EQ("old", ReadBytes(dir / "keep.ini"));
    EXPECT_FALSE(Exists(dir / "none.ini"));
}

TEST(RDbText, ReadOnlyTargetIsReplaced) {
    TempDir dir;
    WriteBytes(dir / "ro.ini", "old");
    std::filesystem::permissions(dir / "ro.ini", std::filesystem::perms::owner_read);
    RDb db;
    db.SetS32("k", 1, "S");
    EXPECT_EQ(Crlf("[S]\nk,13=1\n\n[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n"),
              WriteAndRead(db, dir, "ro"));
}

TEST(RDbText, CommentKeysAndEmptyNamesAreWrittenAsTheirOwnLines) {
    TempDir dir;
    RDb db;
    db.SetString("# generated, do not edit", "ignored", "S");
    db.SetString("", "ignored", "S");
    db.SetS32("k", 1, "S");
    db.SetS32(",odd", 2, "S");  // read back under its own name
    EXPECT_EQ(Crlf("[S]\n# generated, do not edit\n\nk,13=1\n,odd=2\n\n"
                   "[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n"),
              WriteAndRead(db, dir));
    RDb back;
    ASSERT_EQ(1, back.Read((dir / "out").c_str(), RDB_INI));
    EXPECT_EQ(2, back.GetS32(",odd", "S"));
    EXPECT_EQ(1, back.Revision());
}

TEST(RDbText, UnreadableFilesAreDroppedOnWriteAndCodesAbove37KeepNoValue) {
    TempDir dir;
    RDb db;
    ReadDump(dir,
             "# a comment\n\n[S]\nK,40=abc\n\n\nL,13=1 # one\n[FILE_INFO]\n__rev,13=1\n"
             "TargetPlatform,13=5\n",
             db);
    EXPECT_EQ(Crlf("[S]\nK,40=\nL,13=1\n\n[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n"),
              WriteAndRead(db, dir));
}

// Revision 0 (an untyped or FILE_INFO-less file): text values are written as
// they were read, typed values in their own form, FILE_INFO included.
TEST(RDbText, RevisionZeroDatabaseIsWrittenReadably) {
    TempDir dir;
    RDb db;
    ReadDump(dir, "[S]\nNum=2\nMax,9=4294967295\nName,35=x\nV,20=1,2\n", db);
    ASSERT_EQ(0, db.Revision());
    EXPECT_EQ(2, db.GetS32("Num", "S"));
    EXPECT_EQ(Crlf("[S]\nNum,13=2\nMax,9=4294967295\nName,35=x\nV,20=1.0000,2.0000\n\n"
                   "[FILE_INFO]\n__rev,13=0\nTargetPlatform,13=5\n"),
              WriteAndRead(db, dir));
    RDb back;
    ReadDump(dir, ReadBytes(dir / "out.ini"), back);
    EXPECT_EQ(0, back.Revision());
    EXPECT_EQ(4294967295u, back.GetU32("Max", "S"));
    EXPECT_EQ(2, back.GetS32("Num", "S"));
}

TEST(RDbText, EveryTypeCodeRoundTripsInItsWrittenForm) {
    std::string in = "[Values]\n";
    const char* texts[] = {"text",
                           "1.5000",
                           "-2.2500",
                           "0.0000",
                           "3.1416",
                           "-0.5000",
                           "12.0000",
                           "255",
                           "65535",
                           "4294967295",
                           "DEADBEEF",
                           "-128",
                           "-32768",
                           "-2147483648",
                           "0",
                           "AB",
                           "FFFF",
                           "7FFFFFFF",
                           "1234",
                           "-1,2",
                           "0.1250,-8.0000",
                           "-1,0,127",
                           "-300,0,300",
                           "-1,2,-3",
                           "1.0000,2.0000,3.0000",
                           "0.0000,0.0000,0.0000",
                           "1.0000,0.0000,-1.0000",
                           "4.0000,5.0000,6.0000",
                           "7.0000,8.0000,9.0000",
                           "0.5000,0.5000,0.5000",
                           "1.0000,2.0000,3.0000,4.0000",
                           "0.0000,0.0000,0.0000,1.0000",
                           "-1.0000,-2.0000,-3.0000,-4.0000",
                           "9.5000,8.5000,7.5000",
                           "Data\\Level,1,65535",
                           "Player #1 = \"best\", \\n",
                           "models/tree,12",
                           "fx/Smoke"};
    for (int code = 0; code <= 37; code++)
        in += "K" + std::to_string(code) + "," + std::to_string(code) + "=" + texts[code] + "\n";
    in += "K40,40=\n\n[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n";
    TempDir dir;
    RDb db;
    ReadDump(dir, Crlf(in), db);
    EXPECT_EQ(Crlf(in), WriteAndRead(db, dir));
}

// ---------------------------------------------------------------------------
// Mends.

TEST(RDbText, HashInATextValueSurvivesSaveAndReload) {
    TempDir dir;
    RDb db;
    db.SetString("TXT_TEAM", "Player #1 # not a comment", "Texts");
    db.SetString("TXT_HASH", "#", "Texts");
    WriteAndRead(db, dir);
    RDb back;
    ASSERT_EQ(1, back.Read((dir / "out").c_str(), RDB_INI));
    EXPECT_STREQ("Player #1 # not a comment", back.GetString("TXT_TEAM", "Texts"));
    EXPECT_STREQ("#", back.GetString("TXT_HASH", "Texts"));
}

TEST(RDbText, LinesOfAnyLengthAreWrittenAndRead) {
    TempDir dir;
    std::string longText;
    for (int i = 0; longText.size() < 300000; i++)
        longText += "word" + std::to_string(i) + " ";
    RDb db;
    db.SetString("LONG", longText.c_str(), "Texts");
    db.SetString(std::string(5000, 'k').c_str(), "short", "Texts");
    db.SetS32("after", 1, "Texts");
    WriteAndRead(db, dir);
    RDb back;
    ASSERT_EQ(1, back.Read((dir / "out").c_str(), RDB_INI));
    EXPECT_EQ(longText, back.GetString("LONG", "Texts"));
    EXPECT_EQ(longText.size() + 1, back.Section(0).Key(0).Size());
    EXPECT_STREQ("short", back.GetString(std::string(5000, 'k').c_str(), "Texts"));
    EXPECT_EQ(1, back.GetS32("after", "Texts"));
}

// The reader takes files in blocks of a megabyte: lines that straddle blocks,
// one longer than a block, and a zero byte in a line that straddles the
// second boundary are read as in a small file (the zero byte ends its line's
// value and is reported by line).
TEST(RDbText, LargeFilesReadAcrossBlocksLikeSmallOnes) {
    TempDir dir;
    const std::string longValue(1500000, 'x');
    const size_t boundary = 2u << 20;
    std::string file = "[Texts]\r\n";
    uint32_t lines = 1;
    uint32_t zeroLine = 0;
    int zeroKey = -1;
    for (int i = 0; i < 100000; i++) {
        std::string value = i == 50 ? longValue : "value " + std::to_string(i);
        if (zeroLine == 0 && file.size() + 3000 >= boundary) {
            value += std::string(1, '\0') + std::string(3000, 'z');
            zeroLine = lines + 1;
            zeroKey = i;
        }
        file += "K" + std::to_string(i) + ",35=" + value + (i % 2 ? "\r\n" : "\n");
        lines++;
    }
    ASSERT_GT(file.size(), boundary + (1u << 20));
    WriteBytes(dir / "big.ini", file);
    RDb db;
    ASSERT_EQ(1, db.Read((dir / "big.ini").c_str(), RDB_INI));
    EXPECT_EQ(lines, db.LastRead().lines);
    EXPECT_EQ(zeroLine, db.LastRead().zeroByteLine);
    EXPECT_EQ(ContentHashOf(file), db.LastRead().contentHash);
    EXPECT_EQ(file.size(), db.LastRead().contentBytes);
    ASSERT_EQ(100000u, db.Section(0).KeyCount());
    EXPECT_EQ(longValue, db.GetString("K50", "Texts"));
    for (int i : {0, 49, 51, zeroKey - 1, zeroKey, zeroKey + 1, 99999}) {
        std::string key = "K" + std::to_string(i);
        EXPECT_EQ("value " + std::to_string(i), db.GetString(key.c_str(), "Texts")) << key;
    }
}

// The read hashes the bytes of the file as they are, before any decoding,
// with the save journal's hash: the editor knows a file it read unchanged by
// it without reading the file again.
TEST(RDbText, TheReadHashesTheFileAsItIsOnDisk) {
    TempDir dir;
    const std::string plain = "[Texts]\r\nK,35=Caf\xE9\r\n";
    const std::string withMark[] = {
        plain,
        "\xEF\xBB\xBF[Texts]\r\nK,35=Caf\xC3\xA9\r\n",
        std::string("\xFF\xFE[\0T\0e\0x\0t\0s\0]\0\r\0\n\0K\0=\0\xE9\0\r\0\n\0", 30),
    };
    for (const std::string& bytes : withMark) {
        WriteBytes(dir / "t.ini", bytes);
        RDb db;
        ASSERT_EQ(1, db.Read((dir / "t.ini").c_str(), RDB_INI));
        EXPECT_EQ(ContentHashOf(bytes), db.LastRead().contentHash) << db.LastRead().encoding;
        EXPECT_EQ(bytes.size(), db.LastRead().contentBytes) << db.LastRead().encoding;
    }
}

// A write that fails part-way (here: the file size limit) leaves the old file
// as it was, with nothing beside it, and gives 0. The file layer reports the
// short write as a failed check; the recorder lets the write carry on.
TEST(RDbText, FailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    std::string old = Crlf(kEnglishIni);
    WriteBytes(dir / "English.ini", old);
    RDb db;
    for (int i = 0; i < 20000; i++)
        db.SetString(("TXT_" + std::to_string(i)).c_str(), "a translation of some length", "Texts");

    int result;
    {
        rdbtest::CheckRecorder checks;
        {
            FileSizeLimit limit(64 * 1024);
            result = db.Write((dir / "English").c_str(), RDB_INI);
        }
        // A full disk fails the write by its result, never through a check.
        EXPECT_EQ(0u, checks.Reports().size());
    }
    EXPECT_EQ(0, result);
    EXPECT_EQ(old, ReadBytes(dir / "English.ini"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        files += entry.is_regular_file();
    EXPECT_EQ(1, files);
    EXPECT_EQ(0, db.Write((dir / "no/such/folder").c_str(), RDB_INI));
}

// The key-by-key writer gives the bytes the database gives for the same keys,
// names the typed line cannot hold and blocks of output included; a write
// that fails leaves the old file.
TEST(RDbText, TheKeyByKeyWriterWritesWhatTheDatabaseWrites) {
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> keys = {
        {"TXT_A", "plain"}, {"# a comment", "ignored"}, {"", "ignored"},
        {",odd", "kept"},   {"TXT_EMPTY", ""},          {"TXT_LONG", std::string(300000, 'x')}};
    for (int i = 0; i < 30000; i++)
        keys.emplace_back("TXT_" + std::to_string(i), "translation " + std::to_string(i));
    RDb db;
    RDbTextWriter writer;
    ASSERT_TRUE(writer.Open((dir / "streamed").c_str(), RDB_INI));
    writer.AddSection("Texts");
    for (const auto& [name, text] : keys) {
        db.SetString(name.c_str(), text.c_str(), "Texts");
        writer.AddString(name, text);
    }
    ASSERT_TRUE(writer.Finish());
    EXPECT_TRUE(ReadBytes(dir / "streamed.ini") == WriteAndRead(db, dir, "held"));

    WriteBytes(dir / "English.ini", "old");
    RDbTextWriter failing;
    ASSERT_TRUE(failing.Open((dir / "English").c_str(), RDB_INI));
    bool finished;
    {
        FileSizeLimit limit(64 * 1024);
        failing.AddSection("Texts");
        for (const auto& [name, text] : keys)
            failing.AddString(name, text);
        finished = failing.Finish();
    }
    EXPECT_FALSE(finished);
    EXPECT_EQ("old", ReadBytes(dir / "English.ini"));
}
