// A hash index from a name to the position of the first entry that carries it,
// so that lookups keep "first match in insertion order" at O(1) on average.
// The index does not store names: the owner hands it a function that gives the
// name at a position, and names never change once added.
//
// It is plain data around one heap block (no pointer into itself), so it can
// live inside an element of an Array, which relocates elements by byte copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class RDbNameIndex {
public:
    RDbNameIndex() = default;
    RDbNameIndex(const RDbNameIndex&) = delete;
    RDbNameIndex& operator=(const RDbNameIndex&) = delete;
    ~RDbNameIndex() { Clear(); }

    static uint32_t Hash(const char* name, size_t length);

    // Position of the first entry named name, or -1.
    template <class NameAt>
    int64_t Find(const char* name, NameAt nameAt) const {
        if (slots == nullptr)
            return -1;
        size_t length = std::strlen(name);
        uint32_t hash = Hash(name, length);
        for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.position == 0)
                return -1;
            if (slot.hash == hash && SameName(nameAt(slot.position - 1), name, length))
                return slot.position - 1;
        }
    }

    // Position of the first entry named by the length bytes at name. When there
    // is none, position next (where the caller appends the entry at once) is
    // recorded for that name and -1 returned. One probe does both, so adding a
    // key costs a single walk of the table.
    template <class NameAt>
    int64_t FindOrAdd(const char* name, size_t length, uint32_t next, NameAt nameAt) {
        if ((used + 1) * 2 > capacity)
            Grow();
        uint32_t hash = Hash(name, length);
        for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.position == 0) {
                slot.hash = hash;
                slot.position = next + 1;
                used++;
                return -1;
            }
            if (slot.hash == hash && SameName(nameAt(slot.position - 1), name, length))
                return slot.position - 1;
        }
    }

    void Clear();
    // Room for n names without growing: a table filled at once is sized once.
    void Reserve(uint32_t n);
    // The number of distinct names recorded.
    uint32_t Count() const { return used; }

private:
    struct Slot {
        uint32_t hash;
        uint32_t position;  // position + 1; 0 marks an empty slot
    };

    static bool SameName(const char* stored, const char* name, size_t length) {
        return std::memcmp(stored, name, length) == 0 && stored[length] == 0;
    }
    void Grow();
    // Moves every name into a table of newCapacity slots (a power of two).
    void Rehash(uint32_t newCapacity);
    void Insert(uint32_t hash, uint32_t positionPlusOne);

    Slot* slots = nullptr;
    uint32_t capacity = 0;  // a power of two, or 0
    uint32_t mask = 0;
    uint32_t used = 0;
};
