#include "PC/File/SaveJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/Debug/Log.h"
#include "PC/File/ContentHash.h"
#include "PC/File/WholeIO.h"

const char* const kSaveJournalName = ".scrivane-save";

namespace {

const char kJournalHeader[] = "scrivane-save 1";
// A journal lists a handful of files; anything far larger is not one.
constexpr off_t kJournalMaxBytes = 1 << 20;
// How long an opening program waits for a save that is still renaming.
constexpr int kBusyWaitMilliseconds = 10000;

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool IsRegular(const std::string& path, struct stat* info) {
    return ::lstat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The journal goes into a file of its own, freshly made: from its start.
bool WriteJournalText(int handle, const std::string& text) {
    return WriteFullyAt(handle, text.data(), text.size(), 0);
}

std::string JournalText(const std::vector<SaveJournalEntry>& entries) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const SaveJournalEntry& entry : entries) {
        char numbers[64];
        std::snprintf(numbers, sizeof(numbers), "F %" PRIu64 " %016" PRIx64 "\n", entry.size,
                      entry.hash);
        text += numbers + entry.temporary + "\n" +
                (entry.backup.empty() ? std::string("-") : entry.backup) + "\n" + entry.target +
                "\n";
    }
    return text + "end " + std::to_string(entries.size()) + "\n";
}

bool PathFitsJournal(const std::string& path) {
    return !path.empty() && path != "-" && path.find('\n') == std::string::npos;
}

bool EntryFitsJournal(const SaveJournalEntry& entry) {
    return PathFitsJournal(entry.temporary) && PathFitsJournal(entry.target) &&
           (entry.backup.empty() || PathFitsJournal(entry.backup));
}

// A path of the journal: a name inside its folder, or an absolute path.
std::string InFolder(const std::string& folder, const std::string& path) {
    return path[0] == '/' ? path : folder + path;
}

// Reads a file of at most limit bytes that is a regular file; false otherwise.
// Never follows a link and never waits on a FIFO.
bool ReadSmallFile(int handle, std::string* bytes) {
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kJournalMaxBytes)
        return false;
    bytes->resize((size_t)info.st_size);
    return ReadFullyAt(handle, &(*bytes)[0], bytes->size(), 0);
}

// The entries of a journal's text; *complete when it ended with its "end"
// line naming as many files. Parsing stops at the first line it cannot take.
std::vector<SaveJournalEntry> ParseJournal(const std::string& text, bool* complete) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));  // a line cut short is no line
    std::vector<SaveJournalEntry> entries;
    *complete = false;
    if (lines.empty() || lines[0] != kJournalHeader)
        return entries;
    for (size_t i = 1; i < lines.size(); i += 4) {
        if (lines[i].compare(0, 4, "end ") == 0) {
            *complete = lines[i].substr(4) == std::to_string(entries.size());
            break;
        }
        SaveJournalEntry entry;
        char hashText[17] = {0};
        int consumed = 0;
        if (i + 3 >= lines.size() ||
            std::sscanf(lines[i].c_str(), "F %" SCNu64 " %16[0-9a-f]%n", &entry.size, hashText,
                        &consumed) != 2 ||
            (size_t)consumed != lines[i].size() || std::strlen(hashText) != 16)
            break;
        entry.hash = std::strtoull(hashText, nullptr, 16);
        entry.temporary = lines[i + 1];
        entry.backup = lines[i + 2] == "-" ? "" : lines[i + 2];
        entry.target = lines[i + 3];
        if (!EntryFitsJournal(entry))
            break;
        entries.push_back(entry);
    }
    return entries;
}

// Whether path is a regular file of exactly that size and hash.
bool HoldsContent(const std::string& path, uint64_t size, uint64_t hash) {
    struct stat info;
    if (!IsRegular(path, &info) || (uint64_t)info.st_size != size)
        return false;
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return false;
    ContentHash content;
    static thread_local char block[1 << 16];
    for (;;) {
        ssize_t r = ::read(handle, block, sizeof(block));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        content.Add(block, (size_t)r);
    }
    ::close(handle);
    return content.Length() == size && content.Value() == hash;
}

