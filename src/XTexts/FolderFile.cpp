#include "src/XTexts/FolderFile.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "Common/File/RDb.h"
#include "Common/String/RFileName.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

FastString<128> Key(const char* format, int index) {
    FastString<128> key;
    key.Format(format, index);
    return key;
}

// The kind by the sections the store reads; "" or why the file is none of
// a text folder's files. A file without any section but with bytes (key
// lines, any other text) is none either.
std::string FindKind(RDb& db, bool hasBytes, FolderFileKind& kind) {
    bool languages = false, translations = false, other = hasBytes && db.SectionCount() == 0;
    for (uint32_t i = 0; i < db.SectionCount(); i++) {
        const char* name = db.Section(i).Name();
        if (std::strcmp(name, "Groups") == 0 || std::strcmp(name, "ID_List") == 0)
            languages = true;
        else if (std::strcmp(name, "Texts") == 0)
            translations = true;
        else if (std::strcmp(name, "FILE_INFO") != 0)
            other = true;
    }
    kind = languages      ? FolderFileKind::Languages
           : translations ? FolderFileKind::Translations
           : other        ? FolderFileKind::Other
                          : FolderFileKind::Empty;
    if (languages && translations) {
        kind = FolderFileKind::Other;
        return "holds both groups and translations";
    }
    if (kind == FolderFileKind::Other)
        return "is neither Languages.ini nor a language file (no Groups, ID_List or Texts "
               "section)";
    return "";
}

std::string ReadLanguages(RDb& db, FolderFile& file) {
    int32_t nGroups = db.GetS32("Num", "Groups", 0);
    int32_t nTexts = db.GetS32("Num", "ID_List", 0);
    if (nGroups > STORE_MAX_ITEMS || nTexts > STORE_MAX_ITEMS)
        return "the group or text count (" + std::to_string(nGroups) + ", " +
               std::to_string(nTexts) + ") is out of range";
    for (int32_t i = 0; i < nGroups; i++) {
        GroupRecord group;
        group.name = db.GetString(Key("%d", i), "Groups", "");
        group.min = db.GetU32(Key("Min_%d", i), "Groups", 0);
        group.max = db.GetU32(Key("Max_%d", i), "Groups", 0);
        file.groups.push_back(group);
    }
    for (int32_t i = 0; i < nTexts; i++) {
        TextRecord text;
        text.id = db.GetString(Key("%d", i), "ID_List", "");
        text.group = db.GetS32(Key("%dGRP", i), "ID_List", 0);
        file.texts.push_back(text);
    }
    return "";
}

void ReadTranslations(RDb& db, FolderFile& file) {
    RDbSection* texts = db.FindSection("Texts");
    std::unordered_set<std::string> seen;
    for (uint32_t i = 0; texts != nullptr && i < texts->KeyCount(); i++) {
        std::string id = texts->Key(i).Name() ? texts->Key(i).Name() : "";
        if (!seen.insert(id).second)
            continue;
        // Through the getter the store reads with, so that a value reads the same.
        std::string text = UnescapeText(db.GetString(id.c_str(), "Texts", ""));
        file.translations.emplace_back(id, text);
    }
}

// Reads path into db as it stands. The reader adds ".ini" to a path without
// extension, and the temporary files of version-control systems often have
// none: such a file is read through a copy that has one.
bool ReadDb(RDb& db, const std::string& path) {
    std::error_code error;
    bool empty = fs::file_size(fs::path(path), error) == 0 && !error;
    if (*RFileName::GetFileExt(path.c_str()) != 0)
        return db.Read(path.c_str(), RDB_INI) != 0 || empty;
    std::string pattern = (fs::temp_directory_path(error) / "scrivane-read-XXXXXX.ini").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    close(fd);
    std::string copy = name.data();
    bool copied =
        fs::copy_file(fs::path(path), fs::path(copy), fs::copy_options::overwrite_existing, error);
    bool read = copied && IsUsablePath(copy.c_str()) && db.Read(copy.c_str(), RDB_INI) != 0;
    fs::remove(fs::path(copy), error);
    return read || (copied && empty);
}

std::string Refused(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

// A name for the complete file before it replaces target: beside it, so that
// the rename stays on one file system. RDb adds ".ini".
std::string TemporaryBase(const std::string& target) {
    return target + "~merge" + std::to_string((long)getpid());
}

}  // namespace

