// RFile on POSIX file descriptors. Reads go through one window of
// RFILE_WINDOW bytes, so a line reader costs one system call per window, not
// per byte. Writes go to a temporary file beside the target, which replaces
// the target only after every byte reached the disk: a crash, a full disk or
// a failed close leaves the old file as it was.
#include "PC/File/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include "Common/Debug/Assert.h"
#include "Common/Debug/Log.h"
#include "PC/File/SaveJournal.h"

const char* const kFileIOSource = "PC/File/FileIO";

namespace {

long SystemWrite(int handle, const void* data, unsigned long n) {
    return (long)::write(handle, data, n);
}

RFileWriteFn writeFunction = SystemWrite;

RFileBatch* activeBatch = nullptr;

// Reads exactly n bytes at offset unless the file ends or fails first;
// returns the count read, with *err the system's error number of a failure.
int ReadAt(int handle, char* dst, int n, int32_t offset, int* err) {
    int got = 0;
    *err = 0;
    while (got < n) {
        ssize_t r = ::pread(handle, dst + got, (size_t)(n - got), (off_t)offset + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            *err = errno;
        if (r <= 0)
            break;
        got += (int)r;
    }
    return got;
}

int SystemRename(const char* from, const char* to) {
    return ::rename(from, to);
}

RFileRenameFn renameFunction = SystemRename;

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RFileRenameFn SetRFileRenameFunction(RFileRenameFn fn) {
    RFileRenameFn previous = renameFunction;
    renameFunction = fn ? fn : SystemRename;
    return previous;
}

RFileWriteFn SetRFileWriteFunction(RFileWriteFn fn) {
    RFileWriteFn previous = writeFunction;
    writeFunction = fn ? fn : SystemWrite;
    return previous;
}

RFile::~RFile() {
    // A file still open for writing here was never closed by its writer: it
    // failed, returned early or is being unwound by an exception, and what
    // it wrote may be a part. Only Close replaces the target.
    if (!target.empty())
        writeFailed = true;
    Close();
}

int RFile::Open(const char* path, uint16_t mode) {
    Close();
    buffer = nullptr;
    flags = mode;
    writeFailed = false;
    fault = RFILE_FAULT_NONE;
    faultErrno = 0;
    if (!(mode & (RFILE_READ | RFILE_WRITE)))
        return -1;
    bool opened = path != nullptr && path[0] != 0 &&
                  ((mode & RFILE_READ) ? OpenForReading(path) : OpenForWriting(path));
    if (!opened) {
        size = position = -1;
        return -1;
    }
    position = windowStart = windowEnd = 0;
    return 0;
}

namespace {

// The file's kind, links followed, without opening it.
RFileFault LookAt(const char* path, struct stat* info, int* err) {
    if (::stat(path, info) == 0) {
        *err = 0;
        return S_ISREG(info->st_mode) ? RFILE_FAULT_NONE : RFILE_FAULT_NOT_FILE;
    }
    *err = errno;
    struct stat link;
    if (*err == ENOENT && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode))
        return RFILE_FAULT_BROKEN_LINK;
    if (*err == ENOENT || *err == ENOTDIR)
        return RFILE_FAULT_MISSING;
    return RFILE_FAULT_UNREADABLE;
}

}  // namespace

bool RFile::OpenForReading(const char* path) {
    struct stat info;
    fault = LookAt(path, &info, &faultErrno);
    if (fault != RFILE_FAULT_NONE)
        return false;
    // O_NONBLOCK: should the file be swapped for a FIFO after the look, the
    // open returns at once and the second look below refuses it.
    handle = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        fault = errno == ENOENT ? RFILE_FAULT_MISSING : RFILE_FAULT_UNREADABLE;
        faultErrno = errno;
        return false;
    }
    if (::fstat(handle, &info) != 0) {
        fault = RFILE_FAULT_UNREADABLE;
        faultErrno = errno;
    } else if (!S_ISREG(info.st_mode)) {
        fault = RFILE_FAULT_NOT_FILE;
    } else if (info.st_size == 0) {
        fault = RFILE_FAULT_EMPTY;
    } else if (info.st_size > INT32_MAX) {
        fault = RFILE_FAULT_TOO_LARGE;
    } else {
        buffer = new (std::nothrow) char[RFILE_WINDOW];
        if (buffer == nullptr)
            fault = RFILE_FAULT_TOO_LARGE;
    }
    if (fault != RFILE_FAULT_NONE) {
        ::close(handle);
        handle = -1;
        return false;
    }
    size = (int32_t)info.st_size;
    return true;
}

