#include "src/XTexts/FolderView.h"

#include <string_view>

namespace {

constexpr char kRepeat = '\0';
// Starts the key of a group index that names no group; no group name read
// from a file holds this byte.
constexpr char kUnnamed = '\x01';

// Keys for the names of records in order (nameOf gives a record's name): the
// first of a name is the name itself. The names are looked at in place.
template <class Record, class NameOf>
std::vector<std::string> KeysOf(const std::vector<Record>& records, NameOf nameOf) {
    std::unordered_map<std::string_view, int> seen;
    seen.reserve(records.size());
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const Record& record : records) {
        const std::string& name = nameOf(record);
        int n = seen[name]++;
        keys.push_back(n == 0 ? name : name + kRepeat + std::to_string(n));
    }
    return keys;
}

}  // namespace

std::string DisplayName(const std::string& key) {
    return key.substr(0, key.find(kRepeat));
}

bool IsNamedGroup(const std::string& groupKey) {
    return groupKey.empty() || groupKey[0] != kUnnamed;
}

int32_t UnnamedGroupIndex(const std::string& groupKey, int32_t groupCount) {
    int32_t index = (int32_t)std::stol(groupKey.substr(1));
    return index < 0 || index >= groupCount ? index : groupCount;
}

LanguagesView::LanguagesView(const FolderFile& file) {
    groupKeys = KeysOf(file.groups,
                       [](const GroupRecord& group) -> const std::string& { return group.name; });
    for (size_t i = 0; i < groupKeys.size(); i++)
        groups[groupKeys[i]] = {file.groups[i].min, file.groups[i].max};
    textKeys =
        KeysOf(file.texts, [](const TextRecord& text) -> const std::string& { return text.id; });
    textGroups.reserve(textKeys.size());
    for (size_t i = 0; i < textKeys.size(); i++) {
        int32_t group = file.texts[i].group;
        bool named = group >= 0 && (size_t)group < groupKeys.size();
        textGroups[textKeys[i]] =
            named ? groupKeys[(size_t)group] : kUnnamed + std::to_string(group);
    }
}

TranslationView::TranslationView(const FolderFile& file) {
    ids.reserve(file.translations.size());
    texts.reserve(file.translations.size());
    for (const auto& [id, text] : file.translations) {
        ids.push_back(id);
        texts[id] = text;
    }
}