std::string CommonKind(const std::vector<const FolderFile*>& files, FolderFileKind& kind) {
    kind = FolderFileKind::Empty;
    for (const FolderFile* file : files) {
        if (file->kind == FolderFileKind::Empty)
            continue;
        if (kind != FolderFileKind::Empty && file->kind != kind)
            return "the files are of different kinds: Languages.ini and a language file";
        kind = file->kind;
    }
    return "";
}

std::string ReadFolderFile(const std::string& path, FolderFile& file) {
    file = FolderFile();
    if (path == "/dev/null")  // how Git names the side of an added or removed file
        return "";
    std::error_code error;
    if (!fs::is_regular_file(fs::path(path), error))
        return Refused(path, "no such file");
    if (!std::ifstream(path, std::ios::binary))
        return Refused(path, "cannot be read");
    if (!IsUsablePath(path.c_str()))
        return PathTooLongProblem(path.c_str());
    RDb db;
    if (!ReadDb(db, path))
        return Refused(path, "cannot be read");
    std::string reason = FindKind(db, fs::file_size(fs::path(path), error) != 0, file.kind);
    if (reason.empty() && file.kind == FolderFileKind::Languages)
        reason = ReadLanguages(db, file);
    if (reason.empty() && file.kind == FolderFileKind::Translations)
        ReadTranslations(db, file);
    return reason.empty() ? "" : Refused(path, reason);
}

namespace {

// The store's records for one file, so that the store's own fill code lays
// out the keys.
void FillDb(const FolderFile& file, RDb& db) {
    if (file.kind == FolderFileKind::Languages) {
        std::vector<TextGroup> groups(file.groups.size());
        std::vector<const TextGroup*> groupList;
        for (size_t i = 0; i < groups.size(); i++) {
            groups[i].name = file.groups[i].name.c_str();
            groups[i].min = file.groups[i].min;
            groups[i].max = file.groups[i].max;
            groupList.push_back(&groups[i]);
        }
        std::vector<TextEntry> texts(file.texts.size());
        std::vector<const TextEntry*> textList;
        for (size_t i = 0; i < texts.size(); i++) {
            texts[i].id = file.texts[i].id.c_str();
            texts[i].groupID = file.texts[i].group;
            textList.push_back(&texts[i]);
        }
        FillLanguagesDb(db, groupList, textList);
    } else if (file.kind == FolderFileKind::Translations) {
        // One list, given last to first: the fill writes lists and texts
        // from the last to the first, so the file keeps this order.
        std::vector<TextEntry> texts(file.translations.size());
        std::vector<std::vector<const TextEntry*>> lists(1);
        for (size_t i = texts.size(); i-- > 0;) {
            texts[i].id = file.translations[i].first.c_str();
            texts[i].texts.assign(1, RString());
            texts[i].texts[0] = file.translations[i].second.c_str();
            lists[0].push_back(&texts[i]);
        }
        FillLanguageFileDb(db, lists, 0);
    }
}

}  // namespace

std::string WriteFolderFile(const FolderFile& file, const std::string& path) {
    std::string base = TemporaryBase(path);
    std::string written = base + RDbFileExt(RDB_INI);
    if (!IsUsablePath(written.c_str()))
        return PathTooLongProblem(written.c_str());
    RDb db;
    FillDb(file, db);
    std::error_code error;
    bool complete = db.SectionCount() == 0 ? (bool)std::ofstream(written, std::ios::binary)
                                           : db.Write(base.c_str(), RDB_INI) != 0;
    if (complete && fs::exists(fs::path(path), error))
        fs::permissions(fs::path(written), fs::status(fs::path(path), error).permissions(), error);
    if (complete)
        fs::rename(fs::path(written), fs::path(path), error);
    if (!complete || error) {
        fs::remove(fs::path(written), error);
        return path + ": could not be written";
    }
    return "";
}

std::string FolderFileBytes(const FolderFile& file, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "scrivane-out-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr)
        return pattern + ": a temporary folder could not be created";
    std::string path = std::string(name.data()) + "/result";
    std::string reason = WriteFolderFile(file, path);
    if (reason.empty()) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(fs::path(name.data()), error);
    return reason;
}