bool RFile::OpenForWriting(const char* path) {
    // The target may be read-only (it is replaced all the same) but must be a
    // regular file when it exists: a folder, a FIFO or a device node is never
    // replaced by a file, nor is a link to nothing.
    struct stat info;
    int err = 0;
    fault = LookAt(path, &info, &err);
    if (fault == RFILE_FAULT_MISSING) {
        fault = RFILE_FAULT_NONE;
        keepAttributes = false;
    } else if (fault != RFILE_FAULT_NONE) {
        faultErrno = err;
        return false;
    } else {
        keepAttributes = true;
        targetMode = (uint32_t)(info.st_mode & 07777);
        targetOwner = (uint32_t)info.st_uid;
        targetGroup = (uint32_t)info.st_gid;
    }
    target = path;
    // A symbolic link is followed, so that the file it names is replaced and
    // the link stays a link.
    char linked[PATH_MAX];
    if (::lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(path, linked) != nullptr)
        target = linked;
    for (unsigned attempt = 0; attempt < 100 && handle < 0; attempt++) {
        tempPath = SideFileName(target, "tmp");
        handle = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno != EEXIST)
            break;
    }
    if (handle < 0) {
        fault = RFILE_FAULT_UNREADABLE;
        faultErrno = errno;
        target.clear();
        tempPath.clear();
        return false;
    }
    size = 0;
    written = ContentHash();
    return true;
}

bool RFile::FillWindow(int32_t start) {
    int want = size - start < RFILE_WINDOW ? size - start : RFILE_WINDOW;
    int err = 0;
    int got = want > 0 && handle >= 0 ? ReadAt(handle, buffer, want, start, &err) : 0;
    if (got < want) {
        // An I/O error, or a file that shrank since it was opened: what is
        // read is not the whole file, and the caller must know.
        fault = RFILE_FAULT_READ_ERROR;
        faultErrno = err;
    }
    if (got <= 0)
        return false;
    windowStart = start;
    windowEnd = start + got;
    return true;
}

int RFile::Read(void* dst, int n) {
    char* pBuf = buffer;
    if (!R_CHECK(kFileIOSource, pBuf != NULL && "RFile::Read: null pointer"))
        return 0;
    if (n <= 0 || position < 0 || position >= size)
        return 0;
    if (n > size - position)
        n = size - position;

    int copied = 0;
    while (copied < n) {
        if (position < windowStart || position >= windowEnd) {
            // The file may have shrunk since it was opened: stop at its end.
            if (!FillWindow(position - position % RFILE_WINDOW) || position >= windowEnd)
                break;
        }
        int chunk = windowEnd - position < n - copied ? windowEnd - position : n - copied;
        char* out = static_cast<char*>(dst) + copied;
        const char* in = buffer + (position - windowStart);
        if (!R_MEMCOPY(kFileIOSource, out, in, (size_t)chunk))
            break;
        position += chunk;
        copied += chunk;
    }
    return copied;
}

// The next byte (0..255) or -1 at the end; served from the window when it
// holds the position.
int RFile::ReadByte() {
    if (buffer != nullptr && position >= windowStart && position < windowEnd)
        return (unsigned char)buffer[position++ - windowStart];
    unsigned char c;
    return Read(&c, 1) == 1 ? c : -1;
}

int RFile::ReadLine(RFile& file, RString& out) {
    std::string line;
    int c = file.ReadByte();
    if (c < 0) {
        out = "";
        return 0;
    }
    if (c == '\n') {
        out = "";
        return 1;
    }
    if (c == '\r') {
        int next = file.ReadByte();
        if (next < 0 || next == '\n') {
            // A lone carriage return at the end is no line; CR LF is an empty one.
            out = "";
            return next < 0 ? 0 : 1;
        }
        file.Seek(-1, SEEKCUR);  // the carriage return is an ordinary byte
    }
    line.push_back((char)c);

    for (;;) {
        c = file.ReadByte();
        if (c < 0 || c == '\n')
            break;
        if (c == '\r') {
            int next = file.ReadByte();
            if (next < 0 || next == '\n')
                break;  // CR LF ends the line; a final CR is dropped
            file.Seek(-1, SEEKCUR);
        }
        line.push_back((char)c);
    }
    out = line.c_str();
    return 1;
}

