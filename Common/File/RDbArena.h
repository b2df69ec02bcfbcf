// Blocks carved out of a few large chunks and freed all together: the keys of
// a section are made and dropped together, and a heap allocation and release
// per key would cost as much as reading the key from its file.
//
// It is plain data around a pointer (no pointer into itself), so it can live
// inside an element of an Array, which relocates elements by byte copy.
#pragma once

#include <cstddef>

class RDbArena {
public:
    RDbArena() = default;
    RDbArena(const RDbArena&) = delete;
    RDbArena& operator=(const RDbArena&) = delete;
    ~RDbArena() { Clear(); }

    // A block of n bytes, 8-byte aligned, valid until Clear; throws
    // std::bad_alloc when no memory is left.
    void* Allocate(size_t n);
    // Frees every block at once.
    void Clear();

private:
    struct Chunk {
        Chunk* previous;
        size_t size;  // bytes after the header
        size_t used;
    };
    Chunk* head = nullptr;
};
