#include "src/XTexts/XTexts.h"

#include <filesystem>
#include <unordered_set>

#include "Common/File/RDb.h"
#include "Common/String/RFileName.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/GroupedTexts.h"
#include "src/XTexts/IdentifierForm.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/StorePaths.h"

namespace {

const char* const kDefaultGroups[] = {"Menu", "Help Keys", "Hud", "Multiplayer", "Data", "Generic"};

// Key names of Languages.ini: "%d", "%dGRP", "Min_%d", "Max_%d".
FastString<128> Key(const char* format, int index) {
    FastString<128> key;
    key.Format(format, index);
    return key;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace

TextEntry::TextEntry() : texts((size_t)GetLanguageCount()) {}

const char* TextEntry::Text(int lang) const {
    if (lang < 0 || (size_t)lang >= texts.size())
        return "";
    return texts[(size_t)lang].c_str();
}

std::string StoreFileName::FullPath() const {
    std::string path = folder + base;
    if (!ext.empty())
        path += "." + ext;
    return path;
}

XTexts::XTexts(const char* textFolder, int createDefaults) {
    Open(textFolder, createDefaults);
}

XTexts::~XTexts() {
    CloseProjectLanguages();
    m_entries.Clear();
    m_groups.Clear();
}

void XTexts::Open(const char* textFolder, int createDefaults) {
    m_fileName.folder = WithSlash(textFolder ? textFolder : "");
    m_fileName.base.clear();
    m_fileName.ext.clear();
    if (!m_fileName.folder.empty()) {
        std::error_code error;
        std::filesystem::create_directory(std::filesystem::path(m_fileName.folder), error);
    }
    Load(createDefaults);
}

TextGroup* XTexts::GetGroup(int index) {
    auto* node = m_groups.GetNode(index);
    return node ? &node->data : nullptr;
}

const TextGroup* XTexts::GetGroup(int index) const {
    auto* node = m_groups.GetNode(index);
    return node ? &node->data : nullptr;
}

TextEntry* XTexts::AddText() {
    auto* node = m_entries.PushBack();
    return node ? &node->data : nullptr;
}

void XTexts::AppendDefaultGroups() {
    for (const char* name : kDefaultGroups) {
        auto* node = m_groups.PushBack();
        if (node)
            node->data.name = name;
    }
}

void XTexts::Load(int createDefaults) {
    m_loadProblem.clear();
    m_convertedFiles.clear();
    m_fileName.base = "Languages";
    m_fileName.ext = "ini";
    std::string languagesPath = m_fileName.FullPath();
    if (!IsUsablePath(languagesPath.c_str())) {
        m_loadProblem = PathTooLongProblem(languagesPath.c_str());
    } else if (!FileExists(languagesPath)) {
        if (createDefaults)
            AppendDefaultGroups();
        m_fileName.ext.clear();
        Save();
        m_fileName.base = "Languages";
    }
    m_fileName.ext.clear();

    m_enableGroupProperties = 0;
    m_groups.Clear();
    m_entries.Clear();
    if (!m_loadProblem.empty())
        return;
    ReadLanguagesFile(languagesPath);
    if (m_loadProblem.empty())
        ReadTranslations();
    if (!m_loadProblem.empty()) {
        // Nothing of a refused project is kept: no part of it can be edited
        // or saved as if it were the whole.
        m_groups.Clear();
        m_entries.Clear();
    }
}

std::string XTexts::CheckRead(const std::string& path, const RDb& db,
                              std::initializer_list<const char*> sections) {
    std::string refusal = ReadRefusal(path, db);
    if (refusal.empty())
        refusal = UnderstoodRefusal(path, db, sections);
    std::string notice = ConversionNotice(path, db);
    if (refusal.empty() && !notice.empty())
        m_convertedFiles.push_back(notice);
    return refusal;
}

namespace {

// A count of Languages.ini that no file could hold: below 0, or above the
// number of lines of the file (a key takes a line).
std::string CountRefusal(const std::string& path, const char* section, int32_t count,
                         uint32_t lines) {
    if (count >= 0 && (uint32_t)count <= lines)
        return "";
    return path + ": [" + section + "] Num is " + std::to_string(count) +
           ", out of range: the file has " + std::to_string(lines) +
           " lines; mend the count and open the project again";
}

}  // namespace

void XTexts::ReadLanguagesFile(const std::string& path) {
    RDb db;
    db.Read(path.c_str(), RDB_INI);
    m_loadProblem = CheckRead(path, db, {"Groups", "ID_List"});
    int32_t nGroups = db.GetS32("Num", "Groups", 0);
    int32_t nTexts = db.GetS32("Num", "ID_List", 0);
    if (m_loadProblem.empty())
        m_loadProblem = CountRefusal(path, "Groups", nGroups, db.LastRead().lines);
    if (m_loadProblem.empty())
        m_loadProblem = CountRefusal(path, "ID_List", nTexts, db.LastRead().lines);
    if (!m_loadProblem.empty())
        return;
    for (int32_t i = 0; i < nGroups; i++) {
        auto* node = m_groups.PushBack();
        if (!node)
            break;
        node->data.name = db.GetString(Key("%d", i), "Groups", "");
        node->data.min = db.GetU32(Key("Min_%d", i), "Groups", 0);
        node->data.max = db.GetU32(Key("Max_%d", i), "Groups", 0);
    }
    for (int32_t i = 0; i < nTexts; i++) {
        TextEntry* entry = AddText();
        if (!entry)
            break;
        entry->id = db.GetString(Key("%d", i), "ID_List", "");
        entry->groupID = db.GetS32(Key("%dGRP", i), "ID_List", 0);
    }
}

void XTexts::ReadTranslations() {
    RDb db;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        m_fileName.base = GetLanguageFile(lang);
        std::string path = m_fileName.FullPath() + ".ini";
        if (!IsUsablePath(path.c_str())) {
            m_loadProblem = PathTooLongProblem(path.c_str());
            return;
        }
        int read = db.Read(path.c_str(), RDB_INI);
        m_loadProblem = CheckRead(path, db, {"Texts"});
        if (!m_loadProblem.empty())
            return;
        for (auto* node = m_entries.Head(); node; node = node->next) {
            const char* text = read ? db.GetString(node->data.id.c_str(), "Texts", "") : "";
            node->data.texts[(size_t)lang] = UnescapeText(text);
        }
    }
}

int XTexts::Finish(RFileBatch& batch, int allWritten, RString* failed) const {
    if (!allWritten)
        return 0;
    if (batch.Commit())
        return 1;
    if (failed)
        *failed = m_fileName.folder.c_str();
    return 0;
}

std::string XTexts::IdentifierRefusal() const {
    for (auto* node = m_entries.Head(); node; node = node->next) {
        std::string id = node->data.id.c_str();
        std::string problem = IdentifierFormProblem(id);
        if (!problem.empty())
            return "The identifier \"" + id + "\" " + problem +
                   ", which the language files cannot hold as typed; rename the text and save "
                   "again";
    }
    return "";
}

int XTexts::Save(RString* failed) {
    if (failed)
        *failed = "";
    m_saveRefusal = m_loadProblem.empty()
                        ? IdentifierRefusal()
                        : "The project's files could not all be read (" + m_loadProblem +
                              "); saving would lose what was not read";
    if (!m_saveRefusal.empty())
        return 0;
    // All files or none: a file that fails leaves every other one as it was.
    RFileBatch batch;
    int allWritten = 1;
    auto writeDb = [&](RDb& db) {
        std::string path = m_fileName.FullPath();
        bool written = IsUsablePath((path + ".ini").c_str()) && db.Write(path.c_str(), RDB_INI);
        if (!written && allWritten) {
            allWritten = 0;
            if (failed)
                *failed = (path + ".ini").c_str();
        }
    };

    m_fileName.base = "Languages";
    RDb db;
    std::vector<const TextGroup*> groups;
    for (auto* node = m_groups.Head(); node; node = node->next)
        groups.push_back(&node->data);
    std::vector<const TextEntry*> entries;
    for (auto* node = m_entries.Head(); node; node = node->next)
        entries.push_back(&node->data);
    FillLanguagesDb(db, groups, entries);
    writeDb(db);

    // Texts whose group index names no group are written too (after every
    // group), so a store without groups still keeps its translations.
    if (groups.empty() && entries.empty())
        return Finish(batch, allWritten, failed);
    std::vector<std::vector<const TextEntry*>> lists = GroupTexts(*this);
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        m_fileName.base = GetLanguageFile(lang);
        FillLanguageFileDb(db, lists, lang);
        writeDb(db);
    }
    return Finish(batch, allWritten, failed);
}

