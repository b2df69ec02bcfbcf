/*
 * Exercises RFile and RFileBatch on real files in a temporary folder that is new for each test.
 * Reads are compared with known bytes across window boundaries; writes are judged by what the
 * target holds before and after Close or Commit, and by the folder listing, which would show a
 * forgotten temporary. Replaceable write and rename functions bring about failures that a healthy
 * disk would not give. Failed checks go to the capturing base class and error lines to a static
 * list, so a test can tell misuse from an ordinary I/O failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Common/Debug/Log.h"
#include "PC/File/FileIO.h"
#include "tests/Common/CheckCapture.h"

namespace fs = std::filesystem;

namespace {

// Failed checks are recorded, not fatal.
class RFileTest : public CheckCapture {
protected:
    void SetUp() override {
        CheckCapture::SetUp();
        // The whole log state is copied before it is changed, so that TearDown can put it back for
        // later tests.
        savedLog = LogState();
        // The list is static and would otherwise still hold the lines of an earlier test.
        loggedErrors.clear();
        LogState().mask = 0xFFFFFFFFu;
        LogState().error = RecordError;
        std::string pattern = (fs::temp_directory_path() / "rfile-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters in pattern, which is why folder
        // is set from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        fs::remove_all(folder);
        LogState() = savedLog;
        CheckCapture::TearDown();
    }

    // Static because the log takes a plain function with no object to go with it; this is also why
    // the list it fills is static.
    static void RecordError(const char* fmt, va_list args) {
        RString line;
        line.FormatArgs(fmt, args);
        loggedErrors.push_back(line.c_str());
    }
    static inline std::vector<std::string> loggedErrors;
    RLogState savedLog;

    std::string PathOf(const char* name) const { return (folder / name).string(); }

    void Put(const std::string& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Hidden files are listed too, so a temporary cannot escape the comparisons. The order of a
    // directory listing is unspecified: sort the names before comparing more than one.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Every line ReadLine gives until it returns 0; the end must then stay 0.
    static std::vector<std::string> AllLines(RFile& file) {
        std::vector<std::string> lines;
        RString line;
        while (RFile::ReadLine(file, line) == 1)
            lines.push_back(line.c_str());
        // The call that reports the end also has to clear the line, so the last text is not left
        // in it.
        EXPECT_STREQ(line.c_str(), "");
        EXPECT_EQ(RFile::ReadLine(file, line), 0);
        return lines;
    }

    fs::path folder;
};

// 0..255 repeating with a twist, so a byte from the wrong offset shows.
std::string Pattern(size_t n) {
    std::string bytes(n, 0);
    // The i / 251 term breaks the period of 256 that i * 7 alone would have: byte 0 is 0, while
    // byte 256 is (1792 + 1) & 0xFF = 1. Data taken from exactly one such period away therefore
    // differs.
    for (size_t i = 0; i < n; i++)
        bytes[i] = (char)((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST_F(RFileTest, OpenFailsForMissingEmptyOrUnnamedFiles) {
    Put(PathOf("empty.ini"), "");
    fs::create_directory(PathOf("sub"));
    struct Case {
        std::string path;
        uint16_t flags;
    } cases[] = {
        {PathOf("missing.ini"), RFILE_READ},
        {PathOf("empty.ini"), RFILE_READ},
        {PathOf("sub"), RFILE_READ},
        {"", RFILE_READ},
        {"", RFILE_WRITE},
        {PathOf("no/such/folder.ini"), RFILE_WRITE},
        {PathOf("sub"), RFILE_WRITE},
        {PathOf("empty.ini"), 0},
    };
    for (const Case& c : cases) {
        RFile file;
        // The last case names an existing file but asks for neither reading nor writing, and that
        // is refused as well.
        EXPECT_EQ(file.Open(c.path.c_str(), c.flags), -1) << c.path << " flags " << c.flags;
        EXPECT_FALSE(file.IsOpen()) << c.path;
    }
    RFile file;
    file.Open(PathOf("missing.ini").c_str(), RFILE_READ);
    // After a failed open, size and position are -1, which cannot be mistaken for an empty file or
    // its start.
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Position(), -1);
    // The two entries are empty.ini and sub, made above.
    EXPECT_EQ(Entries().size(), 2u) << "a failed open must create nothing";
}

TEST_F(RFileTest, ReadLineFollowsTheLineEndRules) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\n\r\nb", {"a", "", "b"}},
        {"ab\r", {"ab"}},            // a final carriage return is dropped
        {"a\n\r", {"a"}},            // a last line of a lone CR is no line
        {"a\rb\nc", {"a\rb", "c"}},  // CR before another byte stays in the line
        {"\rx\r\n", {"\rx"}},        // ... also as the first byte of a line
        {"a\r\r\nb", {"a\r", "b"}},  // CR, then CR LF
        {"\n\n", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {"x", {"x"}},
        {"\xE9t\xE9\n", {"\xE9t\xE9"}},  // bytes above 127 are ordinary bytes
    };
    // In the first case LF ends "a", CR LF ends an empty line, and "b" counts as a line although
    // nothing ends it. So an empty line in the middle is kept, while no extra one is added after a
    // final line end.
    for (const Case& c : cases) {
        Put(PathOf("lines.txt"), c.bytes);
        RFile file;
        ASSERT_EQ(file.Open(PathOf("lines.txt").c_str(), RFILE_READ), 0);
        // PrintToString escapes the CR and LF bytes, which would be unreadable in a failure
        // message.
        EXPECT_EQ(AllLines(file), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST_F(RFileTest, ReadLineCrossesTheWindowAndTakesLinesOfAnyLength) {
    // The CR LF of the first line straddles the window boundary; the second
    // line spans more than two windows.
    std::string first(RFILE_WINDOW - 1, 'x');
    // Has to be longer than two windows, so that at least one whole window lies inside the line
    // and its parts must be joined more than once.
    std::string second = Pattern(2 * RFILE_WINDOW + 1000);
    // CR and LF would act as line ends or be dropped, and a zero byte would cut the text that
    // AllLines copies through c_str.
    for (char& c : second) {
        if (c == '\n' || c == '\r' || c == 0)
            c = '.';
    }
    // With RFILE_WINDOW - 1 bytes before it, the CR is the last byte of the first window and the
    // LF the first of the second. The file ends in a lone CR, which must not show up in "end".
    Put(PathOf("long.txt"), first + "\r\n" + second + "\nend\r");

    RFile file;
    ASSERT_EQ(file.Open(PathOf("long.txt").c_str(), RFILE_READ), 0);
    std::vector<std::string> lines = AllLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(lines[2], "end");
}

TEST_F(RFileTest, ReadCopiesAcrossWindowsAndStopsAtTheEnd) {
    // The 17 extra bytes keep the end of the file off a window boundary, so the last window is a
    // partial one.
    const int total = 3 * RFILE_WINDOW + 17;
    std::string bytes = Pattern(total);
    Put(PathOf("data.bin"), bytes);
    RFile file;
    ASSERT_EQ(file.Open(PathOf("data.bin").c_str(), RFILE_READ), 0);
    EXPECT_EQ(file.Size(), total);

    // Odd-sized reads from the start, each crossing or ending near a boundary.
    std::string copy;
    std::vector<char> chunk(100003);
    int got;
    // The last chunk is usually short; only a result of 0 or less ends the loop.
    while ((got = file.Read(chunk.data(), (int)chunk.size())) > 0)
        copy.append(chunk.data(), (size_t)got);
    // Compared as a bool, so that a mismatch does not print several windows of binary data.
    EXPECT_TRUE(copy == bytes);
    EXPECT_EQ(file.Position(), total);

    // A short read just across the first boundary, then backwards in the file.
    char small[40];
    // Ten bytes come from before the boundary and thirty from after it, which leaves the position
    // at RFILE_WINDOW + 30.
    file.Seek(RFILE_WINDOW - 10, SEEKSTART);
    ASSERT_EQ(file.Read(small, 40), 40);
    EXPECT_EQ(std::string(small, 40), bytes.substr(RFILE_WINDOW - 10, 40));
    // From RFILE_WINDOW + 30, going back 45 gives RFILE_WINDOW - 15: the read has to return to the
    // window before the current one.
    file.Seek(-45, SEEKCUR);
    ASSERT_EQ(file.Read(small, 5), 5);
    EXPECT_EQ(std::string(small, 5), bytes.substr(RFILE_WINDOW - 15, 5));

    // Five bytes are left, so a request for 40 returns 5 and the next one 0.
    file.Seek(-5, SEEKEND);
    EXPECT_EQ(file.Read(small, 40), 5);
    EXPECT_EQ(std::string(small, 5), bytes.substr(total - 5));
    EXPECT_EQ(file.Read(small, 40), 0);
    file.Seek(0, 7);  // an unknown mode changes nothing
    EXPECT_EQ(file.Position(), total);
}

TEST_F(RFileTest, WriteReplacesTheTargetOnCloseEvenWhenReadOnly) {
    std::string target = PathOf("Languages.ini");
    Put(target, "old content that is longer than the new one\r\n");
    // Replacing a file by a rename needs write permission on its folder, not on the file, so a
    // read-only target is no obstacle.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);

    RFile file;
    ASSERT_EQ(file.Open(target.c_str(), RFILE_WRITE), 0);
    EXPECT_TRUE(file.Write("[Groups]\r\n", 10));
    EXPECT_TRUE(file.Write("a=1\r\n", 5));
    // Both writes have succeeded by now, yet the new bytes must be somewhere other than in the
    // target.
    EXPECT_EQ(Get(target), "old content that is longer than the new one\r\n")
        << "the target changes only on Close";
    EXPECT_TRUE(file.Close());

    EXPECT_EQ(Get(target), "[Groups]\r\na=1\r\n");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask removes the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0444u) << "the replaced file keeps its permission bits";
    EXPECT_EQ(Entries(), std::vector<std::string>{"Languages.ini"});

    // Without an existing target there is no old file to take permissions from, and Close has to
    // create one.
    RFile fresh;
    ASSERT_EQ(fresh.Open(PathOf("new.ini").c_str(), RFILE_WRITE), 0);
    EXPECT_TRUE(fresh.Write("x", 1));
    EXPECT_TRUE(fresh.Close());
    EXPECT_EQ(Get(PathOf("new.ini")), "x");
}

TEST_F(RFileTest, WritingThroughALinkReplacesTheFileItNames) {
    fs::create_directory(folder / "real");
    Put(PathOf("real/English.ini"), "old");
    fs::create_symlink(folder / "real" / "English.ini", folder / "English.ini");

    RFile file;
    ASSERT_EQ(file.Open(PathOf("English.ini").c_str(), RFILE_WRITE), 0);
    EXPECT_TRUE(file.Write("new", 3));
    EXPECT_TRUE(file.Close());
    // A rename onto the link's own path would have turned the link into a regular file and left
    // the real one old.
    EXPECT_TRUE(fs::is_symlink(folder / "English.ini"));
    EXPECT_EQ(Get(PathOf("real/English.ini")), "new");
    // The real folder is counted because a temporary made next to the real file would not show in
    // Entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator()), 1)
        << "no temporary left beside the file";
}

// Writes through the real system call until the budget is spent, then fails
// as a full disk does.
long writeBudget = 0;
// Can write less than it was asked to, as the system call may: with 100 left and 4096 wanted it
// writes 100 and returns 100, and the next call fails with ENOSPC.
long WriteWithinBudget(int handle, const void* data, unsigned long n) {
    if (writeBudget <= 0) {
        errno = ENOSPC;
        return -1;
    }
    unsigned long now = n < (unsigned long)writeBudget ? n : (unsigned long)writeBudget;
    long written = (long)::write(handle, data, now);
    // The budget falls by what was really written, so an error or a short write of the system call
    // is not charged in full.
    if (written > 0)
        writeBudget -= written;
    return written;
}

TEST_F(RFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string target = PathOf("English.ini");
    const std::string old = Pattern(5000);
    const std::string block = Pattern(4096);
    // Budgets: fail inside the first block, on a block boundary, and late.
    for (long budget : {100L, 4096L, 3 * 4096L + 1}) {
        Put(target, old);
        writeBudget = budget;
        // The former function is kept, because the replacement stays in force for every RFile
        // until it is set back.
        RFileWriteFn previous = SetRFileWriteFunction(WriteWithinBudget);

        RFile file;
        ASSERT_EQ(file.Open(target.c_str(), RFILE_WRITE), 0);
        int accepted = 0;
        // Five blocks are 20480 bytes, more than the largest budget of 12289, so each round runs
        // into the failure.
        for (int i = 0; i < 5; i++)
            accepted += file.Write(block.data(), (int)block.size()) ? 1 : 0;
        // Only blocks that fit whole count as accepted: budgets of 100, 4096 and 12289 give 0, 1
        // and 3. After the first failure no later Write may succeed.
        EXPECT_EQ(accepted, (int)(budget / 4096)) << "budget " << budget;
        EXPECT_FALSE(file.Close());
        SetRFileWriteFunction(previous);

        EXPECT_TRUE(Get(target) == old) << "budget " << budget;
        EXPECT_EQ(Entries(), std::vector<std::string>{"English.ini"}) << "budget " << budget;
        // A full disk is no programming error: no check, one line on the error
        // channel, and the failure in the results.
        EXPECT_TRUE(Reports().empty()) << "budget " << budget;
        // Several writes are refused in each round, but only the first failure may be logged.
        ASSERT_EQ(loggedErrors.size(), 1u) << "budget " << budget;
        // A result of 0 from rfind with position 0 means that the line begins with this text.
        EXPECT_EQ(loggedErrors[0].rfind("RFile::Write: error", 0), 0u) << loggedErrors[0];
        loggedErrors.clear();
    }
}

TEST_F(RFileTest, FailedCloseLeavesTheOldFile) {
    std::string target = PathOf("English.ini");
    Put(target, "old");
    RFile file;
    ASSERT_EQ(file.Open(target.c_str(), RFILE_WRITE), 0);
    EXPECT_TRUE(file.Write("new", 3));
    // Take the temporary away under the writer: the final rename fails.
    for (const std::string& name : Entries()) {
        // Entries has returned a finished list, so removing files does not disturb the loop.
        // Whatever is not the target must be the temporary.
        if (name != "English.ini")
            fs::remove(folder / name);
    }
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"English.ini"});
}

TEST_F(RFileTest, MisuseIsReported) {
    RFile unopened;
    char byte;
    EXPECT_EQ(unopened.Read(&byte, 1), 0);
    // The buffer passed in is valid: it is the unopened file that sets off the check, even though
    // its text speaks of a null pointer.
    EXPECT_EQ(TakeOnly().expr, "pBuf != NULL && \"RFile::Read: null pointer\"");
    EXPECT_FALSE(unopened.Write("x", 1));
    // Unlike a full disk, which gives only a log line, a write to a file that was never opened is
    // reported as a failed check.
    EXPECT_EQ(TakeOnly().expr, "bytesWritten==nBytes && \"RFile::Write: error\"");
}

}  // namespace

TEST_F(RFileTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    std::string fifo = PathOf("pipe.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A relative link target is resolved from the folder the link is in, not from the working
    // directory.
    fs::create_symlink("pipe.ini", folder / "link.ini");
    fs::create_symlink("gone.ini", folder / "broken.ini");
    fs::create_directory(folder / "dir.ini");
    Put(PathOf("empty.ini"), "");
    struct Case {
        std::string path;
        RFileFault fault;
    };
    // A FIFO with no writer would hold a blocking open for ever: the test
    // ending at all shows it was never opened.
    const Case cases[] = {{fifo, RFILE_FAULT_NOT_FILE},
                          {PathOf("link.ini"), RFILE_FAULT_NOT_FILE},
                          {"/dev/null", RFILE_FAULT_NOT_FILE},
                          {PathOf("dir.ini"), RFILE_FAULT_NOT_FILE},
                          {PathOf("broken.ini"), RFILE_FAULT_BROKEN_LINK},
                          {PathOf("none.ini"), RFILE_FAULT_MISSING},
                          {PathOf("empty.ini"), RFILE_FAULT_EMPTY}};
    for (const Case& c : cases) {
        RFile file;
        EXPECT_EQ(file.Open(c.path.c_str(), RFILE_READ), -1) << c.path;
        // Open returns -1 for all of these; only Fault tells the reasons apart.
        EXPECT_EQ(file.Fault(), c.fault) << c.path;
        // The missing and the empty path are left out, since writing to them is legitimate. For
        // the others a rename would put a regular file in the place of a pipe, device, folder or
        // link.
        if (c.fault == RFILE_FAULT_NOT_FILE || c.fault == RFILE_FAULT_BROKEN_LINK) {
            RFile writer;
            EXPECT_EQ(writer.Open(c.path.c_str(), RFILE_WRITE), -1)
                << c.path << ": never replaced by a file";
        }
    }
    struct stat info;
    // lstat looks at the path itself, so this shows that the pipe is still there after the refused
    // writes.
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(RFileTest, ABatchReplacesAllItsFilesOrNone) {
    Put(PathOf("a.ini"), "old a");
    Put(PathOf("b.ini"), "old b");
    ASSERT_EQ(chmod(PathOf("a.ini").c_str(), 0600), 0);
    {
        // The batch is not passed to the file: merely being alive, it makes Close hold back the
        // replacement.
        RFileBatch batch;
        RFile a;
        ASSERT_EQ(a.Open(PathOf("a.ini").c_str(), RFILE_WRITE), 0);
        EXPECT_TRUE(a.Write("new a", 5));
        // Inside a batch, success here means that the new content is complete, not that the target
        // has it.
        EXPECT_TRUE(a.Close());
        EXPECT_EQ(Get(PathOf("a.ini")), "old a") << "replaced only by Commit";
    }  // no Commit: as if a later file had failed
    EXPECT_EQ(Get(PathOf("a.ini")), "old a");
    EXPECT_EQ(Entries().size(), 2u) << "no temporary left";

    RFileBatch batch;
    for (const char* name : {"a.ini", "b.ini"}) {
        RFile file;
        ASSERT_EQ(file.Open(PathOf(name).c_str(), RFILE_WRITE), 0);
        EXPECT_TRUE(file.Write("new", 3));
        // Each file is destroyed before Commit runs, so the batch itself has to keep what the
        // later renames need.
        EXPECT_TRUE(file.Close());
    }
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(Get(PathOf("a.ini")), "new");
    EXPECT_EQ(Get(PathOf("b.ini")), "new");
    struct stat info;
    ASSERT_EQ(stat(PathOf("a.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "the permission bits are kept";
}

// A writer that never reaches Close, by an exception or an early return,
// leaves the target as it was: the destructor cannot know the file is whole.
TEST_F(RFileTest, AFileNotClosedByItsWriterNeverReplacesTheTarget) {
    std::string target = PathOf("English.ini");
    Put(target, "old");
    try {
        RFile file;
        ASSERT_EQ(file.Open(target.c_str(), RFILE_WRITE), 0);
        EXPECT_TRUE(file.Write("new and half", 12));
        // Unwinding destroys file before the handler is entered, so the checks below see what its
        // destructor did.
        throw std::runtime_error("failed while writing");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Get(target), "old");
    {
        RFile file;
        ASSERT_EQ(file.Open(target.c_str(), RFILE_WRITE), 0);
        EXPECT_TRUE(file.Write("new", 3));
    }  // returned without Close
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"English.ini"}) << "no temporary left";
}

namespace {

int renameCalls = 0;
int failingRename = 0;
// Fails just the call whose number equals failingRename and passes the others on. Counting begins
// at 1, so a failingRename of 0 lets every call through.
int RenameFailingOnce(const char* from, const char* to) {
    if (++renameCalls == failingRename) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

}  // namespace

// The third rename of a batch fails: the two files it already replaced get
// their old content back (a file the batch created goes again), and nothing
// of the batch stays in the folder.
TEST_F(RFileTest, ABatchPutsBackWhatItReplacedWhenALaterRenameFails) {
    // There is no b.ini yet, so undoing the batch has to delete it, while a.ini and c.ini must
    // keep their old content.
    Put(PathOf("a.ini"), "old a");
    Put(PathOf("c.ini"), "old c");
    ASSERT_EQ(chmod(PathOf("a.ini").c_str(), 0640), 0);
    RFileRenameFn previous = SetRFileRenameFunction(RenameFailingOnce);
    // Both values are globals, so the count is reset here, before the batch makes its first
    // rename.
    renameCalls = 0;
    failingRename = 3;
    bool committed = true;
    {
        // The inner block destroys the batch before the folder is examined, so its cleanup is part
        // of what is tested.
        RFileBatch batch;
        for (const char* name : {"a.ini", "b.ini", "c.ini"}) {
            RFile file;
            ASSERT_EQ(file.Open(PathOf(name).c_str(), RFILE_WRITE), 0);
            EXPECT_TRUE(file.Write("new", 3));
            EXPECT_TRUE(file.Close());
        }
        committed = batch.Commit();
    }
    // Set back only after the batch is gone, so the replacement also covers its destructor.
    SetRFileRenameFunction(previous);
    EXPECT_FALSE(committed);
    // Exactly three also means that putting the old files back does not go through the replaceable
    // function, which would have counted further calls.
    EXPECT_EQ(renameCalls, 3);
    EXPECT_EQ(Get(PathOf("a.ini")), "old a");
    EXPECT_EQ(Get(PathOf("c.ini")), "old c");
    std::vector<std::string> names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.ini", "c.ini"}));
    struct stat info;
    ASSERT_EQ(stat(PathOf("a.ini").c_str(), &info), 0);
    // Mode 0640 was set on the old a.ini before the batch, so content and permissions have to
    // return together.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file itself is back";
    // The failed rename is told by the result of Commit alone, with no line on the error channel.
    ASSERT_EQ(loggedErrors.size(), 0u);
}
