/*
 * Implements a string that owns one zero-terminated block, taken either from the heap or from a
 * TextChunks. The size field counts the bytes of the block, terminator included, and inChunk
 * records which of the two must take the block back. Release is the one place where a block is
 * given up, and it leaves the string null with size 0. Assignments reuse a block that is large
 * enough and otherwise go through Resize, while formatting measures the text first and then writes
 * it. The free functions at the end work on plain texts, and their searches return an index or -1.
 */
#include "Common/String/RString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Common/String/TextChunks.h"

const char* const kRStringSource = "Common/String/RString";

namespace {

// Byte-wise case mapping of the Windows ANSI code page as the library has
// always done it: ASCII letters and the block 0xC0..0xDC / 0xE0..0xFC.
char UpperByte(char c) {
    // Compared as unsigned, because where char is signed the bytes from 0x80 up would be negative
    // and miss the second range. 0xE4 becomes 0xC4.
    unsigned char b = (unsigned char)c;
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFC))
        return (char)(b - 0x20);
    return c;
}

char LowerByte(char c) {
    unsigned char b = (unsigned char)c;
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDC))
        return (char)(b + 0x20);
    return c;
}

}  // namespace

// --------------------------------------------------------------------------
// Blocks

void RString::Release() {
    // The two kinds of block must not be mixed up: a chunk block handed to free would corrupt the
    // heap. A null string passes harmlessly through free.
    if (inChunk)
        ReleaseChunkText(buf, (size_t)size);
    else
        std::free(buf);
    buf = nullptr;
    size = 0;
    inChunk = false;
}

bool RString::NewBlock(int bytes) {
    // The old text is gone from here on, so callers must not still need it as a source. If malloc
    // fails, the string stays null with size 0.
    Release();
    buf = static_cast<char*>(std::malloc((size_t)bytes));
    if (!R_CHECK(kRStringSource, buf!=NULL))
        return false;
    size = bytes;
    buf[0] = 0;
    return true;
}

void RString::SetEmptyBlock() {
    // A one-byte block is kept; any other size is replaced, so emptying a long string also gives
    // its memory back.
    if (size != 1)
        NewBlock(1);
    if (buf)
        buf[0] = 0;
}

void RString::Allocate(int nChars) {
    if (nChars < 0)
        nChars = 0;
    // NewBlock ends the text at index 0 and this line puts a second terminator at nChars, so a
    // caller may fill all nChars bytes without writing one.
    if (NewBlock(nChars + 1))
        buf[nChars] = 0;
}

void RString::Resize(int nChars) {
    if (nChars < 0)
        nChars = 0;
    // A first block is exact, later ones get 15 spare bytes: 10 characters need 11 bytes when size
    // is 0, but 26 are taken when the string already has a block.
    int newSize = size == 0 ? nChars + 1 : (nChars == 0 ? 1 : nChars + 16);
    char* grown;
    if (inChunk) {
        // A block of a chunk cannot grow in place: the text moves to the heap.
        grown = static_cast<char*>(std::malloc((size_t)newSize));
        if (grown != nullptr)
            std::memcpy(grown, buf, (size_t)(size < newSize ? size : newSize));
        // This also clears inChunk, so the new heap block will later go to free.
        Release();
    } else {
        grown = static_cast<char*>(std::realloc(buf, (size_t)newSize));
    }
    // A failed realloc leaves the old block allocated, so it is freed here. After a failed move
    // out of a chunk this second Release finds nothing left.
    if (grown == nullptr)
        Release();
    else
        buf = grown;
    if (!R_CHECK(kRStringSource, buf!=NULL))
        return;
    size = newSize;
    // Ends the text at the new length, which cuts a longer one. When growing, the bytes between
    // the old terminator and this one are not set.
    buf[nChars] = 0;
}

// --------------------------------------------------------------------------
// Construction

RString::RString(const RString& str) {
    // A null source becomes an empty text with a block of its own. NewBlock starts with Release,
    // so the fields must already hold their empty defaults when a constructor body runs.
    if (str.buf == nullptr) {
        NewBlock(2);
        return;
    }
    int nChars = str.Length();
    if (NewBlock(nChars + 2))
        R_MEMCOPY(kRStringSource, buf, str.Data(), (size_t)nChars + 1);
}

