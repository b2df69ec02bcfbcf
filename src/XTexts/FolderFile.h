// One file of a text folder on its own, without its project: Languages.ini
// (groups and identifiers) or a language file (translations by identifier).
// The merge and diff commands read such files, compare them by meaning and
// write the result through the store's own fill code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class FolderFileKind {
    Empty,         // no section the store reads (an empty file, FILE_INFO only)
    Languages,     // a "Groups" or "ID_List" section
    Translations,  // a "Texts" section
    Other,         // anything else: not a file of a text folder
};

struct GroupRecord {
    std::string name;
    uint32_t min = 0;
    uint32_t max = 0;
};

struct TextRecord {
    std::string id;
    int32_t group = 0;  // index into FolderFile::groups; may name no group
};

struct FolderFile {
    FolderFileKind kind = FolderFileKind::Empty;
    // Languages.ini, as the store reads it: list order, indices as positions.
    std::vector<GroupRecord> groups;
    std::vector<TextRecord> texts;
    // A language file: identifier and unescaped translation, in file order,
    // one per identifier (the first key of a name, the one the store reads).
    std::vector<std::pair<std::string, std::string>> translations;
};

// "" with file filled, or why path cannot be used, as the store refuses it
// (ReadRefusal, ReadLanguagesDb: not a regular file, unreadable, a zero byte,
// lone carriage returns, conflict markers, an encoding it cannot keep, a
// damaged count), or as none of a text folder's files (kind is then Other).
// The line names the file.
std::string ReadFolderFile(const std::string& path, FolderFile& file);
// The same for a merge's input, which must also be whole as the editor
// saves it: a file cut short is refused.
std::string ReadMergeInput(const std::string& path, FolderFile& file);

// The kind the files share, Empty ones aside; "" or why they cannot go
// together (Languages.ini and a language file).
std::string CommonKind(const std::vector<const FolderFile*>& files, FolderFileKind& kind);

// Writes file to exactly path (no extension added) as the store's save writes
// Languages.ini or a language file; the old file is replaced only once the
// new one is complete, and keeps its permission bits. "" or the reason.
std::string WriteFolderFile(const FolderFile& file, const std::string& path);

// The bytes WriteFolderFile writes, through a temporary file. "" or the reason.
std::string FolderFileBytes(const FolderFile& file, std::string& bytes);