void FillLanguagesDb(RDb& db, const std::vector<const TextGroup*>& groups,
                     const std::vector<const TextEntry*>& entries) {
    db.Clear();
    for (int i = (int)groups.size() - 1; i >= 0; i--) {
        if (groups[(size_t)i]->max != 0)
            db.SetU32(Key("Max_%d", i), groups[(size_t)i]->max, "Groups");
        if (groups[(size_t)i]->min != 0)
            db.SetU32(Key("Min_%d", i), groups[(size_t)i]->min, "Groups");
        db.SetString(Key("%d", i), groups[(size_t)i]->name.c_str(), "Groups");
    }
    db.SetS32("Num", (int32_t)groups.size(), "Groups");
    for (int j = (int)entries.size() - 1; j >= 0; j--) {
        db.SetS32(Key("%dGRP", j), entries[(size_t)j]->groupID, "ID_List");
        db.SetString(Key("%d", j), entries[(size_t)j]->id.c_str(), "ID_List");
    }
    db.SetS32("Num", (int32_t)entries.size(), "ID_List");
}

void FillLanguageFileDb(RDb& db, const std::vector<std::vector<const TextEntry*>>& lists,
                        int lang) {
    db.Clear();
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        for (auto entry = list->rbegin(); entry != list->rend(); ++entry)
            db.SetString((*entry)->id.c_str(), EscapeText((*entry)->Text(lang)), "Texts");
    }
}

void XTexts::MakeUniqueId(TextEntry* entry) {
    if (entry == nullptr)
        return;
    // The identifiers of every other text, so that each rename is checked
    // against all of them at once instead of walking the list again.
    std::unordered_set<std::string> others;
    for (auto* node = m_entries.Head(); node; node = node->next) {
        if (&node->data != entry)
            others.insert(node->data.id.c_str());
    }
    int n = 0;
    while (others.count(entry->id.c_str()) != 0) {
        // The numbered name is at most 255 characters; a longer identifier
        // is cut to fit the path-sized buffer first.
        std::string source = std::string(entry->id.c_str()).substr(0, PATH_MAX_CHARS);
        PathString numbered;
        RFileName::MakeNumbered(numbered, source.c_str(), 255, n++);
        entry->id = numbered.Data();
    }
}