// The block changes owner together with inChunk, and the source is left null so that its
// destructor frees nothing.
RString::RString(RString&& str) noexcept : buf(str.buf), size(str.size), inChunk(str.inChunk) {
    str.buf = nullptr;
    str.size = 0;
    str.inChunk = false;
}

RString::RString(int nChars, bool zeroFill) {
    if (nChars < 0)
        nChars = 0;
    if (!NewBlock(nChars + 1))
        return;
    // Without zeroFill only the first byte is set, and whoever fills the block must terminate the
    // text.
    if (zeroFill)
        R_MEMZERO(kRStringSource, buf, (size_t)nChars + 1);
}

RString::~RString() {
    Release();
}

RString RString::Formatted(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the
    // writing pass.
    va_list measure;
    va_copy(measure, args);
    // At an unknown conversion this counts the text before it, which is just what FormatV then
    // writes, so the block fits in that case too.
    int nChars = FormatTextLengthV(fmt, measure);
    va_end(measure);
    RString tmp;
    if (tmp.NewBlock(nChars + 1)) {
        FormatV(tmp.buf, fmt, args);
        R_CHECK(kRStringSource, tmp.Length()<tmp.Size(), "buffer string overrun");
    }
    va_end(args);
    return tmp;
}

// --------------------------------------------------------------------------
// Assignment and append

RString& RString::operator=(const char* str) {
    if (str == nullptr) {
        SetEmptyBlock();
        return *this;
    }
    // The source may lie in this string's own block; then it fits already.
    if (RPointsInto(str, buf, (size_t)size)) {
        // The ranges may overlap, hence memmove. Assigning the tail "cd" of "abcd" shifts it to
        // the front.
        std::memmove(buf, str, std::strlen(str) + 1);
        return *this;
    }
    int nChars = (int)std::strlen(str);
    // Equality also needs growth because of the terminator: a block of 6 bytes holds 5 characters.
    // A larger block is kept and not shrunk.
    if (nChars >= size)
        Resize(nChars);
    R_MEMCOPY(kRStringSource, buf, (void*)str, (size_t)nChars + 1);
    return *this;
}

RString& RString::operator=(const RString& str) {
    if (this == &str)
        return *this;
    if (str.buf == nullptr) {
        SetEmptyBlock();
        return *this;
    }
    int nChars = str.Length();
    if (nChars >= size)
        Resize(nChars);
    R_MEMCOPY(kRStringSource, buf, str.Data(), (size_t)nChars + 1);
    return *this;
}

RString& RString::operator=(RString&& str) noexcept {
    // Without this test a self-move would release the very block it is about to take.
    if (this != &str) {
        Release();
        buf = str.buf;
        size = str.size;
        inChunk = str.inChunk;
        str.buf = nullptr;
        str.size = 0;
        str.inChunk = false;
    }
    return *this;
}

RString& RString::operator+=(const char* str) {
    int nChars0 = Length();
    int nChars1 = str ? (int)std::strlen(str) : 0;
    // Appending (part of) itself: the block may move when it grows.
    bool own = RPointsInto(str, buf, (size_t)size);
    // Kept as an offset because str dangles once Resize has moved the block.
    size_t ownOffset = own ? (size_t)(str - buf) : 0;
    // Appending "de" to "abc" in a 4-byte block asks for 5 characters and gets 21 bytes, so the
    // next short appends need no new block.
    if (nChars0 + nChars1 >= size)
        Resize(nChars0 + nChars1);
    if (buf == nullptr)
        return *this;  // out of memory, reported by Resize
    if (own) {
        std::memmove(buf + nChars0, buf + ownOffset, (size_t)nChars1);
        buf[nChars0 + nChars1] = 0;
        return *this;
    }
    R_MEMCOPY(kRStringSource, buf+nChars0, (void*)str, (size_t)nChars1 + 1);
    return *this;
}

