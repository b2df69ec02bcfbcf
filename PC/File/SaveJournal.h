// The journal that makes a save of several files all or none, even when the
// process dies half-way. A batch writes every file to a temporary beside its
// target and flushes it; keeps the old target under a backup name (a second
// link, so nothing is copied); then publishes the journal and only then
// renames the temporaries over their targets. After the last rename the
// journal goes, then the backups. Whoever opens the folder next heals it
// first: with a journal whose temporaries are all intact (size and hash as
// listed) it completes the renames; otherwise it puts every backup back.
//
// The journal is the file ".scrivane-save" in the folder of the files (the
// text folder, the export folder), in plain text with LF line ends:
//
//   scrivane-save 1
//   F <size> <hash>          four lines per file, in the order of the renames
//   <temporary>
//   <backup>
//   <target>
//   ...
//   end <number of files>
//
// <size> is decimal, <hash> the 16 hex digits of ContentHash. Each path is a
// file name inside the journal's folder, or an absolute path for a file
// elsewhere (the file a symbolic link of the folder names); <backup> is "-"
// when the target did not exist before. The journal is written to a
// temporary, flushed and linked into place, so it appears whole or not at
// all; a journal without its "end" line is treated as never finished and
// undone. The saver holds an flock on it while it renames, so another program
// never heals a save that is still running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The journal's own file name.
extern const char* const kSaveJournalName;  // ".scrivane-save"

struct SaveJournalEntry {
    std::string temporary;  // names inside the journal's folder, or absolute
    std::string backup;     // empty: the target did not exist before
    std::string target;
    uint64_t size = 0;  // of the temporary, and of the target once renamed
    uint64_t hash = 0;
};

// "folder/.name.<pid>-<n>.<suffix>": the hidden name of a temporary or a
// backup of target, in target's folder (so a rename never crosses file
// systems). The name part is cut to 64 bytes to fit any file-name limit.
std::string SideFileName(const std::string& target, const char* suffix);

// Writes the journal for entries into folder (ending in '/' or empty for the
// working folder) and returns the handle that holds its lock, or -1 when it
// could not be written whole or another save's journal is there.
int PublishSaveJournal(const std::string& folder, const std::vector<SaveJournalEntry>& entries);
// Removes the journal after the last rename and releases its lock.
void RemoveSaveJournal(const std::string& folder, int handle);

// What HealUnfinishedSave found and did.
struct SaveHealing {
    // STUCK: a file could be neither renamed nor put back; nothing was removed.
    enum Outcome { NOTHING, COMPLETED, UNDONE, BUSY, STUCK } outcome = NOTHING;
    int files = 0;      // files the journal listed
    int leftovers = 0;  // temporaries and backups of ended saves removed
    // One line for the user, or "" when there was nothing to heal.
    std::string Message(const std::string& folder) const;
};

// Completes or undoes a save of folder that ended before its journal was
// removed, then removes the temporaries and backups that ended writers left
// of the given file names (and of the journal). Only those names are looked
// at: nothing else in the folder is opened, whatever it is. Files of a writer
// that is still running are left alone.
SaveHealing HealUnfinishedSave(const std::string& folder, const std::vector<std::string>& names);

// Flushes the folder's entries (renames, links, removals) to disk.
void SyncFolder(const std::string& folder);
