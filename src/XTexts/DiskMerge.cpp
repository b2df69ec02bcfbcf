#include "src/XTexts/DiskMerge.h"

#include <map>

#include "src/XTexts/LanguageList.h"
#include "src/XTexts/MergeFiles.h"
#include "src/XTexts/TextDiff.h"
#include "src/XTexts/XTexts.h"

namespace {

using TextMap = std::unordered_map<std::string, std::string>;

FolderFile LanguagesOf(const XTexts& store) {
    FolderFile file;
    file.kind = FolderFileKind::Languages;
    for (auto* node = store.m_groups.Head(); node != nullptr; node = node->next)
        file.groups.push_back({node->data.name.c_str(), node->data.min, node->data.max});
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next)
        file.texts.push_back({node->data.id.c_str(), node->data.groupID});
    return file;
}

// One translation per identifier (its first text's, the one a file keeps),
// and every text of texts has one: the store reads a missing key as the
// empty text, so a missing key is no deletion.
FolderFile WithEveryText(const FolderFile& languages, const FolderFile& read) {
    FolderFile file = read;
    file.kind = FolderFileKind::Translations;
    TextMap held;
    for (const auto& [id, text] : read.translations)
        held.emplace(id, text);
    for (const TextRecord& text : languages.texts) {
        if (held.emplace(text.id, "").second)
            file.translations.emplace_back(text.id, "");
    }
    return file;
}

FolderFile TranslationsOf(const XTexts& store, int lang) {
    FolderFile file;
    file.kind = FolderFileKind::Translations;
    std::unordered_map<std::string, bool> seen;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        if (seen.emplace(node->data.id.c_str(), true).second)
            file.translations.emplace_back(node->data.id.c_str(), node->data.Text(lang));
    }
    return file;
}

TextMap MapOf(const FolderFile& file) {
    TextMap map;
    for (const auto& [id, text] : file.translations)
        map.emplace(id, text);
    return map;
}

std::optional<std::string> Lookup(const TextMap& map, const std::string& id) {
    auto found = map.find(id);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

// The base of a language file for the merge, from the snapshot's hashes: each
// text as the side that still equals the remembered one has it, or, when
// neither does, a value that equals neither side. The merge only compares the
// base with each side, so it decides exactly as with the text that was read.
FolderFile BaseTranslations(const DiskSnapshot& snapshot, int lang, const TextMap& ours,
                            const TextMap& theirs) {
    FolderFile file;
    file.kind = FolderFileKind::Translations;
    const std::vector<TextRecord>& texts = snapshot.BaseLanguages().texts;
    std::unordered_map<std::string, bool> seen;
    for (size_t i = 0; i < texts.size(); i++) {
        const std::string& id = texts[i].id;
        if (!seen.emplace(id, true).second)
            continue;
        uint64_t hash = snapshot.BaseHash(lang, i);
        auto o = Lookup(ours, id), t = Lookup(theirs, id);
        std::string value;
        if (o && TextHash(*o) == hash)
            value = *o;
        else if (t && TextHash(*t) == hash)
            value = *t;
        else
            value = "\x01" + o.value_or("") + t.value_or("");  // longer than either
        file.translations.emplace_back(id, value);
    }
    return file;
}

std::string ReadTheirs(const ProjectFile& file, FolderFileKind kind, FolderFile& read) {
    std::string reason = ReadFolderFile(file.path, read);
    if (!reason.empty())
        return reason;
    if (read.kind != kind &&
        !(kind == FolderFileKind::Translations && read.kind == FolderFileKind::Empty))
        return file.path + (kind == FolderFileKind::Languages
                                ? ": holds no groups and no texts"
                                : ": is not a language file (no Texts section)");
    return "";
}

std::string MergeLanguage(XTexts& store, int lang, const FolderFile& disk, DiskMerge& merge) {
    size_t l = (size_t)lang;
    merge.theirsTexts[l] = WithEveryText(merge.theirsLanguages, disk);
    FolderFile ours = TranslationsOf(store, lang);
    TextMap ourMap = MapOf(ours), theirMap = MapOf(merge.theirsTexts[l]);
    FolderFile base = BaseTranslations(store.m_disk, lang, ourMap, theirMap);
    MergeOutcome outcome;
    std::string reason = MergeFolderFiles(base, ours, merge.theirsTexts[l], outcome);
    if (!reason.empty())
        return reason;
    merge.merged[l] = MapOf(outcome.merged);
    merge.languageRead[l] = true;
    for (const std::string& id : outcome.conflictIds)
        merge.conflicts.push_back({id, lang, Lookup(ourMap, id), Lookup(theirMap, id), false});
    return "";
}

bool DeletedByOurs(const DiskMerge& merge) {
    for (const DiskConflict& conflict : merge.conflicts) {
        if (!conflict.ours)
            return true;
    }
    return false;
}

}  // namespace

