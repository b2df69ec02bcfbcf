#include "Common/File/RDbNameIndex.h"

#include <cstdlib>
#include <cstring>
#include <new>

uint32_t RDbNameIndex::Hash(const char* name, size_t length) {
    // Eight bytes a step, each step mixed by a multiply: identifiers of 20 to
    // 30 bytes cost four steps instead of a step per byte, and names that
    // differ in one digit ("1234GRP", "1235GRP") still spread well.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ (uint64_t)length;
    for (; length >= 8; name += 8, length -= 8) {
        uint64_t word;
        std::memcpy(&word, name, 8);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, name, length);
    hash = (hash ^ tail) * 0x94D049BB133111EBull;
    hash ^= hash >> 29;
    return (uint32_t)(hash ^ (hash >> 32));
}

void RDbNameIndex::Clear() {
    std::free(slots);
    slots = nullptr;
    capacity = 0;
    mask = 0;
    used = 0;
}

void RDbNameIndex::Reserve(uint32_t n) {
    if (n == 0)
        return;
    // The table is made at its final size at once: growing it doubling by
    // doubling would fill and drop every smaller one on the way.
    uint64_t wanted = capacity == 0 ? 16 : capacity;
    while ((uint64_t)(n + 1) * 2 > wanted)
        wanted *= 2;
    if (wanted > capacity)
        Rehash((uint32_t)wanted);
}

void RDbNameIndex::Grow() {
    Rehash(capacity == 0 ? 16 : capacity * 2);
}

void RDbNameIndex::Rehash(uint32_t newCapacity) {
    Slot* old = slots;
    uint32_t oldCapacity = capacity;
    capacity = newCapacity;
    mask = capacity - 1;
    slots = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
    if (slots == nullptr)
        throw std::bad_alloc();
    for (uint32_t i = 0; i < oldCapacity; i++) {
        if (old[i].position != 0)
            Insert(old[i].hash, old[i].position);
    }
    std::free(old);
}

void RDbNameIndex::Insert(uint32_t hash, uint32_t positionPlusOne) {
    uint32_t i = hash & mask;
    while (slots[i].position != 0)
        i = (i + 1) & mask;
    slots[i].hash = hash;
    slots[i].position = positionPlusOne;
}
