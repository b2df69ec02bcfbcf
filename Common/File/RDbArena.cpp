#include "Common/File/RDbArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Values are read byte by byte; 8 keeps the chunk's header and any later
// reader of a wider value happy at little cost.
constexpr size_t kAlignment = 8;
// Chunks double from the first size up to the largest, so a section of two
// keys costs little and one of 100,000 keys costs a few dozen chunks.
constexpr size_t kFirstChunk = 4 * 1024;
constexpr size_t kLargestChunk = 1024 * 1024;

size_t Aligned(size_t n) {
    return (n + kAlignment - 1) & ~(kAlignment - 1);
}

}  // namespace

void* RDbArena::Allocate(size_t n) {
    n = Aligned(n == 0 ? 1 : n);
    if (head == nullptr || head->size - head->used < n) {
        size_t grown = head == nullptr ? kFirstChunk : std::min(head->size * 2, kLargestChunk);
        size_t size = std::max(grown, n);
        void* block = std::malloc(Aligned(sizeof(Chunk)) + size);
        if (block == nullptr)
            throw std::bad_alloc();
        head = new (block) Chunk{head, size, 0};
    }
    char* data = reinterpret_cast<char*>(head) + Aligned(sizeof(Chunk)) + head->used;
    head->used += n;
    return data;
}

void RDbArena::Clear() {
    while (head != nullptr) {
        Chunk* previous = head->previous;
        std::free(head);
        head = previous;
    }
}
