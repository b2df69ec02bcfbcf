#include "src/XTexts/FolderFile.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Common/File/RDb.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/LanguagesFile.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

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

// Languages.ini's groups and texts into file's records.
class FolderLists : public LanguagesReceiver {
public:
    explicit FolderLists(FolderFile& file) : file(file) {}
    void Group(const char* name, uint32_t min, uint32_t max) override {
        file.groups.push_back({name, min, max});
    }
    void Text(const char* id, int32_t group) override { file.texts.push_back({id, group}); }

private:
    FolderFile& file;
};

void ReadTranslations(RDb& db, FolderFile& file) {
    RDbSection* texts = db.FindSection("Texts");
    if (texts == nullptr)
        return;
    // The store reads the first key of a name; the later ones are skipped.
    // Most files repeat none, which one look at the section's index tells.
    bool repeats = texts->HasRepeatedNames();
    std::unordered_set<std::string_view> seen;
    file.translations.reserve(texts->KeyCount());
    for (uint32_t i = 0; i < texts->KeyCount(); i++) {
        RDbKey& key = texts->Key(i);
        const char* id = key.Name() ? key.Name() : "";
        if (repeats && !seen.insert(id).second)
            continue;
        // The value as the store's getter gives it, so that it reads the same.
        if (key.Type() == RDB_UNTYPED)
            key.LearnType(RDB_STRING);
        file.translations.emplace_back(id, UnescapeText(key.StringValue("")));
    }
}

// A merge writes its result over a working file from three versions that
// the editor saved: each ends with the FILE_INFO section every save writes
// last, after a line break. One that does not was cut short (a truncated
// file reads as fewer texts, which the merge would take for deletions).
std::string CutShortRefusal(const std::string& path, RDb& db, bool endsWithLineBreak) {
    uint32_t count = db.SectionCount();
    bool fileInfoLast = count != 0 && std::strcmp(db.Section(count - 1).Name(), "FILE_INFO") == 0;
    if (count == 0 || (fileInfoLast && endsWithLineBreak))
        return "";
    return path +
           ": ends before the [FILE_INFO] section every save writes last: the file is cut short "
           "or was not written by the editor; take a complete version and merge again";
}

bool EndsWithLineBreak(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return true;
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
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

namespace {

std::string ReadWith(const std::string& path, FolderFile& file, bool mergeInput) {
    file = FolderFile();
    if (path == "/dev/null")  // how Git names the side of an added or removed file
        return "";
    std::error_code error;
    if (!fs::exists(fs::symlink_status(fs::path(path), error)))
        return Refused(path, "no such file");
    if (!IsUsablePath(path.c_str()))
        return PathTooLongProblem(path.c_str());
    // The store's reader and its refusals, for exactly this path.
    RDb db;
    int read = db.ReadExactly(path.c_str(), RDB_INI);
    std::string reason = ReadRefusal(path, db);
    if (!reason.empty())
        return reason;
    if (!read) {
        // The reader opens no empty file: it holds nothing, and is of no kind.
        bool empty = fs::file_size(fs::path(path), error) == 0 && !error;
        return empty ? "" : Refused(path, "cannot be read");
    }
    reason = FindKind(db, db.LastRead().lines != 0, file.kind);
    if (!reason.empty())
        return Refused(path, reason);
    if (file.kind == FolderFileKind::Languages) {
        FolderLists lists(file);
        reason = ReadLanguagesDb(path, db, lists);
    }
    if (reason.empty() && mergeInput && file.kind != FolderFileKind::Empty)
        reason = CutShortRefusal(path, db, EndsWithLineBreak(path));
    if (reason.empty() && file.kind == FolderFileKind::Translations)
        ReadTranslations(db, file);
    return reason;
}

}  // namespace

std::string ReadFolderFile(const std::string& path, FolderFile& file) {
    return ReadWith(path, file, false);
}

std::string ReadMergeInput(const std::string& path, FolderFile& file) {
    return ReadWith(path, file, true);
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
