#include "Common/File/RDbNameIndex.h"

#include <cstdlib>
#include <new>

uint32_t RDbNameIndex::Hash(const char* name, size_t length) {
    // FNV-1a: cheap and well spread for short keys such as "Lang_3" or "1234GRP".
    uint32_t hash = 2166136261u;
    const unsigned char* bytes = (const unsigned char*)name;
    for (size_t i = 0; i < length; i++) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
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
    while ((uint64_t)(n + 1) * 2 > capacity)
        Grow();
}

void RDbNameIndex::Grow() {
    Slot* old = slots;
    uint32_t oldCapacity = capacity;
    capacity = capacity == 0 ? 16 : capacity * 2;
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
