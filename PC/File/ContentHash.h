// A 64-bit hash of a file's bytes, fed in pieces of any size. The save
// journal records it for every file it is about to put in place, so that a
// later run can prove a temporary file holds exactly what was written. It
// guards against damage and mix-ups, not against anyone crafting a file.
#pragma once

#include <cstddef>
#include <cstdint>

class ContentHash {
public:
    void Add(const void* data, size_t n);
    // The hash of every byte added so far; adding may go on after it.
    uint64_t Value() const;
    uint64_t Length() const { return length; }

private:
    void Mix(uint64_t word);

    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint64_t length = 0;
    // Bytes of a word not yet complete, low byte first.
    uint64_t tail = 0;
    unsigned tailBytes = 0;
};