// Every file of the journal is either its intact temporary or already its
// new target: the save can be completed.
bool CanComplete(const std::string& folder, const std::vector<SaveJournalEntry>& entries) {
    for (const SaveJournalEntry& entry : entries) {
        std::string temporary = InFolder(folder, entry.temporary);
        bool ready = Exists(temporary)
                         ? HoldsContent(temporary, entry.size, entry.hash)
                         : HoldsContent(InFolder(folder, entry.target), entry.size, entry.hash);
        if (!ready)
            return false;
    }
    return true;
}

// False when a rename failed: the journal then still describes the folder.
bool Complete(const std::string& folder, const std::vector<SaveJournalEntry>& entries) {
    bool done = true;
    for (const SaveJournalEntry& entry : entries) {
        std::string temporary = InFolder(folder, entry.temporary);
        if (Exists(temporary) &&
            ::rename(temporary.c_str(), InFolder(folder, entry.target).c_str()) != 0) {
            LogError(LOG_CAT_LIBRARY, "Save journal: could not rename %s\n", temporary.c_str());
            done = false;
        }
    }
    SyncFolder(folder);
    return done;
}

// Puts every old file back: the backup over the target, and a target the save
// created is removed again. False when a backup could not be put back: it is
// then the only copy of the old file, and the temporaries stay beside it.
bool Undo(const std::string& folder, const std::vector<SaveJournalEntry>& entries) {
    bool done = true;
    for (const SaveJournalEntry& entry : entries) {
        std::string target = InFolder(folder, entry.target);
        std::string temporary = InFolder(folder, entry.temporary);
        if (!entry.backup.empty() && Exists(InFolder(folder, entry.backup))) {
            if (::rename(InFolder(folder, entry.backup).c_str(), target.c_str()) != 0) {
                LogError(LOG_CAT_LIBRARY, "Save journal: could not restore %s\n", target.c_str());
                done = false;
                continue;
            }
        } else if (entry.backup.empty() && !Exists(temporary) &&
                   HoldsContent(target, entry.size, entry.hash)) {
            ::unlink(target.c_str());
        }
        ::unlink(temporary.c_str());
    }
    SyncFolder(folder);
    return done;
}

// Once the new files are in place every backup goes. After an undo only a
// backup that is still a second name of its target goes: one that could not
// be put back is the only copy of the old file.
void RemoveBackups(const std::string& folder, const std::vector<SaveJournalEntry>& entries,
                   bool completed) {
    for (const SaveJournalEntry& entry : entries) {
        if (entry.backup.empty())
            continue;
        std::string backup = InFolder(folder, entry.backup);
        struct stat old, current;
        bool duplicate = ::lstat(backup.c_str(), &old) == 0 &&
                         ::lstat(InFolder(folder, entry.target).c_str(), &current) == 0 &&
                         old.st_dev == current.st_dev && old.st_ino == current.st_ino;
        if (completed || duplicate)
            ::unlink(backup.c_str());
    }
}

// Takes the journal's lock, waiting a while for a save that is still
// renaming. False when it stays taken.
bool LockJournal(int handle) {
    for (int waited = 0; waited < kBusyWaitMilliseconds; waited += 20) {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;  // no locks on this file system: nothing to wait for
        ::usleep(20000);
    }
    return false;
}

// Heals the journal of folder, if there is one; fills healing.
void HealJournal(const std::string& folder, SaveHealing& healing) {
    std::string path = folder + kSaveJournalName;
    struct stat info;
    if (!IsRegular(path, &info))
        return;
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return;
    if (!LockJournal(handle)) {
        ::close(handle);
        healing.outcome = SaveHealing::BUSY;
        return;
    }
    std::string text;
    // A journal removed while we waited belonged to a save that finished.
    bool stillThere = ::fstat(handle, &info) == 0 && info.st_nlink > 0;
    if (!stillThere || !ReadSmallFile(handle, &text)) {
        ::close(handle);
        return;
    }
    bool complete = false;
    std::vector<SaveJournalEntry> entries = ParseJournal(text, &complete);
    healing.files = (int)entries.size();
    bool completing = complete && CanComplete(folder, entries);
    bool settled = completing ? Complete(folder, entries) : Undo(folder, entries);
    if (!settled) {
        // A file could be neither renamed nor put back: the journal, the
        // backups and the temporaries are all that tell how to mend the
        // folder, so every one of them stays and the project is not opened.
        healing.outcome = SaveHealing::STUCK;
        ::close(handle);
        return;
    }
    healing.outcome = completing ? SaveHealing::COMPLETED : SaveHealing::UNDONE;
    ::unlink(path.c_str());
    SyncFolder(folder);
    RemoveBackups(folder, entries, healing.outcome == SaveHealing::COMPLETED);
    ::close(handle);
}

