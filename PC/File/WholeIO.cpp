/*
 * Loop over positioned reads and writes until n bytes have moved, adding done to both the buffer
 * and the offset, so the descriptor's own file position is neither used nor changed.
 */
#include "PC/File/WholeIO.h"

#include <unistd.h>

#include <cerrno>

bool ReadFullyAt(int handle, char* dst, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(handle, dst + done, n - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early; dst may already hold part of the bytes.
        if (got <= 0)
            return false;
        done += (size_t)got;
    }
    return true;
}

bool WriteFullyAt(int handle, const char* src, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t wrote = ::pwrite(handle, src + done, n - done, (off_t)(offset + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += (size_t)wrote;
    }
    return true;
}
