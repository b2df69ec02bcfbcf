/*
 * Sorts pointers to the store's entries into lists in one walk; they point into the store, which
 * keeps ownership.
 */
#include "src/XTexts/GroupedTexts.h"

std::vector<std::vector<const TextEntry*>> GroupTexts(const XTexts& store) {
    int nGroups = store.m_groups.Count();
    std::vector<std::vector<const TextEntry*>> lists((size_t)nGroups + 1);
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        int32_t group = node->data.groupID;
        // With 3 groups, groupID 3 or -1 lands in list 3, the last.
        bool named = group >= 0 && group < nGroups;
        lists[named ? (size_t)group : (size_t)nGroups].push_back(&node->data);
    }
    return lists;
}
