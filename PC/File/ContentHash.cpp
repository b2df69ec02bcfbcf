#include "PC/File/ContentHash.h"

#include <cstring>

namespace {

uint64_t Rotate(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// The finaliser of a well-known 64-bit mixer: every input bit reaches every
// output bit.
uint64_t Finish(uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

// Words of eight bytes: a save hashes tens of megabytes, which a byte at a
// time would make a visible part of it.
uint64_t MixWord(uint64_t state, uint64_t word) {
    return Rotate(state ^ (word * 0x87C37B91114253D5ull), 31) * 0x4CF5AD432745937Full;
}

// Eight bytes as a number, the first one lowest: the same on every machine,
// since save journals keep the hash.
uint64_t LittleEndianWord(const unsigned char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
#else
    uint64_t word = 0;
    for (int i = 7; i >= 0; i--)
        word = (word << 8) | bytes[i];
    return word;
#endif
}

}  // namespace

void ContentHash::Mix(uint64_t word) {
    state = MixWord(state, word);
}

void ContentHash::Add(const void* data, size_t n) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    length += n;
    while (n > 0 && tailBytes != 0) {
        tail |= (uint64_t)*bytes++ << (8 * tailBytes);
        n--;
        if (++tailBytes == 8) {
            Mix(tail);
            tail = 0;
            tailBytes = 0;
        }
    }
    // The state stays in a register for the whole run of words, each read in
    // one load: a save hashes every file it writes, some 80 MB for 100,000
    // texts, and a load every file it reads.
    uint64_t value = state;
    for (; n >= 8; bytes += 8, n -= 8)
        value = MixWord(value, LittleEndianWord(bytes));
    state = value;
    for (; n > 0; n--)
        tail |= (uint64_t)*bytes++ << (8 * tailBytes++);
}

uint64_t ContentHash::Value() const {
    uint64_t value = state;
    if (tailBytes != 0)
        value = MixWord(value, tail);
    return Finish(value ^ length);
}
