// Where the files the editor writes hold each key, and reading by place when
// a file is in that layout: a file of 100,000 texts is then read without one
// lookup by name. Any other layout is read by name, as before.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Common/File/RDb.h"
#include "src/XTexts/XTexts.h"

// The order in which a save sets the texts of a language file: groups from
// the last to the first, within a group texts from the last to the first.
// lists are GroupTexts'.
std::vector<const TextEntry*> SaveOrder(const std::vector<std::vector<const TextEntry*>>& lists);

// For each text in store order, its place in SaveOrder(lists).
std::vector<uint32_t> SavePlaces(const DLIST<TextEntry>& entries,
                                 const std::vector<std::vector<const TextEntry*>>& lists);

// For each place of save order, the text get (TextEntry -> const char*)
// gives for the text there, with its length, taken in a walk in store order:
// the store holds its texts, their identifiers and translations in the order
// they were read, so that walk reads memory from start to end, where a walk
// in save order jumps through it. The results are then read in save order
// from one block.
template <class Get>
std::vector<std::string_view> InSaveOrder(const DLIST<TextEntry>& entries,
                                          const std::vector<uint32_t>& places, const Get& get) {
    // A place no text takes (none, when places come from SavePlaces) reads
    // as an empty text, never as a null pointer.
    std::vector<std::string_view> bySave(places.size(), std::string_view(""));
    size_t i = 0;
    for (auto* node = entries.Head(); node && i < places.size(); node = node->next, i++)
        bySave[places[i]] = get(node->data);
    return bySave;
}

// Whether no two texts share an identifier.
bool IdsAreDistinct(const std::vector<const TextEntry*>& order);

constexpr uint32_t kNoKey = UINT32_MAX;

// For each text of order (a save order), the position of its key in texts,
// or kNoKey when the file holds none; empty when the file is not in save
// order (see the source). Only for distinct identifiers.
std::vector<uint32_t> KeysInSaveOrder(RDbSection& texts,
                                      const std::vector<const TextEntry*>& order);

// The text count of an [ID_List] holding exactly the keys the editor writes,
// in its order ("jGRP" and "j" for each text from the last to the first, then
// "Num"), found without building the section's index: each name is then
// carried once, and text j's keys stand at 2 * (count - 1 - j) and the place
// after. False for any other layout.
bool SavedIdListCount(RDbSection& list, int32_t* nTexts);
