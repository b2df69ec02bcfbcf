// A file of a text folder seen by meaning, for merging and comparing: texts
// keyed by identifier, groups by name, instead of by index. A name that
// occurs more than once in a file stays apart by its occurrence.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/XTexts/FolderFile.h"

struct GroupLimits {
    uint32_t min = 0;
    uint32_t max = 0;
    bool operator==(const GroupLimits& other) const { return min == other.min && max == other.max; }
};

// The key of a group or text: its name, and for the n-th repetition of that
// name in the file (n from 1) the name, a zero byte and n.
std::string DisplayName(const std::string& key);

// A text's group is held as the group's key; a group index that names no
// group is held as a key of its own that names no group.
bool IsNamedGroup(const std::string& groupKey);
// The index to write for such a text: its own when that still names no
// group, else the first index past the groups.
int32_t UnnamedGroupIndex(const std::string& groupKey, int32_t groupCount);

struct LanguagesView {
    explicit LanguagesView(const FolderFile& file);
    std::vector<std::string> groupKeys;  // in list order
    std::unordered_map<std::string, GroupLimits> groups;
    std::vector<std::string> textKeys;                        // in list order
    std::unordered_map<std::string, std::string> textGroups;  // text key -> group key
};

struct TranslationView {
    explicit TranslationView(const FolderFile& file);
    std::vector<std::string> ids;  // in file order
    std::unordered_map<std::string, std::string> texts;
};
