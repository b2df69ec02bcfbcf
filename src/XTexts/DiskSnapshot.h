// What the store last read of its project's files, or wrote to them: each
// file's size, times and content hash, and the texts as they were then. A
// save compares the files with it, so that a file changed on disk since (a
// pull, another editor) is merged with the store's edits, never overwritten.
//
// The texts as read are the base of that three-way merge. Keeping the bytes
// of every file would cost about as much memory again as the files (some 40
// MB at 100,000 texts in 6 languages); the base keeps only Languages.ini's
// groups and identifiers and one 64-bit hash per translation (under 5 MB
// there). A three-way merge asks of the base only whether each side still
// equals it, which the hashes answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Common/String/PackedTexts.h"
#include "PC/File/FileIO.h"
#include "src/XTexts/FolderFile.h"

class XTexts;

struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    uint64_t inode = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // status change, nanoseconds: no program can set it back
    bool hashed = false;   // hash holds the content that was read
    uint64_t hash = 0;

    bool SameStat(const FileStamp& other) const;
};

// The stamp of path now; hashed only with hashContent.
FileStamp StampFile(const std::string& path, bool hashContent);

// Whether path now holds other content than known, its stamp when last read
// or written (hashed). A stamp that moved over the same content (touched, or
// rewritten alike) becomes known anew. now receives the file's stamp as it
// is (hashed when the stamp had moved and the file exists).
bool ContentChanged(const std::string& path, FileStamp& known, FileStamp* now = nullptr);

// One file of the project on disk: -1 for Languages.ini, else the language.
struct ProjectFile {
    int language = -1;
    std::string path;
};

// Languages.ini, then the file of every language of ProjectLanguages.
std::vector<ProjectFile> ProjectFilesOf(const std::string& textFolder);

// The hash a translation is remembered by.
uint64_t TextHash(std::string_view text);

class DiskSnapshot {
public:
    // Before the store reads its files: their stamps as they are read.
    void StampBeforeRead(const std::string& textFolder);
    // After a complete read or save: the store's texts are what the files
    // hold. A file whose stamp moved since StampBeforeRead is kept without
    // content hash, and so counts as changed at the next comparison. From
    // the first call on, every complete Load of the store remembers too; a
    // store that is never asked (the command-line tool) does not pay for it.
    // hashesAsRead, when it holds one hash per text and language in store
    // order (the load's own), is taken instead of hashing every text again.
    void Remember(const XTexts& store, std::vector<std::vector<uint64_t>>* hashesAsRead = nullptr);
    bool IsWanted() const { return m_wanted; }
    // Before the first load: it remembers too.
    void Want() { m_wanted = true; }
    // After a complete save: the files hold the store's texts as they are now.
    // hashesAsRead as for Remember: here the save's own.
    void RememberSaved(const XTexts& store,
                       std::vector<std::vector<uint64_t>>* hashesAsSaved = nullptr);
    // The content hash and size of a file the store has just read whole
    // (see RDbReadReport): Remember takes that file's hash from the read
    // instead of reading the file a second time, as long as the file has not
    // moved since StampBeforeRead.
    void NoteRead(const std::string& path, uint64_t hash, uint64_t bytes);
    // What a save just put in place (size, content hash, serial number):
    // the next Remember takes those files' hashes from it instead of reading
    // them back.
    void NoteWritten(const std::vector<WrittenFile>& files);
    // After the store merged what the files now hold (theirs): the base
    // becomes the files' content. languages is Languages.ini as read; each
    // translations[lang] the language file as read, or empty when that file
    // was not read (its base stays).
    void Rebase(const std::vector<ProjectFile>& files, const std::vector<FileStamp>& stamps,
                const FolderFile& languages, const std::vector<const FolderFile*>& translations);

    bool IsRemembered() const { return m_remembered; }
    // The project files whose content differs from what was remembered, with
    // their stamps now (hashed). A file whose stamp moved but whose content
    // is the same (touched, or rewritten alike) is remembered anew instead.
    std::vector<ProjectFile> ChangedFiles(std::vector<FileStamp>* stamps = nullptr);
    // Whether any file's stamp moved since it was remembered (cheap: no read).
    bool AnyStampMoved() const;

    // Groups and identifiers as last read or written. Made from the compact
    // copy when first asked after that (a merge asks; most sessions never do).
    const FolderFile& BaseLanguages() const;
    // The remembered hash of text index (into BaseLanguages().texts) in lang.
    uint64_t BaseHash(int lang, size_t text) const;

private:
    // The stamp of path, hashed, when it is still the file NoteWritten named.
    FileStamp WrittenStamp(const std::string& path) const;
    // The stamp of path now, with the hash of what was last read of it when
    // the file has the size that was read; unhashed otherwise.
    FileStamp ReadStamp(const std::string& path) const;

    struct ReadContent {
        std::string path;
        uint64_t hash = 0;
        uint64_t bytes = 0;
    };

    std::string m_folder;
    std::vector<WrittenFile> m_written;
    std::vector<ReadContent> m_read;  // since StampBeforeRead
    std::vector<ProjectFile> m_files;
    std::vector<FileStamp> m_stamps;  // parallel to m_files
    // Groups and identifiers as read: the identifiers packed in one block,
    // since the snapshot is taken at every load and save of 100,000 texts
    // and more, and one string each would be as many allocations.
    std::vector<GroupRecord> m_baseGroups;
    PackedTexts m_baseIds;
    std::vector<int32_t> m_baseGroupOf;  // parallel to m_baseIds
    mutable FolderFile m_languages;      // BaseLanguages', once made
    mutable bool m_languagesMade = false;
    // Per language, one hash per text of m_baseIds.
    std::vector<std::vector<uint64_t>> m_hashes;
    bool m_remembered = false;
    bool m_wanted = false;
};
