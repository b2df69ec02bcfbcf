#include "src/XTexts/XTexts.h"

#include <filesystem>
#include <unordered_set>

#include "Common/File/RDb.h"
#include "Common/String/RFileName.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/GroupedTexts.h"
#include "src/XTexts/LanguageList.h"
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
}

void XTexts::ReadLanguagesFile(const std::string& path) {
    RDb db;
    db.Read(path.c_str(), RDB_INI);
    int32_t nGroups = db.GetS32("Num", "Groups", 0);
    int32_t nTexts = db.GetS32("Num", "ID_List", 0);
    if (nGroups > STORE_MAX_ITEMS || nTexts > STORE_MAX_ITEMS) {
        m_loadProblem = path + ": the group or text count (" + std::to_string(nGroups) + ", " +
                        std::to_string(nTexts) + ") is out of range";
        return;
    }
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
            if (m_loadProblem.empty())
                m_loadProblem = PathTooLongProblem(path.c_str());
            continue;
        }
        int read = db.Read(path.c_str(), RDB_INI);
        for (auto* node = m_entries.Head(); node; node = node->next) {
            const char* text = read ? db.GetString(node->data.id.c_str(), "Texts", "") : "";
            node->data.texts[(size_t)lang] = UnescapeText(text);
        }
    }
}

int XTexts::Save(RString* failed) {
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
        return allWritten;
    std::vector<std::vector<const TextEntry*>> lists = GroupTexts(*this);
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        m_fileName.base = GetLanguageFile(lang);
        FillLanguageFileDb(db, lists, lang);
        writeDb(db);
    }
    return allWritten;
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
