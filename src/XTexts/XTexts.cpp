#include "src/XTexts/XTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "Common/Core/Prefetch.h"
#include "Common/File/RDb.h"
#include "Common/File/RDbTextWriter.h"
#include "Common/String/RFileName.h"
#include "Common/String/TextChunks.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/GroupedTexts.h"
#include "src/XTexts/HealFolder.h"
#include "src/XTexts/IdentifierForm.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/LanguagesFile.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/SavedLayout.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/StrayContent.h"
#include "src/XTexts/TextPrefetch.h"

namespace {

const char* const kDefaultGroups[] = {"Menu", "Help Keys", "Hud", "Multiplayer", "Data", "Generic"};

// Key names of Languages.ini: "%d", "%dGRP", "Min_%d", "Max_%d".
FastString<128> Key(const char* format, int index) {
    FastString<128> key;
    key.Format(format, index);
    return key;
}

// The position of the first key named id in texts, or kNoKey. The key at
// hint is tried first: when it carries id and no name is repeated, it is
// that first key. Otherwise the name is looked up.
uint32_t TranslationKey(RDbSection& texts, uint32_t hint, const char* id) {
    if (!texts.HasRepeatedNames() && hint < texts.KeyCount() &&
        std::strcmp(texts.Key(hint).Name(), id) == 0)
        return hint;
    RDbKey* key = texts.FindKey(id);
    return key == nullptr ? kNoKey : (uint32_t)(key - &texts.Key(0));
}

// The keys of a language file in save order (FillLanguageKeys), told whether
// the identifiers are distinct.
std::vector<uint32_t> FillKeys(RDb& db, const std::vector<const TextEntry*>& order, int lang,
                               bool distinctIds);

// One language's file written straight from the identifiers and
// translations in save order (all identifiers distinct): each line as a key
// of RDb gives it, without the keys.
bool WriteLanguageFile(const std::string& path, const std::vector<std::string_view>& ids,
                       const std::vector<std::string_view>& texts) {
    RDbTextWriter writer;
    if (!writer.Open(path.c_str(), RDB_INI))
        return false;
    writer.AddSection("Texts");
    for (size_t j = 0; j < ids.size(); j++) {
        if (j + 8 < ids.size()) {
            PrefetchForRead(ids[j + 8].data());
            PrefetchForRead(texts[j + 8].data());
        }
        writer.AddString(ids[j], EscapedView(texts[j]));
    }
    return writer.Finish();
}

// A translation into its key, escaped as the files hold it.
void SetText(RDbKey& key, const char* text) {
    const char* escaped = EscapeText(text);
    key.SetData(escaped, (uint32_t)std::strlen(escaped) + 1, RDB_STRING);
}

// The keys of a language file are read in the store's order, which is not
// the file's: the key 16 texts ahead and the value 8 ahead are asked for
// while this text is read, as they lie anywhere in the file's memory.
void FetchKeysAhead(RDbSection& texts, const std::vector<uint32_t>& keyOf,
                    const std::vector<uint32_t>& places, size_t i) {
    if (i + 16 < places.size() && keyOf[places[i + 16]] != kNoKey)
        PrefetchForRead(&texts.Key(keyOf[places[i + 16]]));
    if (i + 8 < places.size() && keyOf[places[i + 8]] != kNoKey)
        PrefetchForRead(texts.Key(keyOf[places[i + 8]]).Value());
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::symlink_status(std::filesystem::path(path), error));
}

// Hands the groups and texts of Languages.ini into the store's lists.
class StoreLists : public LanguagesReceiver {
public:
    explicit StoreLists(XTexts& store) : store(store) {}
    void Group(const char* name, uint32_t min, uint32_t max) override {
        auto* node = store.m_groups.PushBack();
        if (!node)
            return;
        node->data.name = name;
        node->data.min = min;
        node->data.max = max;
    }
    void Text(const char* id, int32_t group) override {
        TextEntry* entry = store.AddText();
        if (!entry)
            return;
        entry->id.AssignInChunk(ids, id, std::strlen(id));
        entry->groupID = group;
    }

private:
    XTexts& store;
    TextChunks ids;
};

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

