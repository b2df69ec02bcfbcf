// Reading text files that carry a Unicode byte-order mark into the Windows-1252
// bytes the library holds. A file without a mark is Windows-1252 already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum TextEncoding {
    TEXT_CP1252,
    TEXT_UTF8,
    TEXT_UTF16LE,
    TEXT_UTF16BE,
    TEXT_UTF32LE,
    TEXT_UTF32BE
};

// "Windows-1252", "UTF-8", "UTF-16 LE", "UTF-16 BE", "UTF-32 LE", "UTF-32 BE".
const char* TextEncodingName(TextEncoding encoding);

// The encoding announced by a byte-order mark at the start of bytes
// (TEXT_CP1252 when there is none) and the mark's length in *markLength.
// FF FE 00 00 is taken as UTF-32 LE.
TextEncoding DetectByteOrderMark(const char* bytes, size_t n, size_t* markLength);

struct DecodeOutcome {
    // A byte sequence that is not the encoding (cut short, a lone surrogate,
    // a value beyond U+10FFFF): invalidOffset is its offset in the input.
    bool invalid = false;
    size_t invalidOffset = 0;
    // The first character Windows-1252 has no place for: badChar, and
    // badOffset, where a '?' stands for it in the output.
    bool unmappable = false;
    uint32_t badChar = 0;
    size_t badOffset = 0;
};

// Decodes bytes (without the mark) from encoding into Windows-1252 bytes in
// out. Decoding stops at an invalid sequence; characters without a place
// become '?' and the first is reported.
DecodeOutcome DecodeToCp1252(TextEncoding encoding, const char* bytes, size_t n, std::string& out);
