#include "Common/String/TextChunks.h"

// Whether the address checker is built in (GCC says so in one way, Clang in
// another).
#if defined(__SANITIZE_ADDRESS__)
#define TEXT_CHUNKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXT_CHUNKS_ASAN 1
#endif
#endif

#include <atomic>
#include <cstdlib>
#include <new>
#ifdef TEXT_CHUNKS_ASAN
#include <sanitizer/asan_interface.h>
#endif
#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

namespace {

// A chunk's size and alignment; a text takes at most kLargestText of it, so
// that the room a chunk leaves at its end stays small.
constexpr size_t kChunkBytes = size_t(2) << 20;
constexpr size_t kLargestText = 4096;

// Counts the chunk's texts not yet released. While the chunk is being filled
// it also holds kFilling, which keeps it alive however many of its texts are
// released meanwhile; letting the chunk go trades kFilling for the number of
// texts taken.
struct ChunkHeader {
    std::atomic<int64_t> live;
};
constexpr int64_t kFilling = int64_t(1) << 62;
constexpr size_t kHeaderBytes = 64;  // a cache line of its own
static_assert(sizeof(ChunkHeader) <= kHeaderBytes, "the header outgrew its room");

std::atomic<size_t> g_liveChunks{0};

void MarkReleased(void* text, size_t bytes) {
#ifdef TEXT_CHUNKS_ASAN
    __asan_poison_memory_region(text, bytes);
#else
    (void)text;
    (void)bytes;
#endif
}

// A new chunk may lie where one released before did, whose marks the checker
// keeps.
void MarkUsable(void* chunk, size_t bytes) {
#ifdef TEXT_CHUNKS_ASAN
    __asan_unpoison_memory_region(chunk, bytes);
#else
    (void)chunk;
    (void)bytes;
#endif
}

// Chunks are mapped from the system, not taken from the heap: an aligned heap
// block leaves free pieces before and after it, and where the heap is backed
// by large pages, writing their bookkeeping brings in pages that nothing
// uses. A mapping twice the size is trimmed to the aligned chunk inside it.
void* MapAlignedChunk() {
#ifdef _WIN32
    return _aligned_malloc(kChunkBytes, kChunkBytes);
#else
    void* mapped =
        mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + kChunkBytes - 1) & ~(uintptr_t)(kChunkBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    uintptr_t end = start + 2 * kChunkBytes;
    if (end > aligned + kChunkBytes)
        munmap(reinterpret_cast<void*>(aligned + kChunkBytes), end - (aligned + kChunkBytes));
#ifdef MADV_HUGEPAGE
    // Filled from end to end: one large page instead of hundreds of small
    // ones, each a fault of its own (the heap asks the same of its pages).
    madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
#endif
}

void UnmapChunk(void* chunk) {
#ifdef _WIN32
    _aligned_free(chunk);
#else
    munmap(chunk, kChunkBytes);
#endif
}

char* NewChunk() {
    void* chunk = MapAlignedChunk();
    if (chunk == nullptr)
        return nullptr;
    MarkUsable(chunk, kChunkBytes);
    new (chunk) ChunkHeader{{kFilling}};
    g_liveChunks++;
    return static_cast<char*>(chunk);
}

void FreeChunk(ChunkHeader* header) {
    header->~ChunkHeader();
    UnmapChunk(header);
    g_liveChunks--;
}

ChunkHeader* HeaderOf(const char* text) {
    auto address = reinterpret_cast<uintptr_t>(text);
    return reinterpret_cast<ChunkHeader*>(address & ~(uintptr_t)(kChunkBytes - 1));
}

}  // namespace

TextChunks::~TextChunks() {
    LetGo();
}

char* TextChunks::Take(size_t bytes) {
    if (bytes == 0 || bytes > kLargestText)
        return nullptr;
    if (m_chunk == nullptr || m_used + bytes > kChunkBytes) {
        LetGo();
        m_chunk = NewChunk();
        if (m_chunk == nullptr)
            return nullptr;
        m_used = kHeaderBytes;
    }
    char* text = m_chunk + m_used;
    m_used += bytes;
    m_taken++;
    return text;
}

void TextChunks::LetGo() {
    if (m_chunk == nullptr)
        return;
    auto* header = reinterpret_cast<ChunkHeader*>(m_chunk);
    int64_t change = m_taken - kFilling;
    if (header->live.fetch_add(change) + change == 0)
        FreeChunk(header);
    m_chunk = nullptr;
    m_used = 0;
    m_taken = 0;
}

void ReleaseChunkText(char* text, size_t bytes) {
    // The address checker cannot see blocks inside a chunk: a text released
    // is marked unusable for it, so that a read of it after release is
    // reported as one of a freed heap block would be.
    MarkReleased(text, bytes);
    ChunkHeader* header = HeaderOf(text);
    if (header->live.fetch_sub(1) == 1)
        FreeChunk(header);
}

size_t LiveTextChunks() {
    return g_liveChunks.load();
}
