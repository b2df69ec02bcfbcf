#include "src/XTexts/DiskSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "PC/File/ContentHash.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace {

// Room reserved per identifier in the packed copy: longer ones only make its
// block grow once or twice more.
constexpr size_t kUsualIdBytes = 24;

// path's stamp now, hashed with hash when the file has the size (and, unless
// inode is 0, the serial number) of the content hash was taken from.
FileStamp StampWithKnownHash(const std::string& path, uint64_t size, uint64_t hash,
                             uint64_t inode) {
    FileStamp stamp = StampFile(path, false);
    if (stamp.exists && stamp.size == size && (inode == 0 || stamp.inode == inode)) {
        stamp.hashed = true;
        stamp.hash = hash;
    }
    return stamp;
}

int64_t Nanoseconds(const struct timespec& time) {
    return (int64_t)time.tv_sec * 1000000000LL + time.tv_nsec;
}

// Hashes the file read through fd; false when it could not be read whole.
bool HashOpenFile(int fd, uint64_t& hash) {
    ContentHash content;  // the save journal's: a file just written is known by it
    std::vector<unsigned char> block(1 << 20);
    for (;;) {
        ssize_t got = read(fd, block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        content.Add(block.data(), (size_t)got);
    }
    hash = content.Value();
    return true;
}

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = (uint64_t)info.st_size;
    stamp.inode = (uint64_t)info.st_ino;
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    return stamp;
}

}  // namespace

bool FileStamp::SameStat(const FileStamp& other) const {
    return exists == other.exists && size == other.size && inode == other.inode &&
           modified == other.modified && changed == other.changed;
}

FileStamp StampFile(const std::string& path, bool hashContent) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileStamp();
    FileStamp stamp = StampOf(info);
    if (!hashContent)
        return stamp;
    // Only a regular file is opened (never a FIFO put in its place), and the
    // hash counts only when the file did not move while it was read.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return stamp;
    struct stat opened;
    uint64_t hash = 0;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && StampOf(opened).SameStat(stamp) &&
        HashOpenFile(fd, hash) && fstat(fd, &opened) == 0 && StampOf(opened).SameStat(stamp)) {
        stamp.hashed = true;
        stamp.hash = hash;
    }
    close(fd);
    return stamp;
}

bool ContentChanged(const std::string& path, FileStamp& known, FileStamp* now) {
    FileStamp stamp = StampFile(path, false);
    bool changed = false;
    if (!stamp.SameStat(known)) {
        if (stamp.exists)
            stamp = StampFile(path, true);
        bool sameContent = !stamp.exists ? !known.exists
                                         : known.exists && known.hashed && stamp.hashed &&
                                               stamp.hash == known.hash;
        if (sameContent)
            known = stamp;
        changed = !sameContent;
    }
    if (now != nullptr)
        *now = stamp;
    return changed;
}

std::vector<ProjectFile> ProjectFilesOf(const std::string& textFolder) {
    std::vector<ProjectFile> files{{-1, textFolder + "Languages.ini"}};
    for (int lang = 0; lang < GetLanguageCount(); lang++)
        files.push_back({lang, textFolder + GetLanguageFile(lang) + ".ini"});
    return files;
}

uint64_t TextHash(std::string_view text) {
    return (uint64_t)std::hash<std::string_view>()(text);
}

void DiskSnapshot::StampBeforeRead(const std::string& textFolder) {
    m_folder = textFolder;
    m_files = ProjectFilesOf(textFolder);
    m_stamps.clear();
    for (const ProjectFile& file : m_files)
        m_stamps.push_back(StampFile(file.path, false));
    m_read.clear();
    m_remembered = false;
}

void DiskSnapshot::NoteRead(const std::string& path, uint64_t hash, uint64_t bytes) {
    m_read.push_back({path, hash, bytes});
}

void DiskSnapshot::Remember(const XTexts& store, std::vector<std::vector<uint64_t>>* hashesAsRead) {
    size_t count = (size_t)store.m_entries.Count();
    m_baseGroups.clear();
    for (auto* node = store.m_groups.Head(); node != nullptr; node = node->next)
        m_baseGroups.push_back({node->data.name.c_str(), node->data.min, node->data.max});
    m_baseIds.Clear();
    m_baseIds.Reserve(count, count * kUsualIdBytes);
    m_baseGroupOf.clear();
    m_baseGroupOf.reserve(count);
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        m_baseIds.Add(node->data.id.c_str());
        m_baseGroupOf.push_back(node->data.groupID);
    }
    m_languages = FolderFile();
    m_languagesMade = false;
    int languages = GetLanguageCount();
    bool asRead = hashesAsRead != nullptr && hashesAsRead->size() == (size_t)languages;
    for (size_t lang = 0; asRead && lang < hashesAsRead->size(); lang++)
        asRead = (*hashesAsRead)[lang].size() == count;
    if (asRead) {
        m_hashes = std::move(*hashesAsRead);
    } else {
        m_hashes.assign((size_t)languages, {});
        for (std::vector<uint64_t>& hashes : m_hashes)
            hashes.reserve(count);
        // One walk of the texts: each is fetched from memory once.
        for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
            for (int lang = 0; lang < languages; lang++)
                m_hashes[(size_t)lang].push_back(TextHash(node->data.Text(lang)));
        }
    }
    for (size_t i = 0; i < m_files.size(); i++) {
        FileStamp now = WrittenStamp(m_files[i].path);
        if (!now.hashed)
            now = ReadStamp(m_files[i].path);
        if (!now.hashed)
            now = StampFile(m_files[i].path, true);
        // Moved since the read: what the store holds is not what this file
        // holds now, so the file stays marked as changed.
        if (now.SameStat(m_stamps[i]))
            m_stamps[i] = now;
    }
    m_written.clear();
    m_read.clear();
    m_remembered = true;
    m_wanted = true;
}

