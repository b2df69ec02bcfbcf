#include "src/XTexts/SavedLayout.h"

#include <charconv>
#include <cstring>

#include "src/XTexts/TextPrefetch.h"

std::vector<const TextEntry*> SaveOrder(const std::vector<std::vector<const TextEntry*>>& lists) {
    std::vector<const TextEntry*> order;
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        order.insert(order.end(), list->rbegin(), list->rend());
    return order;
}

// For each text in store order, its place in save order (the index into
// SaveOrder(lists)): where a file written by the editor holds its key. The
// lists are GroupTexts' (store order within each): the place follows from the
// list sizes and the text's rank in its list, without a lookup. Walking the
// texts in store order follows their order in memory; only the keys are then
// reached out of order.
std::vector<uint32_t> SavePlaces(const DLIST<TextEntry>& entries,
                                 const std::vector<std::vector<const TextEntry*>>& lists) {
    // Save order takes the lists from the last to the first.
    std::vector<uint32_t> start(lists.size(), 0);
    for (size_t i = lists.size() - 1; i > 0; i--)
        start[i - 1] = start[i] + (uint32_t)lists[i].size();
    std::vector<uint32_t> rank(lists.size(), 0);
    size_t nGroups = lists.size() - 1;
    std::vector<uint32_t> places;
    places.reserve(entries.Count());
    for (auto* node = entries.Head(); node; node = node->next) {
        int32_t group = node->data.groupID;
        size_t list = group >= 0 && (size_t)group < nGroups ? (size_t)group : nGroups;
        // Within a list, save order is the store order reversed.
        places.push_back(start[list] + (uint32_t)lists[list].size() - 1 - rank[list]++);
    }
    return places;
}

// Whether no two texts share an identifier.
bool IdsAreDistinct(const std::vector<const TextEntry*>& order) {
    RDbNameIndex seen;
    seen.Reserve((uint32_t)order.size());
    auto idAt = [&order](uint32_t at) { return order[at]->id.c_str(); };
    for (size_t j = 0; j < order.size(); j++) {
        text_prefetch::IdAhead(order, j);
        const char* id = order[j]->id.c_str();
        if (seen.FindOrAdd(id, std::strlen(id), (uint32_t)j, idAt) >= 0)
            return false;
    }
    return true;
}

// For each text in save order, the position of its key in texts, or kNoKey
// when the file holds none: found by walking the keys along the save order,
// as a file the editor wrote holds them (one that lacks some keys too). With
// distinct identifiers and every key matched, no name is repeated, so each
// is the first key of its name. Empty when a key is out of that order or not
// a text's: the names are then looked up.
std::vector<uint32_t> KeysInSaveOrder(RDbSection& texts,
                                      const std::vector<const TextEntry*>& order) {
    std::vector<uint32_t> keyOf(order.size(), kNoKey);
    uint32_t k = 0;
    for (size_t j = 0; j < order.size() && k < texts.KeyCount(); j++) {
        text_prefetch::IdAhead(order, j);
        if (std::strcmp(texts.Key(k).Name(), order[j]->id.c_str()) == 0)
            keyOf[j] = k++;
    }
    if (k != texts.KeyCount())
        keyOf.clear();
    return keyOf;
}

namespace {

// Whether key at carries number followed by suffix as its name ("12GRP").
bool NamedAfter(const RDbKey& key, int32_t number, const char* suffix) {
    char name[32];
    auto end = std::to_chars(name, name + sizeof name - 8, number).ptr;
    std::strcpy(end, suffix);
    return std::strcmp(key.Name(), name) == 0;
}

// Whether [ID_List] holds exactly the keys the editor writes, in its order:
// "jGRP" and "j" for each text from the last to the first, then "Num". Each
// name is then carried once and the values can be read by position.
bool InSavedLayout(RDbSection& list, int32_t nTexts) {
    if (list.KeyCount() != 2 * (uint32_t)nTexts + 1)
        return false;
    for (int32_t i = 0; i < nTexts; i++) {
        uint32_t at = 2 * (uint32_t)(nTexts - 1 - i);
        if (!NamedAfter(list.Key(at), i, "GRP") || !NamedAfter(list.Key(at + 1), i, ""))
            return false;
    }
    return std::strcmp(list.Key(2 * (uint32_t)nTexts).Name(), "Num") == 0;
}

}  // namespace

bool SavedIdListCount(RDbSection& list, int32_t* nTexts) {
    uint32_t keys = list.KeyCount();
    if (keys % 2 != 1 || !InSavedLayout(list, (int32_t)(keys / 2)))
        return false;
    *nTexts = list.Key(keys - 1).S32Value(0);
    return *nTexts == (int32_t)(keys / 2);
}
