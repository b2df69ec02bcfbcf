// RFile: the library's file object. Reading goes through one 131072-byte
// window; writing replaces the target only once everything was written (a
// temporary file in the same folder is renamed over it on Close). Beside it,
// the process-wide stack of working directories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/String/RString.h"
#include "PC/File/ContentHash.h"

extern const char* const kFileIOSource;  // "PC/File/FileIO"

enum : uint16_t { RFILE_READ = 1, RFILE_WRITE = 2 };
enum { SEEKSTART = 0, SEEKCUR = 1, SEEKEND = 2 };
constexpr int RFILE_WINDOW = 131072;

// Why the last Open failed, or why a read stopped before the end of the file.
enum RFileFault : uint8_t {
    RFILE_FAULT_NONE,
    RFILE_FAULT_MISSING,      // no such file
    RFILE_FAULT_EMPTY,        // a regular file of 0 bytes (reading only)
    RFILE_FAULT_NOT_FILE,     // a folder, FIFO, socket or device, links followed
    RFILE_FAULT_BROKEN_LINK,  // a symbolic link to nothing
    RFILE_FAULT_UNREADABLE,   // exists, but the system refused to open it
    RFILE_FAULT_TOO_LARGE,    // beyond the 32-bit size of the file object
    RFILE_FAULT_READ_ERROR    // opened, but a read failed or the file shrank
};
constexpr int RFILE_STACK_LEVEL = 8;

class RFile {
public:
    RFile() = default;
    RFile(const RFile&) = delete;
    RFile& operator=(const RFile&) = delete;
    // Closes the file. A file open for writing that was not closed by its
    // writer (an early return, an exception) is discarded: only Close
    // replaces the target.
    ~RFile();

    // 0 on success, -1 for a missing, unreadable, empty or uncreatable file,
    // and for anything that is not a regular file once links are followed
    // (Fault says which). Reading looks at the file's type before opening it,
    // so a FIFO or a device is never opened and nothing blocks. RFILE_WRITE
    // creates the temporary file beside path; the target itself is only
    // touched by Close, and an existing target that is not a regular file is
    // refused.
    int Open(const char* path, uint16_t flags);
    // Copies up to n bytes from the position; returns the count copied.
    int Read(void* dst, int n);
    // One line without its terminator into out; 1 when a line was read, 0 at
    // the end of the file. Lines may be of any length.
    static int ReadLine(RFile& file, RString& out);
    void Seek(int offset, int mode);
    // Returns whether all n bytes were written; a short write is reported and
    // dooms the replacement (the target keeps its old content).
    bool Write(const void* data, int n);
    // Frees the window and closes the handle. For RFILE_WRITE: flushes the
    // temporary file to disk and renames it over the target; returns false,
    // leaving the old target as it was, when anything failed on the way.
    bool Close();

    // RFILE_FAULT_NONE unless the last Open failed or a read stopped early;
    // FaultErrno is the system's error number with it (0 when none).
    RFileFault Fault() const { return fault; }
    int FaultErrno() const { return faultErrno; }

    int Position() const { return position; }
    int Size() const { return size; }
    bool IsOpen() const { return handle >= 0; }

private:
    bool OpenForReading(const char* path);
    bool OpenForWriting(const char* path);
    bool FillWindow(int32_t start);
    int ReadByte();
    void DiscardTemporary();
    bool CommitTemporary();

    char* buffer = nullptr;
    int32_t position = 0;
    int32_t size = 0;
    int handle = -1;
    int32_t windowEnd = 0;
    int32_t windowStart = 0;
    uint16_t flags = 0;
    std::string target;    // the file being replaced (RFILE_WRITE)
    std::string tempPath;  // where it is written until Close
    bool writeFailed = false;
    ContentHash written;  // of every byte written, for the save journal
    RFileFault fault = RFILE_FAULT_NONE;
    int faultErrno = 0;
    // The replaced file's permission bits, owner and group, kept by Close.
    bool keepAttributes = false;
    uint32_t targetMode = 0;
    uint32_t targetOwner = 0;
    uint32_t targetGroup = 0;
};

// Makes the files written while it lives replace their targets together. Each
// RFILE_WRITE file's Close completes its temporary file (written, flushed,
// attributes set) but leaves the rename to Commit, which replaces every target
// at once. Without Commit (a later file failed), the destructor removes the
// temporaries and every target keeps its old content. Commit keeps the old
// targets and writes the save journal first (SaveJournal.h), so that a rename
// that fails puts the files already replaced back, and a process killed
// half-way is healed by the next program that opens the folder. One batch at
// a time, on the GUI thread.
// A file a batch put in place: what was written into it, and the file's
// serial number, by which a later look can tell it is still that file.
struct WrittenFile {
    std::string path;
    uint64_t size = 0;
    uint64_t hash = 0;  // ContentHash of every byte
    uint64_t inode = 0;
};

class RFileBatch {
public:
    // The journal goes into folder (ending in a separator), the one whose
    // readers heal it; by default the folder of the first file.
    explicit RFileBatch(const std::string& folder = "");
    ~RFileBatch();
    RFileBatch(const RFileBatch&) = delete;
    RFileBatch& operator=(const RFileBatch&) = delete;
    // Renames every completed temporary over its target; false, with every
    // target as it was before, when the journal could not be written or one
    // of the renames failed.
    bool Commit();
    // The files the last successful Commit put in place; empty otherwise.
    const std::vector<WrittenFile>& Written() const { return written; }

private:
    friend class RFile;
    struct Pending {
        std::string temporary;
        std::string target;
        std::string backup;  // the old target, kept by Commit
        uint64_t size;
        uint64_t hash;
        uint64_t inode;
    };
    void RestoreOldFiles(size_t renamed);

    std::string journalFolder;
    std::vector<Pending> pending;
    std::vector<WrittenFile> written;
};

// The system call behind RFile::Write: (handle, data, n) -> bytes written or
// -1. Tests swap it to fail a write part-way; returns the previous function.
typedef long (*RFileWriteFn)(int handle, const void* data, unsigned long n);
RFileWriteFn SetRFileWriteFunction(RFileWriteFn fn);

// The rename of a completed temporary over its target: (from, to) -> 0 or -1.
// Tests swap it to fail one rename of a batch; returns the previous function.
typedef int (*RFileRenameFn)(const char* from, const char* to);
RFileRenameFn SetRFileRenameFunction(RFileRenameFn fn);

// Each returns 1 when performed, 0 when refused (overflow, underflow, or a
// directory that cannot be entered). The lock flag is accepted for the
// callers' sake: the library creates no directory lock.
int PushDir(int lock);
int PopDir(int lock);
// 1 on success, 0 on failure.
int ChangeDir(const char* path, int push);
// The current level of the directory stack (0 when nothing is pushed).
int DirStackLevel();