const FolderFile& DiskSnapshot::BaseLanguages() const {
    if (!m_languagesMade) {
        m_languages = FolderFile();
        m_languages.kind = FolderFileKind::Languages;
        m_languages.groups = m_baseGroups;
        m_languages.texts.reserve(m_baseIds.size());
        for (size_t i = 0; i < m_baseIds.size(); i++)
            m_languages.texts.push_back({std::string(m_baseIds[i]), m_baseGroupOf[i]});
        m_languagesMade = true;
    }
    return m_languages;
}

void DiskSnapshot::NoteWritten(const std::vector<WrittenFile>& files) {
    m_written = files;
}

FileStamp DiskSnapshot::WrittenStamp(const std::string& path) const {
    for (const WrittenFile& file : m_written) {
        // Still the very file the save put there, at the size it wrote: its
        // content is what was written, with no need to read it back.
        if (file.path == path)
            return StampWithKnownHash(path, file.size, file.hash, file.inode);
    }
    return FileStamp();
}

FileStamp DiskSnapshot::ReadStamp(const std::string& path) const {
    for (const ReadContent& read : m_read) {
        // The file has not moved since its stamp before the read (the caller
        // compares), so what was read is what it holds.
        if (read.path == path)
            return StampWithKnownHash(path, read.bytes, read.hash, 0);
    }
    return FileStamp();
}

void DiskSnapshot::RememberSaved(const XTexts& store,
                                 std::vector<std::vector<uint64_t>>* hashesAsSaved) {
    StampBeforeRead(m_folder);
    Remember(store, hashesAsSaved);
}

void DiskSnapshot::Rebase(const std::vector<ProjectFile>& files,
                          const std::vector<FileStamp>& stamps, const FolderFile& languages,
                          const std::vector<const FolderFile*>& translations) {
    // The old base's hashes by identifier, for the files that were not read.
    std::unordered_map<std::string_view, size_t> oldIndex;
    for (size_t i = 0; i < m_baseIds.size(); i++)
        oldIndex.emplace(m_baseIds[i], i);
    std::vector<std::vector<uint64_t>> hashes(m_hashes.size());
    uint64_t emptyHash = TextHash("");
    for (size_t lang = 0; lang < m_hashes.size(); lang++) {
        std::unordered_map<std::string, const std::string*> read;
        const FolderFile* file = lang < translations.size() ? translations[lang] : nullptr;
        if (file != nullptr) {
            for (const auto& [id, text] : file->translations)
                read.emplace(id, &text);
        }
        for (const TextRecord& text : languages.texts) {
            uint64_t hash = emptyHash;
            if (file != nullptr) {
                auto found = read.find(text.id);
                if (found != read.end())
                    hash = TextHash(*found->second);
            } else {
                auto found = oldIndex.find(text.id);
                if (found != oldIndex.end())
                    hash = m_hashes[lang][found->second];
            }
            hashes[lang].push_back(hash);
        }
    }
    m_hashes = std::move(hashes);
    m_baseGroups = languages.groups;
    m_baseIds.Clear();
    m_baseGroupOf.clear();
    for (const TextRecord& text : languages.texts) {
        m_baseIds.Add(text.id);
        m_baseGroupOf.push_back(text.group);
    }
    m_languages = languages;
    m_languagesMade = true;
    for (size_t i = 0; i < files.size(); i++) {
        for (size_t j = 0; j < m_files.size(); j++) {
            if (m_files[j].path == files[i].path)
                m_stamps[j] = stamps[i];
        }
    }
}

std::vector<ProjectFile> DiskSnapshot::ChangedFiles(std::vector<FileStamp>* stamps) {
    std::vector<ProjectFile> changed;
    if (stamps != nullptr)
        stamps->clear();
    for (size_t i = 0; i < m_files.size(); i++) {
        FileStamp now;
        // A file gone from disk is no change to merge: the save writes it anew.
        if (!ContentChanged(m_files[i].path, m_stamps[i], &now) || !now.exists)
            continue;
        changed.push_back(m_files[i]);
        if (stamps != nullptr)
            stamps->push_back(now);
    }
    return changed;
}

bool DiskSnapshot::AnyStampMoved() const {
    for (size_t i = 0; i < m_files.size(); i++) {
        if (!StampFile(m_files[i].path, false).SameStat(m_stamps[i]))
            return true;
    }
    return false;
}

uint64_t DiskSnapshot::BaseHash(int lang, size_t text) const {
    if (lang < 0 || (size_t)lang >= m_hashes.size() || text >= m_hashes[(size_t)lang].size())
        return TextHash("");
    return m_hashes[(size_t)lang][text];
}