void RFile::Seek(int offset, int mode) {
    if (buffer == nullptr)
        return;
    switch (mode) {
        case SEEKSTART:
            position = offset;
            break;
        case SEEKCUR:
            position += offset;
            break;
        case SEEKEND:
            position = size + offset;
            break;
        default:
            break;
    }
}

bool RFile::Write(const void* data, int n) {
    if (n == 0)
        return true;
    // After a failed write the replacement is already abandoned: later writes
    // of the same file fail quietly instead of reporting the same fault again.
    if (writeFailed)
        return false;

    int nBytes = n;
    int bytesWritten = 0;
    bool writable = handle >= 0 && !tempPath.empty() && data != nullptr && n > 0;
    while (writable && bytesWritten < nBytes) {
        long w = writeFunction(handle, static_cast<const char*>(data) + bytesWritten,
                               (unsigned long)(nBytes - bytesWritten));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        bytesWritten += (int)w;
    }
    if (bytesWritten == nBytes) {
        written.Add(data, (size_t)nBytes);
        size += nBytes;
        position += nBytes;
        return true;
    }
    writeFailed = true;
    DiscardTemporary();
    if (!writable) {
        // Writing to a file that is not open for writing is a programming error.
        R_CHECK(kFileIOSource, bytesWritten==nBytes && "RFile::Write: error");
        return false;
    }
    // A short write from the system (a full disk, a lost drive) is not a
    // programming error: ending the process here would throw away every unsaved
    // edit. The target keeps its old content, the caller learns it from the
    // result and tells the user.
    LogError(LOG_CAT_LIBRARY, "RFile::Write: error (%d of %d bytes written)\n", bytesWritten,
             nBytes);
    return false;
}

void RFile::DiscardTemporary() {
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    tempPath.clear();
}

bool RFile::CommitTemporary() {
    bool ok = !writeFailed && !tempPath.empty();
    if (ok && keepAttributes) {
        // The owner first: changing it may clear the set-id bits, which the
        // mode then restores. Only a privileged process may give the file to
        // someone else; otherwise it stays the writer's, as a new file would.
        if (::fchown(handle, (uid_t)targetOwner, (gid_t)targetGroup) != 0)
            (void)::fchown(handle, (uid_t)-1, (gid_t)targetGroup);
        if (::fchmod(handle, (mode_t)targetMode) != 0)
            ok = false;
    }
    if (ok && ::fsync(handle) != 0)
        ok = false;
    struct stat info;
    uint64_t inode = ::fstat(handle, &info) == 0 ? (uint64_t)info.st_ino : 0;
    if (::close(handle) != 0)
        ok = false;
    handle = -1;
    if (ok && activeBatch != nullptr) {
        activeBatch->pending.push_back(
            {tempPath, target, "", written.Length(), written.Value(), inode});
        tempPath.clear();
        target.clear();
        return true;
    }
    if (ok && renameFunction(tempPath.c_str(), target.c_str()) != 0)
        ok = false;
    if (ok)
        SyncFolder(FolderOf(target));
    else
        DiscardTemporary();
    tempPath.clear();
    target.clear();
    return ok;
}

RFileBatch::RFileBatch(const std::string& folder) : journalFolder(folder) {
    activeBatch = this;
}

RFileBatch::~RFileBatch() {
    if (activeBatch == this)
        activeBatch = nullptr;
    for (const Pending& file : pending)
        ::unlink(file.temporary.c_str());
}

namespace {

// A copy of an existing file under backup, for file systems without hard
// links; it keeps the permission bits.
bool CopyFile(const std::string& from, const std::string& backup) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0)
            ::close(in);
        return false;
    }
    int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    bool ok = out >= 0;
    static char block[1 << 16];
    while (ok) {
        ssize_t r = ::read(in, block, sizeof(block));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        ok = writeFunction(out, block, (unsigned long)r) == r;
    }
    ok = ok && ::fsync(out) == 0;
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    ::close(in);
    if (!ok)
        ::unlink(backup.c_str());
    return ok;
}