bool WriterIsRunning(long pid) {
    if (pid <= 0 || pid == (long)getpid())
        return false;
    return ::kill((pid_t)pid, 0) == 0 || errno == EPERM;
}

// The writer's process of a side file of name ("." + name + ".<pid>-<n>.tmp"
// or ".old"), or -1 when entry is no such file.
long SideFileWriter(const std::string& entry, const std::string& name) {
    std::string prefix = "." + name.substr(0, 64) + ".";
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const char* rest = entry.c_str() + prefix.size();
    char* end = nullptr;
    long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '-')
        return -1;
    rest = end + 1;
    std::strtoul(rest, &end, 10);
    if (end == rest || (std::strcmp(end, ".tmp") != 0 && std::strcmp(end, ".old") != 0))
        return -1;
    return pid;
}

// Removes the side files of ended writers of names. The folder's list of
// names is read; of its entries only those named like a side file are looked
// at (lstat, never opened).
int RemoveLeftovers(const std::string& folder, const std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (struct dirent* item = ::readdir(dir)) {
        std::string entry = item->d_name;
        if (entry.size() < 2 || entry[0] != '.')
            continue;
        for (const std::string& name : names) {
            long pid = SideFileWriter(entry, name);
            struct stat info;
            if (pid < 0 || WriterIsRunning(pid) || !IsRegular(folder + entry, &info))
                continue;
            if (::unlink((folder + entry).c_str()) == 0)
                removed++;
            break;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

std::string SideFileName(const std::string& target, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    size_t slash = target.find_last_of('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > 64)
        name.resize(64);
    return FolderOf(target) + "." + name + "." + std::to_string((long)getpid()) + "-" +
           std::to_string(counter++) + "." + suffix;
}

void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int PublishSaveJournal(const std::string& folder, const std::vector<SaveJournalEntry>& entries) {
    for (const SaveJournalEntry& entry : entries) {
        if (!EntryFitsJournal(entry))
            return -1;
    }
    std::string journal = folder + kSaveJournalName;
    std::string temporary = SideFileName(journal, "tmp");
    int handle = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0)
        return -1;
    // The lock travels with the file to its journal name.
    bool ok = (::flock(handle, LOCK_EX) == 0 || errno != EWOULDBLOCK) &&
              WriteJournalText(handle, JournalText(entries)) && ::fsync(handle) == 0;
    // A link, unlike a rename, never replaces a journal that is there.
    if (ok && ::link(temporary.c_str(), journal.c_str()) != 0)
        ok = false;
    ::unlink(temporary.c_str());
    if (!ok) {
        ::close(handle);
        return -1;
    }
    SyncFolder(folder);
    return handle;
}

void RemoveSaveJournal(const std::string& folder, int handle) {
    ::unlink((folder + kSaveJournalName).c_str());
    SyncFolder(folder);
    if (handle >= 0)
        ::close(handle);
}

SaveHealing HealUnfinishedSave(const std::string& folder, const std::vector<std::string>& names) {
    SaveHealing healing;
    HealJournal(folder, healing);
    if (healing.outcome == SaveHealing::BUSY || healing.outcome == SaveHealing::STUCK)
        return healing;  // its files are not leftovers
    std::vector<std::string> sideNames = names;
    sideNames.push_back(kSaveJournalName);
    healing.leftovers = RemoveLeftovers(folder, sideNames);
    return healing;
}

std::string SaveHealing::Message(const std::string& folder) const {
    switch (outcome) {
        case COMPLETED:
            return folder + ": a save that was interrupted has been completed (" +
                   std::to_string(files) + " files)";
        case UNDONE:
            return folder +
                   ": a save that was interrupted has been undone; the files are as they were "
                   "before it";
        case BUSY:
            return folder +
                   ": another program is still saving these files; open them again once it "
                   "has finished";
        case STUCK:
            return folder +
                   ": a save that was interrupted could be neither completed nor undone; the "
                   "files it left are kept (see " +
                   kSaveJournalName + "): put them right and open the project again";
        case NOTHING:
            break;
    }
    if (leftovers > 0)
        return folder + ": removed " + std::to_string(leftovers) +
               " temporary files left by an interrupted save";
    return "";
}