// --------------------------------------------------------------------------
// Formatting and parts

void RString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatArgs(fmt, args);
    va_end(args);
}

// Both passes work on copies, so args is still unused when this returns and the caller ends it.
void RString::FormatArgs(const char* fmt, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int nChars = FormatTextLengthV(fmt, measure);
    va_end(measure);
    // The size Resize would give; the text is formatted into a new block so
    // that arguments pointing into the old one stay readable meanwhile.
    int newSize = size == 0 ? nChars + 1 : (nChars == 0 ? 1 : nChars + 16);
    char* block = static_cast<char*>(std::malloc((size_t)newSize));
    if (block != nullptr) {
        va_list write;
        va_copy(write, args);
        FormatV(block, fmt, write);
        va_end(write);
    }
    // The old block goes even when malloc failed, which leaves the string null instead of holding
    // outdated text. Release also zeroes size, so the new size is set after it.
    Release();
    buf = block;
    if (!R_CHECK(kRStringSource, buf!=NULL))
        return;
    size = newSize;
    R_CHECK(kRStringSource, Length()<Size(), "buffer string overrun");
}

void RString::AssignInChunk(TextChunks& chunks, const char* text, size_t length) {
    // The limit keeps length + 1 within the int that holds the size.
    if (!R_CHECK(kRStringSource, length<(size_t)INT32_MAX, "text too long for a string"))
        return;
    // The new block is filled before the old one goes: text may lie in it.
    char* block = chunks.Take(length + 1);
    // When the chunks give no block, the text goes to the heap and inChunk stays false. If that
    // fails as well, the old text is kept.
    bool fromChunk = block != nullptr;
    if (!fromChunk)
        block = static_cast<char*>(std::malloc(length + 1));
    if (!R_CHECK(kRStringSource, block!=NULL))
        return;
    // Exactly length bytes are read, so text needs no terminator of its own.
    std::memcpy(block, text, length);
    block[length] = 0;
    Release();
    buf = block;
    size = (int)length + 1;
    inChunk = fromChunk;
}

void RString::SetMid(const char* src, int pos, int len) {
    if (src == nullptr || src[0] == 0) {
        SetEmptyBlock();
        return;
    }
    // Resize could move or cut the source, so a copy is used. Its block is separate, so the call
    // nests only once.
    if (RPointsInto(src, buf, (size_t)size)) {
        RString copy(src);
        SetMid(copy.Data(), pos, len);
        return;
    }
    int srcLen = (int)std::strlen(src);
    if (pos < 0)
        pos = 0;
    if (pos > srcLen)
        pos = srcLen;
    // Written as a subtraction so that a huge len cannot overflow. For "abcdef" with pos 4 and len
    // 10, len becomes 2 and the result is "ef"; a pos of 9 is cut to 6 and gives an empty text.
    if (len > srcLen - pos)
        len = srcLen - pos;
    if (len < 1) {
        Resize(0);
        return;
    }
    Resize(len);
    if (R_MEMCOPY(kRStringSource, Data(), &src[pos], (size_t)len))
        buf[len] = 0;
}

// --------------------------------------------------------------------------
// Case and search

void RString::ToUpper() {
    if (!R_CHECK(kRStringSource, buf!=NULL && "RString::ToUpper: string is null"))
        return;
    // The mapping is one byte to one byte, so the length and the block stay as they are.
    for (char* p = buf; *p; p++)
        *p = UpperByte(*p);
}

void RString::ToLower() {
    if (!R_CHECK(kRStringSource, buf!=NULL && "RString::ToLower: string is null"))
        return;
    for (char* p = buf; *p; p++)
        *p = LowerByte(*p);
}

