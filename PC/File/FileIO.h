// RFile: the library's file object. Reading goes through one 131072-byte
// window; writing replaces the target only once everything was written (a
// temporary file in the same folder is renamed over it on Close). Beside it,
// the process-wide stack of working directories.
#pragma once

#include <cstdint>
#include <string>

#include "Common/String/RString.h"

extern const char* const kFileIOSource;  // "PC/File/FileIO"

enum : uint16_t { RFILE_READ = 1, RFILE_WRITE = 2 };
enum { SEEKSTART = 0, SEEKCUR = 1, SEEKEND = 2 };
constexpr int RFILE_WINDOW = 131072;
constexpr int RFILE_STACK_LEVEL = 8;

class RFile {
public:
    RFile() = default;
    RFile(const RFile&) = delete;
    RFile& operator=(const RFile&) = delete;
    // Closes the file; for RFILE_WRITE that completes the replacement unless a
    // write failed.
    ~RFile();

    // 0 on success, -1 for a missing, unreadable, empty or uncreatable file.
    // RFILE_WRITE creates the temporary file beside path; the target itself is
    // only touched by Close.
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
};

// The system call behind RFile::Write: (handle, data, n) -> bytes written or
// -1. Tests swap it to fail a write part-way; returns the previous function.
typedef long (*RFileWriteFn)(int handle, const void* data, unsigned long n);
RFileWriteFn SetRFileWriteFunction(RFileWriteFn fn);

// Each returns 1 when performed, 0 when refused (overflow, underflow, or a
// directory that cannot be entered). The lock flag is accepted for the
// callers' sake: the library creates no directory lock.
int PushDir(int lock);
int PopDir(int lock);
// 1 on success, 0 on failure.
int ChangeDir(const char* path, int push);
// The current level of the directory stack (0 when nothing is pushed).
int DirStackLevel();
