// A file that lives in memory only, reachable by a path while it is open: for
// libraries that read or write only through file names. Nothing is put on a
// disk or in a temporary folder, so no missing or full TMPDIR can stop a
// command, and a file read through the project's safe reader reaches such a
// library as the bytes that were checked, not as the name again.
#pragma once

#include <string>

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Whether the file could be made; when not, Path is "".
    bool IsOpen() const { return handle >= 0; }
    // A name under which the library opens this file again, for reading or
    // for writing it from the start.
    const std::string& Path() const { return path; }
    // Replaces the content by bytes; false when it could not be written.
    bool Assign(const std::string& bytes);
    // The whole content, as written through Path or Assign.
    bool ReadAll(std::string& bytes) const;

private:
    int handle = -1;
    std::string path;
};