XTexts::XTexts(const char* textFolder, int createDefaults, bool watchDisk) {
    if (watchDisk)
        m_disk.Want();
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

TextEntry* XTexts::AddText(DLIST<TextEntry>::Node* before) {
    auto* node = m_entries.InsertBefore(before);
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
    m_strayContent.clear();
    // A save cut short by a crash is finished or undone before anything is
    // read, so the store never sees some files new and others old.
    SaveHealing healing = HealTextFolder(m_fileName.folder);
    m_healNotice = healing.Message(m_fileName.folder);
    m_fileName.base = "Languages";
    m_fileName.ext = "ini";
    std::string languagesPath = m_fileName.FullPath();
    m_fileName.ext.clear();
    m_enableGroupProperties = 0;
    m_groups.Clear();
    m_entries.Clear();
    if (healing.outcome == SaveHealing::BUSY || healing.outcome == SaveHealing::STUCK) {
        m_loadProblem = m_healNotice;
    } else if (!IsUsablePath(languagesPath.c_str())) {
        m_loadProblem = PathTooLongProblem(languagesPath.c_str());
    } else {
        m_disk.StampBeforeRead(m_fileName.folder);
        if (FileExists(languagesPath)) {
            ReadLanguagesFile(languagesPath);
        } else {
            // Opening writes nothing: a project without Languages.ini opens
            // with the default groups in memory, which the first save writes.
            // One whose language files hold translations has lost its list of
            // texts, and a save would empty every file: it is refused.
            m_loadProblem = MissingLanguagesProblem(languagesPath);
            if (m_loadProblem.empty() && createDefaults)
                AppendDefaultGroups();
        }
    }
    // Each translation is hashed for the snapshot while it is at hand: a
    // second walk over every text of a large project would wait on memory.
    std::vector<std::vector<uint64_t>> hashes;
    if (m_loadProblem.empty())
        ReadTranslations(m_disk.IsWanted() ? &hashes : nullptr);
    if (m_loadProblem.empty() && m_disk.IsWanted())
        m_disk.Remember(*this, &hashes);
    if (!m_loadProblem.empty()) {
        // Nothing of a refused project is kept: no part of it can be edited
        // or saved as if it were the whole.
        m_groups.Clear();
        m_entries.Clear();
        m_strayContent.clear();
    }
}

std::string XTexts::MissingLanguagesProblem(const std::string& languagesPath) {
    RDb db;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        std::string path = m_fileName.folder + GetLanguageFile(lang) + ".ini";
        if (!IsUsablePath(path.c_str()))
            return PathTooLongProblem(path.c_str());
        db.Read(path.c_str(), RDB_INI);
        std::string refusal = ReadRefusal(path, db);
        if (!refusal.empty())
            return refusal;
        RDbSection* texts = db.FindSection("Texts");
        if (texts != nullptr && texts->KeyCount() != 0)
            return languagesPath + ": missing, while " + path + " holds " +
                   std::to_string(texts->KeyCount()) +
                   (texts->KeyCount() == 1 ? " translation" : " translations") +
                   "; restore Languages.ini (from version control or a backup) and open the "
                   "project again";
    }
    return "";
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

void XTexts::ReadLanguagesFile(const std::string& path) {
    RDb db;
    db.Read(path.c_str(), RDB_INI);
    m_loadProblem = CheckRead(path, db, {"Groups", "ID_List"});
    if (!m_loadProblem.empty())
        return;
    m_disk.NoteRead(path, db.LastRead().contentHash, db.LastRead().contentBytes);
    StoreLists lists(*this);
    m_loadProblem = ReadLanguagesDb(path, db, lists);
}

void XTexts::ReadTranslations(std::vector<std::vector<uint64_t>>* hashes) {
    RDb db;
    if (hashes != nullptr)
        hashes->assign((size_t)GetLanguageCount(), {});
    // A file written by the editor lists its keys in save order.
    std::vector<std::vector<const TextEntry*>> lists = GroupTexts(*this);
    std::vector<const TextEntry*> order = SaveOrder(lists);
    std::vector<uint32_t> places = SavePlaces(m_entries, lists);
    bool distinctIds = IdsAreDistinct(order);
    // The translations lie one after another, language by language, in
    // chunks of their own instead of a heap block each.
    TextChunks chunks;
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
        if (read)
            m_disk.NoteRead(path, db.LastRead().contentHash, db.LastRead().contentBytes);
        RDbSection* texts = read ? db.FindSection("Texts") : nullptr;
        std::vector<uint32_t> keyOf;
        if (texts != nullptr && distinctIds)
            keyOf = KeysInSaveOrder(*texts, order);
        // Which keys a text was read from: the others are said to be stray.
        std::vector<bool> used(texts != nullptr ? texts->KeyCount() : 0, false);
        if (hashes != nullptr)
            (*hashes)[(size_t)lang].reserve(places.size());
        size_t i = 0;
        for (auto* node = m_entries.Head(); node; node = node->next, i++) {
            if (!keyOf.empty())
                FetchKeysAhead(*texts, keyOf, places, i);
            TextEntry& entry = node->data;
            uint32_t key = kNoKey;
            if (!keyOf.empty())
                key = keyOf[places[i]];
            else if (texts != nullptr)
                key = TranslationKey(*texts, places[i], entry.id.c_str());
            if (key != kNoKey)
                used[key] = true;
            const char* text = UnescapeText(key == kNoKey ? "" : texts->Key(key).StringValue(""));
            size_t length = std::strlen(text);
            entry.texts[(size_t)lang].AssignInChunk(chunks, text, length);
            if (hashes != nullptr)
                (*hashes)[(size_t)lang].push_back(TextHash(std::string_view(text, length)));
        }
        NoteStrayLines(path, lang, db, used);
    }
}

