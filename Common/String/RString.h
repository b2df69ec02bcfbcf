// The library's own text types: RString (heap, growable) and FastString<_n>
// (inline, fixed capacity), the formatter they use, and a few free text
// functions. All text is 8-bit Windows-1252, zero-terminated, counted in bytes.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/Debug/Assert.h"

// Source name reported by the checks of this header and of RString.cpp.
extern const char* const kRStringSource;  // "Common/String/RString"

// ---------------------------------------------------------------------------
// Formatter. Conversions: %% %c %d %u %x (upper case) %o %s %f (default
// precision 4), optional '0' or '@' fill, width and ".digit" precision.
// An unknown conversion ends the output there and gives -1.

// Number of bytes FormatV will write (terminator not counted), or -1.
int FormatLengthV(const char* fmt, va_list args);
// Writes the text and its terminator into out; returns the byte count or -1.
int FormatV(char* out, const char* fmt, va_list args);
int FormatLength(const char* fmt, ...);
int Format(char* out, const char* fmt, ...);
// Number of bytes FormatV writes, also when it stops at an unknown conversion
// (then the length of the text before it): the size a buffer needs.
int FormatTextLengthV(const char* fmt, va_list args);
int FormatTextLength(const char* fmt, ...);

// Whether p points into the n bytes at block (the source of a copy may be the
// destination's own text).
inline bool RPointsInto(const void* p, const void* block, size_t n) {
    auto at = reinterpret_cast<uintptr_t>(p);
    auto start = reinterpret_cast<uintptr_t>(block);
    return block != nullptr && at >= start && at - start < n;
}

// ---------------------------------------------------------------------------
class TextChunks;

class RString {
public:
    RString() = default;
    RString(const RString& str);
    RString(RString&& str) noexcept;
    // A block of nChars + 1 bytes; all zero with zeroFill, else only the first.
    RString(int nChars, bool zeroFill);
    RString(const char* str) { *this = str; }
    ~RString();

    // Built from a format: measured first, then formatted into a block of L + 1.
    static RString Formatted(const char* fmt, ...);

    RString& operator=(const char* str);
    RString& operator=(const RString& str);
    RString& operator=(RString&& str) noexcept;
    RString& operator+=(const char* str);

    // A fresh block of n + 1 bytes for the caller to fill (an existing block is
    // dropped); it holds the empty text until then.
    void Allocate(int nChars);
    // New block size: n + 1 when there is no block, else n + 16 (1 when n is 0);
    // content kept, terminator written at n.
    void Resize(int nChars);
    // Always reallocates to the measured length. The arguments may point into
    // this string. An unknown conversion keeps the text before it.
    void Format(const char* fmt, ...);
    void FormatArgs(const char* fmt, va_list args);
    // len bytes of src from pos; reads stop at the end of src.
    void SetMid(const char* src, int pos, int len);
    // length bytes of text and a terminator, in a block of chunks (in one of
    // the heap when the text is too long for a chunk): for the many texts
    // of a project being read. Growing later moves the text to the heap.
    void AssignInChunk(TextChunks& chunks, const char* text, size_t length);

    void ToUpper();
    void ToLower();
    // Index of the first occurrence of text, or -1; caseSensitive 0 compares
    // lower-cased copies.
    int Find(const char* text, int caseSensitive = 1) const;

    bool operator==(const char* str) const;
    bool operator==(const RString& str) const;
    bool operator!=(const char* str) const;
    bool operator!=(const RString& str) const { return !(*this == str); }

    int Length() const { return buf ? (int)std::strlen(buf) : 0; }
    int Size() const { return size; }
    char* Data() { return buf; }
    const char* Data() const { return buf; }
    // Never null: the empty text when there is no block.
    const char* c_str() const { return buf ? buf : ""; }
    bool IsEmpty() const { return buf == nullptr || buf[0] == 0; }

private:
    // Replaces the block by a new one of the given size (content not kept);
    // on failure reports "buf!=NULL" and leaves the string without block.
    bool NewBlock(int bytes);
    // The empty text in a 1-byte block.
    void SetEmptyBlock();
    void Release();

    char* buf = nullptr;
    int size = 0;
    bool inChunk = false;  // buf lies in a chunk of TextChunks, not on the heap
};
static_assert(sizeof(void*) != 8 || sizeof(RString) == 16, "a string grew past its two words");

