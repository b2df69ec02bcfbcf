// A hash index from a name to the position of the first entry that carries it,
// so that lookups keep "first match in insertion order" at O(1) on average.
// The index does not store names: the owner hands it a function that gives the
// name at a position, and names never change once added.
//
// It is plain data around one heap block (no pointer into itself), so it can
// live inside an element of an Array, which relocates elements by byte copy.
#pragma once

#include <cstdint>
#include <cstring>

class RDbNameIndex {
public:
    RDbNameIndex() = default;
    RDbNameIndex(const RDbNameIndex&) = delete;
    RDbNameIndex& operator=(const RDbNameIndex&) = delete;
    ~RDbNameIndex() { Clear(); }

    static uint32_t Hash(const char* name);

    // Position of the first entry named name, or -1.
    template <class NameAt>
    int64_t Find(const char* name, NameAt nameAt) const {
        if (slots == nullptr)
            return -1;
        uint32_t hash = Hash(name);
        for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.position == 0)
                return -1;
            if (slot.hash == hash && std::strcmp(nameAt(slot.position - 1), name) == 0)
                return slot.position - 1;
        }
    }

    // Records the entry at position (the newest) unless an earlier entry has
    // the same name: lookups keep finding the first.
    template <class NameAt>
    void Add(uint32_t position, NameAt nameAt) {
        const char* name = nameAt(position);
        if (Find(name, nameAt) >= 0)
            return;
        if ((used + 1) * 2 > capacity)
            Grow();
        Insert(Hash(name), position + 1);
        used++;
    }

    void Clear();

private:
    struct Slot {
        uint32_t hash;
        uint32_t position;  // position + 1; 0 marks an empty slot
    };

    void Grow();
    void Insert(uint32_t hash, uint32_t positionPlusOne);

    Slot* slots = nullptr;
    uint32_t capacity = 0;  // a power of two, or 0
    uint32_t mask = 0;
    uint32_t used = 0;
};
