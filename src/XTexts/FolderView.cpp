#include "src/XTexts/FolderView.h"

namespace {

constexpr char kRepeat = '\0';
// Starts the key of a group index that names no group; no group name read
// from a file holds this byte.
constexpr char kUnnamed = '\x01';

// Keys for names in order: the first of a name is the name itself.
std::vector<std::string> KeysOf(const std::vector<std::string>& names) {
    std::unordered_map<std::string, int> seen;
    std::vector<std::string> keys;
    for (const std::string& name : names) {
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
    std::vector<std::string> names, ids;
    for (const GroupRecord& group : file.groups)
        names.push_back(group.name);
    groupKeys = KeysOf(names);
    for (size_t i = 0; i < groupKeys.size(); i++)
        groups[groupKeys[i]] = {file.groups[i].min, file.groups[i].max};
    for (const TextRecord& text : file.texts)
        ids.push_back(text.id);
    textKeys = KeysOf(ids);
    for (size_t i = 0; i < textKeys.size(); i++) {
        int32_t group = file.texts[i].group;
        bool named = group >= 0 && (size_t)group < groupKeys.size();
        textGroups[textKeys[i]] =
            named ? groupKeys[(size_t)group] : kUnnamed + std::to_string(group);
    }
}

TranslationView::TranslationView(const FolderFile& file) {
    for (const auto& [id, text] : file.translations) {
        ids.push_back(id);
        texts[id] = text;
    }
}
