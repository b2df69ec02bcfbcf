#include "PC/File/MemoryFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    if (handle < 0 || ::ftruncate(handle, 0) != 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::pwrite(handle, bytes.data() + done, bytes.size() - done, (off_t)done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += (size_t)wrote;
    }
    return true;
}

bool MemoryFile::ReadAll(std::string& bytes) const {
    bytes.clear();
    struct stat info;
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return false;
    bytes.resize((size_t)info.st_size);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::pread(handle, &bytes[done], bytes.size() - done, (off_t)done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += (size_t)got;
    }
    return true;
}