int RString::Find(const char* text, int caseSensitive) const {
    if (text == nullptr)
        return -1;
    int nChars = Length();
    int nText = (int)std::strlen(text);
    if (nText > nChars)
        return -1;
    // An empty text is found at the start of any string, even an empty one.
    if (nText == 0)
        return 0;
    if (caseSensitive) {
        const char* at = std::strstr(buf, text);
        return at ? (int)(at - buf) : -1;
    }
    // Compared byte by byte through the case mapping, without lower-cased
    // copies: a filter asks this of every text of the tree.
    char first = LowerByte(text[0]);
    // The bound keeps buf[at + k] inside the text: 5 characters searched for 3 allow starts 0 to
    // 2. Searching "Hello" for "LL" matches at 2.
    for (int at = 0; at + nText <= nChars; at++) {
        if (LowerByte(buf[at]) != first)
            continue;
        int k = 1;
        while (k < nText && LowerByte(buf[at + k]) == LowerByte(text[k]))
            k++;
        if (k == nText)
            return at;
    }
    return -1;
}

// --------------------------------------------------------------------------
// Comparison. A null operand is reported and then compares as the empty text.

bool RString::operator==(const char* str) const {
    (void)R_CHECK(kRStringSource, buf!=NULL && "==: string is null");
    (void)R_CHECK(kRStringSource, str!=NULL && "==: string is null");
    // Compares bytes, so upper and lower case differ here, unlike in a Find without caseSensitive.
    return std::strcmp(c_str(), str ? str : "") == 0;
}

bool RString::operator==(const RString& str) const {
    (void)R_CHECK(kRStringSource, Data()!=NULL && "==: string is null");
    (void)R_CHECK(kRStringSource, str.Data()!=NULL && "==: string is null");
    return std::strcmp(c_str(), str.c_str()) == 0;
}

bool RString::operator!=(const char* str) const {
    (void)R_CHECK(kRStringSource, str!=NULL && "!=: string is null");
    (void)R_CHECK(kRStringSource, Data()!=NULL && "!=: string is null");
    return std::strcmp(c_str(), str ? str : "") != 0;
}

// --------------------------------------------------------------------------
// Free text functions

int FindChar(const char* text, char c) {
    if (text == nullptr)
        return -1;
    // The terminator is not part of the search, so looking for the zero character gives -1.
    for (int i = 0; text[i] != 0; i++) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int FindLastChar(const char* text, char c) {
    if (text == nullptr)
        return -1;
    int found = -1;
    // One forward pass that remembers the latest hit, so the length is not needed first. In
    // "a.b.c" the last dot is at 3.
    for (int i = 0; text[i] != 0; i++) {
        if (text[i] == c)
            found = i;
    }
    return found;
}

namespace {
bool InSet(const char* set, char c) {
    // strchr would find the set's own terminator for a zero character, so that case is excluded. A
    // null set contains nothing.
    return set != nullptr && c != 0 && std::strchr(set, c) != nullptr;
}
}  // namespace

int FindFirstNotOf(const char* text, const char* set) {
    if (text == nullptr)
        return -1;
    // Gives the number of leading characters to skip, 2 for "  ab" with a blank as the set. A text
    // made up only of set characters gives -1, as does an empty one.
    for (int i = 0; text[i] != 0; i++) {
        if (!InSet(set, text[i]))
            return i;
    }
    return -1;
}

bool HoldsAnyOf(const char* text, size_t length, const char* set) {
    // The text is bounded by length and may contain zero bytes, but set must be non-null and
    // terminated.
    for (; *set != 0; set++) {
        if (std::memchr(text, *set, length) != nullptr)
            return true;
    }
    return false;
}

int FindLastNotOf(const char* text, const char* set) {
    if (text == nullptr)
        return -1;
    // Adding 1 to the result gives the length without trailing set characters: "ab  " yields 1, so
    // 2 characters remain. The -1 for a text with nothing to keep gives 0 in the same way.
    int found = -1;
    for (int i = 0; text[i] != 0; i++) {
        if (!InSet(set, text[i]))
            found = i;
    }
    return found;
}

void MakeIdentifier(char* text) {
    if (text == nullptr)
        return;
    // Replaced in place, so the length stays the same: "my file-1" becomes "my_file_1". Bytes
    // outside ASCII turn into '_', and a leading digit is kept.
    for (char* p = text; *p; p++) {
        char c = *p;
        bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '_' || c == '+';
        if (!keep)
            *p = '_';
    }
}
