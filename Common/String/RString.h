// The library's own text types: RString (heap, growable) and FastString<_n>
// (inline, fixed capacity), the formatter they use, and a few free text
// functions. All text is 8-bit Windows-1252, zero-terminated, counted in bytes.
#pragma once

#include <cstdarg>
#include <cstddef>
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

// ---------------------------------------------------------------------------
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

    // On a string without block: a block of n + 1 bytes for the caller to fill.
    void Allocate(int nChars);
    // New block size: n + 1 when there is no block, else n + 16 (1 when n is 0);
    // content kept, terminator written at n.
    void Resize(int nChars);
    void Format(const char* fmt, ...);
    void FormatArgs(const char* fmt, va_list args);
    void SetMid(const char* src, int pos, int len);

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
    char* buf = nullptr;
    int size = 0;
};

// ---------------------------------------------------------------------------
// FastString: text held inline in _n bytes, at most _n - 1 characters. An
// overflow is reported and never accepted silently: the content is left as it
// was (or empty where noted) and nothing is written past _n.
template <int _n>
class FastString {
public:
    FastString() { buf[0] = 0; }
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
    FastString& operator=(const char* str) {
        if (str == nullptr) {
            buf[0] = 0;
            return *this;
        }
        size_t nChars = std::strlen(str);
        if (!R_CHECK(kRStringSource, nChars<_n && "FastString overflow!!!"))
            return *this;
        std::memmove(buf, str, nChars + 1);
        return *this;
    }
    FastString& operator+=(const char* str) {
        if (str == nullptr)
            return *this;
        size_t nChars0 = std::strlen(buf);
        size_t nChars1 = std::strlen(str);
        if (!R_CHECK(kRStringSource, nChars0+nChars1<_n && "FastString overflow!!!"))
            return *this;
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
    void Truncate(int pos) {
        size_t nChars = (size_t)(pos < 0 ? 0 : pos);
        if (!R_CHECK(kRStringSource, nChars<_n&&"FastString overflow"))
            return;
        buf[nChars] = 0;
    }
    // Formats into the buffer when the result fits; otherwise reports and
    // leaves the content unchanged.
    void Format(const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        va_list measure;
        va_copy(measure, args);
        int dim = FormatLengthV(fmt, measure);
        va_end(measure);
        if (dim < 0 ||
            !R_CHECK(kRStringSource, dim<_n, "buffer string overrun: [%d->%d]", _n, dim)) {
            va_end(args);
            return;
        }
        FormatV(buf, fmt, args);
        va_end(args);
    }
    void Mid(const char* src, int pos, int len) {
        if (src == nullptr || src[0] == 0 || len < 1) {
            buf[0] = 0;
            return;
        }
        if (len >= _n)
            len = _n - 1;
        if (!R_MEMCOPY(kRStringSource, buf, &src[pos], (size_t)len))
            return;
        buf[len] = 0;
    }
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
    // mode 0: both ends, 1: start only, 2: end only.
    void Trim(const char* set, int mode = 0) {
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
    bool operator==(const char* str) const {
        if (!R_CHECK(kRStringSource, str!=NULL && "==: string is null"))
            return false;
        return std::strcmp(buf, str) == 0;
    }
    bool operator!=(const char* str) const { return !(*this == str); }

    int Length() const { return (int)std::strlen(buf); }
    static constexpr int Capacity() { return _n; }
    char* Data() { return buf; }
    const char* Data() const { return buf; }
    char& operator[](int i) { return buf[i]; }
    char operator[](int i) const { return buf[i]; }
    operator const char*() const { return buf; }

private:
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
// In place: every byte that is not a digit, an ASCII letter, '_' or '+' becomes '_'.
void MakeIdentifier(char* text);
