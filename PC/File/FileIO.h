// RFile: the library's file object. Reading goes through one 131072-byte
// window; writing replaces the target only once everything was written (a
// temporary file in the same folder is renamed over it on Close). Beside it,
// the process-wide stack of working directories.
#pragma once

#include <cstdint>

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
    ~RFile();

    // 0 on success, -1 for a missing, unreadable, empty or uncreatable file.
    int Open(const char* path, uint16_t flags);
    // Copies up to n bytes from the position; returns the count copied.
    int Read(void* dst, int n);
    // One line without its terminator into out; 1 when a line was read, 0 at
    // the end of the file. Lines may be of any length.
    static int ReadLine(RFile& file, RString& out);
    void Seek(int offset, int mode);
    // Returns whether all n bytes were written; a short write is reported.
    bool Write(const void* data, int n);
    // For a file opened with RFILE_WRITE: completes the replacement of the
    // target and returns whether it succeeded (the old file stays otherwise).
    bool Close();

    int Position() const { return position; }
    int Size() const { return size; }
    bool IsOpen() const { return handle >= 0; }

private:
    char* buffer = nullptr;
    int32_t position = 0;
    int32_t size = 0;
    int handle = -1;
    int32_t windowEnd = 0;
    uint16_t flags = 0;
    PathString target;    // the file being replaced (RFILE_WRITE)
    PathString tempPath;  // where it is written until Close
    bool writeFailed = false;
};

int PushDir(int lock);
int PopDir(int lock);
// 1 on success, 0 on failure.
int ChangeDir(const char* path, int push);