// ---------------------------------------------------------------------------
// FastString: text held inline in _n bytes, at most _n - 1 characters. An
// overflow is reported and never accepted silently: the content is left as it
// was (or empty where noted) and nothing is written past _n.
template <int _n>
class FastString {
    static_assert(_n > 0, "a FastString holds at least its terminator");

public:
    FastString() { buf[0] = 0; }
    // A null or too long text is reported and gives the empty text.
    FastString(const char* str) {
        buf[0] = 0;
        if (!R_CHECK(kRStringSource, str))
            return;
        size_t nChars = std::strlen(str);
        if (!R_CHECK(kRStringSource, nChars<_n, "FastString overflow: %s", str))
            return;
        R_MEMCOPY(kRStringSource, buf, str, nChars + 1);
    }
    FastString(const FastString& str) {
        buf[0] = 0;
        CopyFrom(str);
    }
    FastString& operator=(const FastString& str) {
        if (this != &str)
            CopyFrom(str);
        return *this;
    }
    // Null gives the empty text; a too long text is reported and the content
    // is left unchanged.
    FastString& operator=(const char* str) {
        if (str == nullptr) {
            buf[0] = 0;
            return *this;
        }
        size_t nChars = std::strlen(str);
        if (!R_CHECK(kRStringSource, nChars<_n && "FastString overflow!!!"))
            return *this;
        if (RPointsInto(str, buf, _n))
            std::memmove(buf, str, nChars + 1);
        else
            R_MEMCOPY(kRStringSource, buf, (void*)str, nChars + 1);
        return *this;
    }
    FastString& operator+=(const char* str) {
        size_t nChars0 = std::strlen(buf);
        size_t nChars1 = str ? std::strlen(str) : 0;
        if (!R_CHECK(kRStringSource, nChars0+nChars1<_n && "FastString overflow!!!"))
            return *this;
        if (RPointsInto(str, buf, _n))
            std::memmove(buf + nChars0, str, nChars1 + 1);
        else
            R_MEMCOPY(kRStringSource, buf+nChars0, (void*)str, nChars1 + 1);
        return *this;
    }
    FastString& operator+=(char c) {
        size_t iLast = std::strlen(buf);
        if (!R_CHECK(kRStringSource, iLast+1<_n && "FastString overflow!!!"))
            return *this;
        buf[iLast] = c;
        buf[iLast + 1] = 0;
        return *this;
    }
    // Writes the terminator at pos (a negative pos counts as out of range).
    void Truncate(int pos) {
        size_t nChars = (size_t)pos;
        if (!R_CHECK(kRStringSource, nChars<_n&&"FastString overflow"))
            return;
        buf[nChars] = 0;
    }
    // Formats into the buffer when the result fits; otherwise reports and
    // leaves the content unchanged. An unknown conversion keeps the text
    // before it. The arguments may point into this string.
    void Format(const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        FormatArgs(fmt, args);
        va_end(args);
    }
    void FormatArgs(const char* fmt, va_list args) {
        va_list measure;
        va_copy(measure, args);
        int dim = FormatTextLengthV(fmt, measure);
        va_end(measure);
        if (!R_CHECK(kRStringSource, dim<_n, "buffer string overrun: [%d->%d]", _n, dim))
            return;
        char tmp[_n];
        va_list write;
        va_copy(write, args);
        FormatV(tmp, fmt, write);
        va_end(write);
        R_MEMCOPY(kRStringSource, buf, tmp, (size_t)dim + 1);
    }
    // len bytes of src from pos. Reads stop at the end of src; a result that
    // does not fit is reported and gives the empty text.
    void Mid(const char* src, int pos, int len) {
        if (src == nullptr || src[0] == 0 || len < 1 || pos < 0) {
            buf[0] = 0;
            return;
        }
        size_t srcLen = std::strlen(src);
        if ((size_t)pos >= srcLen) {
            buf[0] = 0;
            return;
        }
        if ((size_t)len > srcLen - pos)
            len = (int)(srcLen - pos);
        if (!R_CHECK(kRStringSource, len<_n && "FastString overflow!!!")) {
            buf[0] = 0;
            return;
        }
        if (RPointsInto(src, buf, _n))
            std::memmove(buf, src + pos, (size_t)len);
        else if (!R_MEMCOPY(kRStringSource, buf, &src[pos], (size_t)len))
            return;
        buf[len] = 0;
    }
    // The bytes of src from pos to its end; the empty text when pos is not
    // below the length of src; unchanged for a null src.
    void Right(const char* src, int pos) {
        if (src == nullptr)
            return;
        int len = (int)std::strlen(src);
        if (pos < 0 || pos >= len) {
            buf[0] = 0;
            return;
        }
        Mid(src, pos, len - pos);
    }
    // Removes the bytes of set from the ends. mode 0: both ends, 1: start
    // only, 2: end only.
    void Trim(const char* set, int mode = 0) {
        if (set == nullptr)
            return;
        size_t len = std::strlen(buf);
        size_t end = len;
        if (mode == 0 || mode == 2) {
            while (end > 0 && std::strchr(set, buf[end - 1]) != nullptr)
                end--;
        }
        size_t start = 0;
        if (mode == 0 || mode == 1) {
            while (start < end && std::strchr(set, buf[start]) != nullptr)
                start++;
        }
        std::memmove(buf, buf + start, end - start);
        buf[end - start] = 0;
    }
    // Byte-exact; a null text is reported and compares unequal.
    bool operator==(const char* str) const {
        if (!R_CHECK(kRStringSource, str!=NULL && "==: string is null"))
            return false;
        return std::strcmp(buf, str) == 0;
    }
    bool operator!=(const char* str) const { return !(*this == str); }

    int Length() const { return (int)std::strlen(buf); }
    bool IsEmpty() const { return buf[0] == 0; }
    static constexpr int Capacity() { return _n; }
    char* Data() { return buf; }
    const char* Data() const { return buf; }
    const char* c_str() const { return buf; }
    char& operator[](int i) { return buf[i]; }
    char operator[](int i) const { return buf[i]; }
    operator const char*() const { return buf; }

private:
    // A source of the same capacity always fits unless it lost its terminator.
    void CopyFrom(const FastString& str) {
        if (!R_CHECK(kRStringSource, str.Length()<_n, "FastString overflow: %s", str.Data()))
            return;
        R_MEMCOPY(kRStringSource, buf, str.Data(), (size_t)str.Length() + 1);
    }

    char buf[_n];
};

typedef FastString<260> PathString;  // paths: the platform's path limit

// ---------------------------------------------------------------------------
// Free text functions. Indexes are byte offsets; -1 means none.
int FindChar(const char* text, char c);
int FindLastChar(const char* text, char c);
int FindFirstNotOf(const char* text, const char* set);
int FindLastNotOf(const char* text, const char* set);
// Whether any byte of set (a zero-terminated list) stands in the length bytes
// at text: one fast scan per byte of set, for texts that mostly hold none.
bool HoldsAnyOf(const char* text, size_t length, const char* set);
// In place: every byte that is not a digit, an ASCII letter, '_' or '+' becomes '_'.
void MakeIdentifier(char* text);
