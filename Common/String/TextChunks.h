// Blocks for many texts made at once, such as the identifiers and
// translations of a project being opened: taken one after another from large
// chunks instead of one heap allocation each. One allocation per text costs a
// call, a header and rounding: for 100,000 texts in six languages some 11 MB
// and a sizeable part of the load, all of it touched for the first time.
//
// A chunk goes back to the heap once every text taken from it has been
// released, wherever the string holding it went in between (a moved string
// keeps its block) and from whichever thread. A chunk finds its count from
// the address of any of its texts: chunks are aligned to their size.
#pragma once

#include <cstddef>
#include <cstdint>

class TextChunks {
public:
    TextChunks() = default;
    // The chunk being filled is let go: it stays until its texts are released.
    ~TextChunks();
    TextChunks(const TextChunks&) = delete;
    TextChunks& operator=(const TextChunks&) = delete;

    // A block of bytes from the current chunk, or null when bytes is more
    // than a chunk gives one text or memory is out: the caller then takes
    // the heap's. Every block is handed back with ReleaseChunkText.
    char* Take(size_t bytes);

private:
    void LetGo();

    char* m_chunk = nullptr;
    size_t m_used = 0;
    int64_t m_taken = 0;  // blocks taken from m_chunk, not yet counted in it
};

// Hands back a block of bytes bytes that TextChunks::Take gave.
void ReleaseChunkText(char* text, size_t bytes);

// Chunks whose texts are not all released yet, the one being filled included.
size_t LiveTextChunks();