void XTexts::NoteStrayLines(const std::string& path, int lang, RDb& db,
                            const std::vector<bool>& used) {
    // Most files hold nothing else: one pass over the flags says so.
    bool allUsed = std::find(used.begin(), used.end(), false) == used.end();
    size_t textSections = 0, otherKeys = 0;
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        bool texts = std::strcmp(db.Section(s).Name(), "Texts") == 0;
        textSections += texts;
        if (!texts && std::strcmp(db.Section(s).Name(), "FILE_INFO") != 0)
            otherKeys += 1 + db.Section(s).KeyCount();
    }
    if (allUsed && textSections <= 1 && otherKeys == 0 && db.LastRead().linesWithoutKey.empty())
        return;
    std::vector<StrayLine> lines = FindStrayLines(db, used);
    if (!lines.empty())
        m_strayContent.push_back({path, lang, std::move(lines), FindStrayKeys(db, used)});
}

int XTexts::Finish(RFileBatch& batch, int allWritten, RString* failed) {
    if (!allWritten)
        return 0;
    if (batch.Commit()) {
        m_disk.NoteWritten(batch.Written());
        return 1;
    }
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

int XTexts::Save(RString* failed, std::vector<std::vector<uint64_t>>* hashes) {
    if (failed)
        *failed = "";
    if (hashes != nullptr)
        hashes->clear();
    m_saveRefusal = m_loadProblem.empty()
                        ? IdentifierRefusal()
                        : "The project's files could not all be read (" + m_loadProblem +
                              "); saving would lose what was not read";
    if (!m_saveRefusal.empty())
        return 0;
    // Opening a project writes nothing; its text folder is made (one level)
    // by the first save that needs it.
    if (!m_fileName.folder.empty()) {
        std::error_code error;
        std::filesystem::create_directory(std::filesystem::path(m_fileName.folder), error);
    }
    // All files or none: a file that fails leaves every other one as it was.
    RFileBatch batch(m_fileName.folder);
    int allWritten = 1;
    auto noteWritten = [&](const std::string& path, bool written) {
        if (!written && allWritten) {
            allWritten = 0;
            if (failed)
                *failed = (path + ".ini").c_str();
        }
    };
    auto writeDb = [&](RDb& db) {
        std::string path = m_fileName.FullPath();
        noteWritten(path, IsUsablePath((path + ".ini").c_str()) && db.Write(path.c_str(), RDB_INI));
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
    std::vector<const TextEntry*> order = SaveOrder(lists);
    bool distinctIds = IdsAreDistinct(order);
    // The disk watch remembers each text's hash: taken while the text is at
    // hand, and kept in store order.
    bool hashing = hashes != nullptr && distinctIds;
    if (hashing)
        hashes->assign((size_t)GetLanguageCount(), {});
    if (distinctIds && !order.empty()) {
        std::vector<uint32_t> places = SavePlaces(m_entries, lists);
        std::vector<std::string_view> ids =
            InSaveOrder(m_entries, places, [](const TextEntry& entry) { return entry.id.c_str(); });
        for (int lang = 0; lang < GetLanguageCount(); lang++) {
            std::vector<std::string_view> texts = InSaveOrder(
                m_entries, places, [lang](const TextEntry& entry) { return entry.Text(lang); });
            if (hashing) {
                // In store order, as the disk watch keeps them.
                std::vector<uint64_t>& inStoreOrder = (*hashes)[(size_t)lang];
                inStoreOrder.reserve(places.size());
                for (uint32_t place : places)
                    inStoreOrder.push_back(TextHash(texts[place]));
            }
            m_fileName.base = GetLanguageFile(lang);
            std::string path = m_fileName.FullPath();
            noteWritten(
                path, IsUsablePath((path + ".ini").c_str()) && WriteLanguageFile(path, ids, texts));
        }
        return Finish(batch, allWritten, failed);
    }
    // Repeated identifiers: every language file holds the same keys in the
    // same order, a repeated identifier keeping its first place and taking
    // the value set last in save order. The first language makes the keys
    // through the setter, the others replace their values without a lookup.
    std::vector<uint32_t> keyOf;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        m_fileName.base = GetLanguageFile(lang);
        if (lang == 0) {
            keyOf = FillKeys(db, order, lang, distinctIds);
        } else if (RDbSection* texts = db.FindSection("Texts")) {
            for (size_t j = 0; j < order.size(); j++) {
                text_prefetch::Ahead(order, j, lang);
                SetText(texts->Key(keyOf[j]), order[j]->Text(lang));
            }
        }
        writeDb(db);
    }
    return Finish(batch, allWritten, failed);
}

namespace {

// Appending keys: every name below is made once (from a distinct index), so
// no key needs looking up first.
void AddNumber(RDbSection& section, const char* name, uint32_t bits, uint8_t code) {
    uint8_t bytes[4] = {(uint8_t)bits, (uint8_t)(bits >> 8), (uint8_t)(bits >> 16),
                        (uint8_t)(bits >> 24)};
    section.AddKey(name, std::strlen(name), bytes, 4, code);
}

void AddString(RDbSection& section, const char* name, const char* text) {
    section.AddKey(name, std::strlen(name), text, (uint32_t)std::strlen(text) + 1, RDB_STRING);
}

}  // namespace

void FillLanguagesDb(RDb& db, const std::vector<const TextGroup*>& groups,
                     const std::vector<const TextEntry*>& entries) {
    db.Clear();
    RDbSection& groupKeys = db.FindOrAddSection("Groups");
    groupKeys.ReserveKeys((uint32_t)(3 * groups.size() + 1));
    for (int i = (int)groups.size() - 1; i >= 0; i--) {
        if (groups[(size_t)i]->max != 0)
            AddNumber(groupKeys, Key("Max_%d", i).c_str(), groups[(size_t)i]->max, RDB_U32);
        if (groups[(size_t)i]->min != 0)
            AddNumber(groupKeys, Key("Min_%d", i).c_str(), groups[(size_t)i]->min, RDB_U32);
        AddString(groupKeys, Key("%d", i).c_str(), groups[(size_t)i]->name.c_str());
    }
    AddNumber(groupKeys, "Num", (uint32_t)groups.size(), RDB_S32);
    RDbSection& list = db.FindOrAddSection("ID_List");
    list.ReserveKeys((uint32_t)(2 * entries.size() + 1));
    for (int j = (int)entries.size() - 1; j >= 0; j--) {
        AddNumber(list, Key("%dGRP", j).c_str(), (uint32_t)entries[(size_t)j]->groupID, RDB_S32);
        AddString(list, Key("%d", j).c_str(), entries[(size_t)j]->id.c_str());
    }
    AddNumber(list, "Num", (uint32_t)entries.size(), RDB_S32);
}

void FillLanguageFileDb(RDb& db, const std::vector<std::vector<const TextEntry*>>& lists,
                        int lang) {
    FillLanguageKeys(db, SaveOrder(lists), lang);
}

std::vector<uint32_t> FillLanguageKeys(RDb& db, const std::vector<const TextEntry*>& order,
                                       int lang) {
    return FillKeys(db, order, lang, IdsAreDistinct(order));
}

namespace {

std::vector<uint32_t> FillKeys(RDb& db, const std::vector<const TextEntry*>& order, int lang,
                               bool distinctIds) {
    db.Clear();
    std::vector<uint32_t> keyOf(order.size());
    if (!order.empty() && distinctIds) {
        // Every key is new: appended in order without a lookup.
        RDbSection& texts = db.FindOrAddSection("Texts");
        texts.ReserveKeys((uint32_t)order.size());
        for (size_t j = 0; j < order.size(); j++) {
            text_prefetch::Ahead(order, j, lang);
            const char* text = EscapeText(order[j]->Text(lang));
            const char* id = order[j]->id.c_str();
            texts.AddKey(id, std::strlen(id), text, (uint32_t)std::strlen(text) + 1, RDB_STRING);
            keyOf[j] = (uint32_t)j;
        }
        return keyOf;
    }
    for (size_t j = 0; j < order.size(); j++) {
        text_prefetch::Ahead(order, j, lang);
        const char* text = EscapeText(order[j]->Text(lang));
        RDbKey* key = db.SetValue(order[j]->id.c_str(), text, RDB_STRING,
                                  (uint32_t)std::strlen(text) + 1, "Texts");
        keyOf[j] = (uint32_t)(key - &db.CurrentSection()->Key(0));
    }
    return keyOf;
}

}  // namespace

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