std::string PrepareDiskMerge(XTexts& store, DiskMerge& merge) {
    merge = DiskMerge();
    if (!store.m_disk.IsRemembered())
        return "";
    merge.files = store.m_disk.ChangedFiles(&merge.stamps);
    if (merge.files.empty())
        return "";
    size_t languages = (size_t)GetLanguageCount();
    merge.theirsTexts.resize(languages);
    merge.merged.resize(languages);
    merge.languageRead.assign(languages, false);
    merge.theirsLanguages = store.m_disk.BaseLanguages();
    FolderFile ours = LanguagesOf(store);
    merge.mergedLanguages = ours;
    std::vector<std::pair<int, FolderFile>> read;
    for (size_t i = 0; i < merge.files.size(); i++) {
        const ProjectFile& file = merge.files[i];
        FolderFile disk;
        FolderFileKind kind =
            file.language < 0 ? FolderFileKind::Languages : FolderFileKind::Translations;
        std::string reason = ReadTheirs(file, kind, disk);
        if (!reason.empty())
            return reason;
        // Written again while it was read: what was read is merged, and the
        // file still counts as changed afterwards.
        if (!StampFile(file.path, false).SameStat(merge.stamps[i]))
            merge.stamps[i] = FileStamp();
        if (file.language < 0) {
            merge.theirsLanguages = disk;
            merge.languagesRead = true;
        } else {
            read.emplace_back(file.language, std::move(disk));
        }
    }
    if (merge.languagesRead) {
        MergeOutcome outcome;
        std::string reason =
            MergeFolderFiles(store.m_disk.BaseLanguages(), ours, merge.theirsLanguages, outcome);
        if (!reason.empty())
            return reason;
        merge.mergedLanguages = outcome.merged;
        merge.keptOurs = outcome.conflicts;
    }
    for (const auto& [lang, disk] : read) {
        std::string reason = MergeLanguage(store, lang, disk, merge);
        if (!reason.empty())
            return reason;
    }
    // A text the editor deleted and the disk changed may be kept by the
    // user's choice: with its translations in every language, also those
    // whose file did not change.
    if (DeletedByOurs(merge)) {
        std::vector<ProjectFile> all = ProjectFilesOf(store.GetFolder());
        for (const ProjectFile& file : all) {
            if (file.language < 0 || (size_t)file.language >= languages ||
                merge.languageRead[(size_t)file.language])
                continue;
            FolderFile disk;
            std::string reason = ReadTheirs(file, FolderFileKind::Translations, disk);
            if (reason.empty())
                reason = MergeLanguage(store, file.language, disk, merge);
            if (!reason.empty())
                return reason;
            merge.files.push_back(file);
            merge.stamps.push_back(StampFile(file.path, true));
        }
    }
    return "";
}

namespace {

// Where a text kept by the user's choice goes: its group on the chosen side,
// found by name among the merged groups; after every group when it is gone.
int32_t GroupForKept(const DiskMerge& merge, const std::string& groupName) {
    const std::vector<GroupRecord>& groups = merge.mergedLanguages.groups;
    for (size_t i = 0; i < groups.size(); i++) {
        if (groups[i].name == groupName)
            return (int32_t)i;
    }
    return (int32_t)groups.size();
}

std::string GroupNameOf(const std::vector<GroupRecord>& groups, int32_t index) {
    return index >= 0 && (size_t)index < groups.size() ? groups[(size_t)index].name : "";
}

// The merged Languages.ini with the texts the user kept against a deletion.
FolderFile FinalLanguages(const DiskMerge& merge, const FolderFile& ours) {
    FolderFile final = merge.mergedLanguages;
    std::unordered_map<std::string, bool> present;
    for (const TextRecord& text : final.texts)
        present.emplace(text.id, true);
    for (const DiskConflict& conflict : merge.conflicts) {
        bool kept = conflict.takeTheirs ? conflict.theirs.has_value() : conflict.ours.has_value();
        if (!kept || !present.emplace(conflict.id, true).second)
            continue;
        const FolderFile& side = conflict.takeTheirs ? merge.theirsLanguages : ours;
        const std::vector<GroupRecord>& groups =
            conflict.takeTheirs ? merge.theirsLanguages.groups : ours.groups;
        int32_t group = 0;
        for (const TextRecord& text : side.texts) {
            if (text.id == conflict.id) {
                group = GroupForKept(merge, GroupNameOf(groups, text.group));
                break;
            }
        }
        final.texts.push_back({conflict.id, group});
    }
    return final;
}

}  // namespace