// Keeps the old content of target under a new backup name; "" when target
// did not exist. False when it exists and cannot be kept.
bool KeepOldFile(const std::string& target, std::string* backup) {
    backup->clear();
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 && errno == ENOENT)
        return true;
    std::string name = SideFileName(target, "old");
    if (::link(target.c_str(), name.c_str()) != 0 && !CopyFile(target, name))
        return false;
    *backup = name;
    return true;
}

// A path as the journal of folder names it: a name inside the folder, or an
// absolute path for a file elsewhere (where a symbolic link leads).
std::string JournalPath(const std::string& folder, const std::string& path) {
    if (FolderOf(path) == folder)
        return NameOf(path);
    if (!path.empty() && path[0] == '/')
        return path;
    char here[PATH_MAX];
    return ::getcwd(here, sizeof(here)) != nullptr ? std::string(here) + "/" + path : path;
}

}  // namespace

// Puts the old files back after a rename failed: renamed says how many of
// the files are already in place.
void RFileBatch::RestoreOldFiles(size_t renamed) {
    for (size_t i = 0; i < pending.size(); i++) {
        const Pending& file = pending[i];
        if (i < renamed) {
            if (!file.backup.empty() ? ::rename(file.backup.c_str(), file.target.c_str()) != 0
                                     : ::unlink(file.target.c_str()) != 0)
                LogError(LOG_CAT_LIBRARY, "RFileBatch: could not restore %s\n",
                         file.target.c_str());
        } else {
            ::unlink(file.temporary.c_str());
            if (!file.backup.empty())
                ::unlink(file.backup.c_str());
        }
        SyncFolder(FolderOf(file.target));
    }
}

bool RFileBatch::Commit() {
    if (activeBatch == this)
        activeBatch = nullptr;
    written.clear();
    if (pending.empty())
        return true;
    std::string folder = journalFolder.empty() ? FolderOf(pending[0].target) : journalFolder;
    std::vector<SaveJournalEntry> files;
    bool ready = true;
    for (Pending& file : pending) {
        ready = ready && KeepOldFile(file.target, &file.backup);
        SaveJournalEntry entry;
        entry.temporary = JournalPath(folder, file.temporary);
        entry.target = JournalPath(folder, file.target);
        entry.backup = file.backup.empty() ? "" : JournalPath(folder, file.backup);
        entry.size = file.size;
        entry.hash = file.hash;
        files.push_back(entry);
    }
    int journal = ready ? PublishSaveJournal(folder, files) : -1;
    if (journal < 0) {
        if (ready)
            LogError(LOG_CAT_LIBRARY, "RFileBatch: could not write the save journal in %s\n",
                     folder.c_str());
        RestoreOldFiles(0);
        pending.clear();
        return false;
    }
    size_t renamed = 0;
    for (; renamed < pending.size(); renamed++) {
        if (renameFunction(pending[renamed].temporary.c_str(), pending[renamed].target.c_str()) !=
            0)
            break;
    }
    bool ok = renamed == pending.size();
    if (ok) {
        // Every file of a save usually shares one folder: it is synced once.
        std::vector<std::string> synced;
        for (const Pending& file : pending) {
            std::string folderOfFile = FolderOf(file.target);
            if (std::find(synced.begin(), synced.end(), folderOfFile) == synced.end()) {
                SyncFolder(folderOfFile);
                synced.push_back(folderOfFile);
            }
            written.push_back({file.target, file.size, file.hash, file.inode});
        }
    } else {
        RestoreOldFiles(renamed);
    }
    RemoveSaveJournal(folder, journal);
    for (const Pending& file : pending) {
        if (ok && !file.backup.empty())
            ::unlink(file.backup.c_str());
    }
    pending.clear();
    return ok;
}

bool RFile::Close() {
    delete[] buffer;
    buffer = nullptr;
    if (handle < 0)
        return true;
    if (!target.empty())
        return CommitTemporary();
    bool ok = ::close(handle) == 0;
    handle = -1;
    return ok;
}
