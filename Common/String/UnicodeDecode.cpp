/*
 * Turns the bytes of a text in one of several encodings into single Windows-1252 bytes.
 * DecodeToCp1252 loops over the input and lets NextChar pick the reader for the encoding; each
 * reader checks its bounds, returns one code point and moves the shared offset past it. On kNoChar
 * the offset stays put and the loop ends, so a pass either advances or stops. DetectByteOrderMark
 * only reports the mark's length: the caller has to skip those bytes before decoding.
 */
#include "Common/String/UnicodeDecode.h"

#include <cstring>

#include "Common/String/Cp1252.h"

namespace {

struct Mark {
    TextEncoding encoding;
    const char* bytes;
    // Stored rather than measured, because the UTF-32 marks contain zero bytes at which strlen
    // would stop.
    size_t length;
};

// Longest first: the UTF-32 LE mark begins with the UTF-16 LE one.
const Mark kMarks[] = {
    {TEXT_UTF32LE, "\xFF\xFE\x00\x00", 4}, {TEXT_UTF32BE, "\x00\x00\xFE\xFF", 4},
    {TEXT_UTF8, "\xEF\xBB\xBF", 3},        {TEXT_UTF16LE, "\xFF\xFE", 2},
    {TEXT_UTF16BE, "\xFE\xFF", 2},
};

// Lies above 0x10FFFF, so no code point the Unicode readers accept can equal it.
constexpr uint32_t kNoChar = 0xFFFFFFFF;

bool IsSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// One code point from UTF-8 at bytes[*at]; kNoChar for an invalid sequence.
uint32_t NextUtf8(const unsigned char* bytes, size_t n, size_t* at) {
    unsigned char lead = bytes[*at];
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // The last byte needed is at *at + extra: a three-byte lead at offset 0 with n = 2 gives 2 >=
    // 2 and is refused as cut short.
    if (extra < 0 || *at + (size_t)extra >= n)
        return kNoChar;
    // Smallest value each length may carry. C0 80 would decode to 0, below 0x80, so this overlong
    // form is rejected.
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The mask drops the length bits of the lead: for E2 82 AC it is 0x0F, leaving 2, and the two
    // following bytes make it 0x82, then 0x20AC.
    uint32_t c = extra == 0 ? lead : (uint32_t)(lead & (0x3F >> extra));
    for (int i = 1; i <= extra; i++) {
        unsigned char next = bytes[*at + (size_t)i];
        if ((next & 0xC0) != 0x80)
            return kNoChar;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < kMinimum[extra] || c > 0x10FFFF || IsSurrogate(c))
        return kNoChar;
    *at += (size_t)extra + 1;
    return c;
}

uint32_t Unit16(const unsigned char* p, bool little) {
    return little ? (uint32_t)(p[0] | p[1] << 8) : (uint32_t)(p[0] << 8 | p[1]);
}

uint32_t NextUtf16(const unsigned char* bytes, size_t n, size_t* at, bool little) {
    if (*at + 2 > n)
        return kNoChar;
    uint32_t c = Unit16(bytes + *at, little);
    // A low surrogate is valid only as the second half of a pair, which the branch below consumes
    // whole.
    if (c >= 0xDC00 && c <= 0xDFFF)
        return kNoChar;
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (*at + 4 > n)
            return kNoChar;
        uint32_t low = Unit16(bytes + *at + 2, little);
        if (low < 0xDC00 || low > 0xDFFF)
            return kNoChar;
        *at += 4;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    *at += 2;
    return c;
}

uint32_t NextUtf32(const unsigned char* bytes, size_t n, size_t* at, bool little) {
    if (*at + 4 > n)
        return kNoChar;
    const unsigned char* p = bytes + *at;
    uint32_t c =
        little ? (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24
               : (uint32_t)p[3] | (uint32_t)p[2] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[0] << 24;
    if (c > 0x10FFFF || IsSurrogate(c))
        return kNoChar;
    *at += 4;
    return c;
}

uint32_t NextChar(TextEncoding encoding, const unsigned char* bytes, size_t n, size_t* at) {
    switch (encoding) {
        case TEXT_UTF8:
            return NextUtf8(bytes, n, at);
        case TEXT_UTF16LE:
        case TEXT_UTF16BE:
            return NextUtf16(bytes, n, at, encoding == TEXT_UTF16LE);
        case TEXT_UTF32LE:
        case TEXT_UTF32BE:
            return NextUtf32(bytes, n, at, encoding == TEXT_UTF32LE);
        default:
            return Cp1252ToUnicode(bytes[(*at)++]);
    }
}

}  // namespace

const char* TextEncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TEXT_UTF8:
            return "UTF-8";
        case TEXT_UTF16LE:
            return "UTF-16 LE";
        case TEXT_UTF16BE:
            return "UTF-16 BE";
        case TEXT_UTF32LE:
            return "UTF-32 LE";
        case TEXT_UTF32BE:
            return "UTF-32 BE";
        default:
            return "Windows-1252";
    }
}

TextEncoding DetectByteOrderMark(const char* bytes, size_t n, size_t* markLength) {
    for (const Mark& mark : kMarks) {
        if (n >= mark.length && std::memcmp(bytes, mark.bytes, mark.length) == 0) {
            *markLength = mark.length;
            return mark.encoding;
        }
    }
    *markLength = 0;
    return TEXT_CP1252;
}

DecodeOutcome DecodeToCp1252(TextEncoding encoding, const char* bytes, size_t n, std::string& out) {
    DecodeOutcome outcome;
    out.clear();
    // Each character uses at least one input byte and yields one output byte, so n is enough.
    out.reserve(n);
    const unsigned char* input = (const unsigned char*)bytes;
    size_t at = 0;
    while (at < n) {
        size_t start = at;
        uint32_t c = NextChar(encoding, input, n, &at);
        if (c == kNoChar) {
            outcome.invalid = true;
            outcome.invalidOffset = start;
            break;
        }
        int byte = UnicodeToCp1252(c);
        if (byte < 0 && !outcome.unmappable) {
            outcome.unmappable = true;
            outcome.badChar = c;
            // Taken before the append below, so it is the index the '?' will get.
            outcome.badOffset = out.size();
        }
        out += byte < 0 ? '?' : (char)byte;
    }
    return outcome;
}