size_t ApplyDiskMerge(XTexts& store, const DiskMerge& merge) {
    if (!merge.HasChanges())
        return 0;
    FolderFile ours = LanguagesOf(store);
    FolderFile final = FinalLanguages(merge, ours);
    size_t incoming = 0;
    if (merge.languagesRead) {
        std::vector<std::string> lines;
        DiffFolderFiles(ours, final, lines);
        incoming += lines.size();
    }
    // The user's choices by text and language.
    std::map<std::pair<std::string, int>, const DiskConflict*> chosen;
    for (const DiskConflict& conflict : merge.conflicts)
        chosen[{conflict.id, conflict.language}] = &conflict;
    // The store's texts by identifier, each repetition in its order.
    std::unordered_map<std::string, std::vector<TextEntry*>> byId;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next)
        byId[node->data.id.c_str()].push_back(&node->data);
    std::unordered_map<std::string, size_t> used;
    // The disk's translations, made when a text the store does not hold
    // needs them (one the user kept against the editor's deletion).
    std::vector<std::optional<TextMap>> theirMaps(merge.theirsTexts.size());

    std::vector<TextEntry> built(final.texts.size());
    int languages = GetLanguageCount();
    for (size_t i = 0; i < final.texts.size(); i++) {
        const std::string& id = final.texts[i].id;
        TextEntry& entry = built[i];
        entry.id = id.c_str();
        entry.groupID = final.texts[i].group;
        std::vector<TextEntry*>& mine = byId[id];
        size_t occurrence = used[id]++;
        TextEntry* source = occurrence < mine.size() ? mine[occurrence] : nullptr;
        for (int lang = 0; lang < languages; lang++) {
            size_t l = (size_t)lang;
            std::string value = source != nullptr ? source->Text(lang) : "";
            if (l < merge.languageRead.size() && merge.languageRead[l]) {
                auto found = merge.merged[l].find(id);
                if (found != merge.merged[l].end()) {
                    value = found->second;
                } else if (source == nullptr) {
                    // Kept by the user against the editor's deletion: as on disk.
                    if (!theirMaps[l])
                        theirMaps[l] = MapOf(merge.theirsTexts[l]);
                    value = Lookup(*theirMaps[l], id).value_or("");
                }  // else kept against a deletion on disk: as in the editor
                auto choice = chosen.find({id, lang});
                if (choice != chosen.end()) {
                    const DiskConflict& conflict = *choice->second;
                    const auto& side = conflict.takeTheirs ? conflict.theirs : conflict.ours;
                    value = side.value_or(value);
                }
            }
            if (source != nullptr && value != source->Text(lang))
                incoming++;
            entry.texts[l] = value.c_str();
        }
    }

    if (merge.languagesRead) {
        store.m_groups.Clear();
        for (const GroupRecord& group : final.groups) {
            auto* node = store.m_groups.PushBack();
            if (node == nullptr)
                break;
            node->data.name = group.name.c_str();
            node->data.min = group.min;
            node->data.max = group.max;
        }
    }
    store.m_entries.Clear();
    for (TextEntry& entry : built) {
        auto* node = store.m_entries.PushBack();
        if (node == nullptr)
            break;
        node->data = std::move(entry);
    }

    std::vector<const FolderFile*> read((size_t)languages, nullptr);
    for (size_t l = 0; l < read.size() && l < merge.languageRead.size(); l++) {
        if (merge.languageRead[l])
            read[l] = &merge.theirsTexts[l];
    }
    store.m_disk.Rebase(merge.files, merge.stamps, merge.theirsLanguages, read);
    return incoming;
}
