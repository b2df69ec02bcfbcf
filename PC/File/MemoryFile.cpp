/*
 * Holds an anonymous Linux memory file that libraries reopen through its /proc/self/fd name;
 * without one, handle stays -1 and Assign and ReadAll return false.
 */
#include "PC/File/MemoryFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "PC/File/WholeIO.h"

MemoryFile::MemoryFile() {
#if defined(__linux__)
    handle = ::memfd_create("scrivane", MFD_CLOEXEC);
    if (handle >= 0)
        path = "/proc/self/fd/" + std::to_string(handle);
#endif
    // Elsewhere the file is not made, and its users report that they could
    // not do their work.
}

MemoryFile::~MemoryFile() {
    if (handle >= 0)
        ::close(handle);
}

bool MemoryFile::Assign(const std::string& bytes) {
    // Emptied first, or 3 bytes written over 10 would leave 7 old ones behind.
    if (handle < 0 || ::ftruncate(handle, 0) != 0)
        return false;
    return WriteFullyAt(handle, bytes.data(), bytes.size(), 0);
}

bool MemoryFile::ReadAll(std::string& bytes) const {
    bytes.clear();
    struct stat info;
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return false;
    // Sized from fstat, since a library may have changed the length through Path.
    bytes.resize((size_t)info.st_size);
    return ReadFullyAt(handle, &bytes[0], bytes.size(), 0);
}
