/*
 * Converts setting values between the text after a line's '=' and the little-endian bytes a key
 * holds. A type code selects a form through FormOfType, and the form fixes both the byte layout
 * and the size FormSize gives. StoreValueFromText parses text into a zeroed buffer with the Put
 * helpers and hands it to the key; AppendValueText goes the other way, reading the key's bytes
 * through Bytes. Both switches and FormSize must agree on every offset, or a value will not come
 * back as it was written. No state is kept between calls.
 */
#include "Common/File/RDbValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/File/RDb.h"

namespace {

// A hashed name occupies bytes 0 to 31, its hash bytes 32 to 35, and any numbers that follow start
// at byte 36.
constexpr uint32_t kHashNameBytes = 32;  // the name part of a hashed name

// Spelled out so that the result depends neither on the locale nor on the sign of char.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ---------------------------------------------------------------------------
// Little-endian access to memory forms. Reads past the value give zeros, so a
// value shorter than its form is never read beyond its end.
struct Bytes {
    const uint8_t* data;
    uint32_t size;

    // Builds the value byte by byte, so neither alignment nor the machine's byte order matters.
    // The width must be at most 4, or the shift would leave the 32 bits.
    uint32_t Unsigned(uint32_t offset, uint32_t width) const {
        uint32_t value = 0;
        for (uint32_t i = 0; i < width; i++) {
            uint32_t byte = offset + i < size ? data[offset + i] : 0;
            value |= byte << (8 * i);
        }
        return value;
    }
    // Widens a narrow two's complement number: with width 1, the byte 0xFF is flipped to 0x7F, and
    // subtracting 0x80 gives 0xFFFFFFFF, which is -1. A width of 4 already fills the result and
    // needs no widening.
    int32_t Signed(uint32_t offset, uint32_t width) const {
        uint32_t value = Unsigned(offset, width);
        if (width < 4) {
            uint32_t sign = 1u << (8 * width - 1);
            value = (value ^ sign) - sign;
        }
        return (int32_t)value;
    }
    float Float(uint32_t offset) const {
        uint32_t bits = Unsigned(offset, 4);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // The name of a hashed name: up to its first zero, at most 32 bytes.
    std::string HashedName() const {
        // The name may fill all 32 bytes without a terminator, so the loop is bounded by the field
        // and by the value's size too.
        std::string text;
        for (uint32_t i = 0; i < kHashNameBytes && i < size && data[i] != 0; i++)
            text += (char)data[i];
        return text;
    }
};

// Keeps only the low width bytes: 300 stored with width 1 becomes 44. Negative numbers arrive
// converted to unsigned, and their low bytes are already the right two's complement form.
void PutUnsigned(uint8_t* out, uint32_t value, uint32_t width) {
    for (uint32_t i = 0; i < width; i++)
        out[i] = (uint8_t)(value >> (8 * i));
}

// Copies the bit pattern instead of converting the number, so Bytes::Float gets back exactly the
// same float.
void PutFloat(uint8_t* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutUnsigned(out, bits, 4);
}

// A hashed name read from a file: the hash of the whole text, the name cut to
// 31 bytes. File contents never reach a check.
void PutHashedName(uint8_t* out, const char* text, size_t len) {
    // The text may end at a comma instead of a zero byte, while the hash function takes a
    // terminated string; the copy supplies the terminator.
    std::string whole(text, len);
    // At most 31 bytes are kept, so the zeroed field always ends with a terminator.
    size_t kept = len < kHashNameBytes - 1 ? len : kHashNameBytes - 1;
    std::memset(out, 0, kHashNameBytes);
    std::memcpy(out, text, kept);
    PutUnsigned(out + kHashNameBytes, GetNameHash(whole.c_str()), 4);
}

// ---------------------------------------------------------------------------
// Parts of a multi-part value are separated by single commas. A part that is
// missing (too few commas) reads as empty, which every parse turns into 0.
struct Part {
    const char* text;
    size_t len;
};

// Counts parts from 0 and returns a view into text, not a copy: in "a,b,c" part 1 is "b" with
// length 1. Only the length marks the end, as the characters after it are still the rest of the
// line.
Part NthPart(const char* text, int n) {
    const char* start = text;
    for (int i = 0; i < n; i++) {
        const char* comma = std::strchr(start, ',');
        if (comma == nullptr)
            return {"", 0};
        start = comma + 1;
    }
    const char* end = std::strchr(start, ',');
    return {start, end ? (size_t)(end - start) : std::strlen(start)};
}

float PartFloat(const char* text, int n) {
    Part part = NthPart(text, n);
    return TextToFloat(part.text, part.len);
}

int32_t PartDecimal32(const char* text, int n) {
    // The parse stops at the comma that ends the part.
    return ParseDecimal32(NthPart(text, n).text);
}

// Keeps the number modulo 65536, so "65537" gives 1 and "-1" gives 65535.
uint32_t PartDecimal64Low16(const char* text, int n) {
    return (uint32_t)(ParseDecimal64(NthPart(text, n).text) & 0xFFFF);
}

int32_t TruncateToInt32(float value) {
    // TextToFloat stays below 2^33, so the 64-bit conversion is defined; the
    // low 32 bits keep the result defined beyond the 32-bit range.
    return (int32_t)(uint32_t)(int64_t)value;
}

// ---------------------------------------------------------------------------
// Writing.
void AppendUnsigned(std::string& out, uint64_t value) {
    // Twenty digits are enough for the largest 64-bit value, so the conversion cannot run out of
    // room.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendSigned(std::string& out, int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Writes no prefix and no leading zeros: 255 becomes "FF" and 0 becomes "0". The conversion yields
// lower-case letters, which are raised afterwards.
void AppendHex(std::string& out, uint32_t value) {
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    for (char* p = digits; p != result.ptr; p++) {
        if (*p >= 'a' && *p <= 'f')
            *p = (char)(*p - 'a' + 'A');
    }
    out.append(digits, result.ptr);
}

void AppendFloats(std::string& out, const Bytes& bytes, int count) {
    for (int i = 0; i < count; i++) {
        if (i > 0)
            out += ',';
        out += FloatToText(bytes.Float(4 * i)).Data();
    }
}

// The parts lie back to back, width bytes each, so part i starts at width * i.
void AppendSignedParts(std::string& out, const Bytes& bytes, uint32_t width, int count) {
    for (int i = 0; i < count; i++) {
        if (i > 0)
            out += ',';
        AppendSigned(out, bytes.Signed(width * i, width));
    }
}

// The bytes of a text value up to its first zero byte.
void AppendText(std::string& out, const Bytes& bytes) {
    // A value without a zero byte is written up to its size. The data must not be null, which
    // AppendValueText checks first.
    const void* end = std::memchr(bytes.data, 0, bytes.size);
    out.append((const char*)bytes.data,
               end ? (size_t)((const uint8_t*)end - bytes.data) : bytes.size);
}

}  // namespace

// ---------------------------------------------------------------------------
RDbForm FormOfType(uint8_t code) {
    // Indexed by type code, so the order of the entries is part of the file format: code 13 is S32
    // and code 35 is Text. Inserting or moving an entry would change how existing files are read.
    static const RDbForm kForms[RDB_LAST_TYPE + 1] = {
        RDbForm::Text,   RDbForm::Float,   RDbForm::Float,   RDbForm::Float,  RDbForm::Float,
        RDbForm::Float,  RDbForm::Float,   RDbForm::U8,      RDbForm::U16,    RDbForm::U32,
        RDbForm::Hex32,  RDbForm::S8,      RDbForm::S16,     RDbForm::S32,    RDbForm::U8,
        RDbForm::Hex8,   RDbForm::Hex16,   RDbForm::Hex32,   RDbForm::Hex16,  RDbForm::Int2,
        RDbForm::Float2, RDbForm::S8x3,    RDbForm::S16x3,   RDbForm::S32x3,  RDbForm::Float3,
        RDbForm::Float3, RDbForm::Float3,  RDbForm::Float3,  RDbForm::Float3, RDbForm::Float3,
        RDbForm::Float4, RDbForm::Float4,  RDbForm::Float4,  RDbForm::Float3, RDbForm::HashTwo,
        RDbForm::Text,   RDbForm::HashOne, RDbForm::HashName};
    // The code comes from the file and can be any byte, so it is checked before it is used as an
    // index.
    return code <= RDB_LAST_TYPE ? kForms[code] : RDbForm::None;
}

// Gives the bytes a value of the form takes in memory. Text has no fixed size and None has no
// value, so both give 0 and callers must handle Text separately.
uint32_t FormSize(RDbForm form) {
    switch (form) {
        case RDbForm::U8:
        case RDbForm::S8:
        case RDbForm::Hex8:
            return 1;
        case RDbForm::U16:
        case RDbForm::S16:
        case RDbForm::Hex16:
            return 2;
        case RDbForm::S8x3:
            return 3;
        case RDbForm::Float:
        case RDbForm::U32:
        case RDbForm::Hex32:
        case RDbForm::S32:
            return 4;
        case RDbForm::S16x3:
            return 6;
        case RDbForm::Int2:
        case RDbForm::Float2:
            return 8;
        case RDbForm::S32x3:
        case RDbForm::Float3:
            return 12;
        case RDbForm::Float4:
            return 16;
        case RDbForm::HashName:
            return 36;
        case RDbForm::HashTwo:
        // HashOne takes the same 40 bytes as HashTwo, though it fills only the first of the two
        // 16-bit numbers; the last two bytes stay zero.
        case RDbForm::HashOne:
            return 40;
        case RDbForm::Text:
        case RDbForm::None:
            return 0;
    }
    return 0;
}

// Skips leading blanks, takes one optional sign and stops at the first byte that is not a digit,
// so the text must be terminated. Text without digits gives 0.
int32_t ParseDecimal32(const char* text) {
    while (IsSpace(*text))
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    // Unsigned arithmetic makes a number that is too long wrap instead of overflowing a signed
    // type: "4294967297" gives 1.
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        value = value * 10 + (uint32_t)(*text - '0');
    return (int32_t)(negative ? 0u - value : value);
}

// Follows the rules of ParseDecimal32, modulo 2^64. A negative number comes back as its two's
// complement, which callers then cut to the width they store.
uint64_t ParseDecimal64(const char* text) {
    while (IsSpace(*text))
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        value = value * 10 + (uint64_t)(*text - '0');
    return negative ? 0u - value : value;
}

// Gathers the digits before and after the point as two integers: "-2.25" gives whole 2, fraction
// 25 and digits 2, so 2 + 25 / 100, negated at the end. The length bounds the scan, which lets a
// part that ends at a comma be parsed in place. Empty text gives 0.
float TextToFloat(const char* text, size_t len) {
    size_t i = 0;
    bool negative = false;
    if (i < len && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    uint32_t whole = 0;
    for (; i < len && text[i] != '.'; i++)
        whole = whole * 10 + ((uint32_t)(uint8_t)text[i] - '0');
    uint32_t fraction = 0;
    // The count keeps zeros right after the point significant: "1.05" has fraction 5 but two
    // digits, hence 0.05.
    int digits = 0;
    if (i < len) {
        for (i++; i < len; i++, digits++)
            fraction = fraction * 10 + ((uint32_t)(uint8_t)text[i] - '0');
    }
    double value = whole + fraction / std::pow(10.0, digits);
    return (float)(negative ? -value : value);
}

float TextToFloat(const char* text) {
    return text ? TextToFloat(text, std::strlen(text)) : 0.0f;
}

// Reads both letter cases: 'A' - 55 and 'a' - 87 are both 10, so "1F" and "1f" give 31. Of more
// than eight digits only the last eight remain, and null or empty text gives 0.
uint32_t HexToInt(const char* text) {
    uint32_t value = 0;
    for (const uint8_t* p = (const uint8_t*)text; p && *p; p++) {
        uint32_t b = *p;
        uint32_t digit = b > '`' ? b - 87 : b > '@' ? b - 55 : b < '0' ? 0 : b - '0';
        value = value * 16 + digit;
    }
    return value;
}

FastString<64> FloatToText(float x) {
    FastString<64> text;
    if (!std::isfinite(x)) {
        // No text form exists for these; they never come from reading a file.
        text = "0.0000";
        return text;
    }
    // Adding half a unit of the fourth decimal turns the later cuts into rounding: 2.71828 gives
    // "2.7183". It is done before the integer part is split off so that a carry reaches it:
    // 0.99996 gives "1.0000".
    double magnitude = std::fabs((double)x) + 0.00005;
    double whole = std::floor(magnitude);
    double decimals = std::floor(((double)(float)magnitude - whole) * 10000.0);
    // Single-precision rounding can step over the integer part either way;
    // the decimals always stay four digits.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9999)
        decimals = 9999;
    char out[64];
    // The sign is taken from x because magnitude has lost it. The largest float has 39 integer
    // digits, so the text fits the buffer.
    std::snprintf(out, sizeof out, "%s%.0f.%04d", x < 0 ? "-" : "", whole, (int)decimals);
    text = out;
    return text;
}

// ---------------------------------------------------------------------------
void StoreValueFromText(RDbKey& key, uint8_t code, const char* text) {
    // Text is the one form without a fixed size; it is stored whole, with its terminator counted
    // in the size.
    RDbForm form = FormOfType(code);
    if (form == RDbForm::Text) {
        key.SetData(text, (uint32_t)std::strlen(text) + 1, code);
        return;
    }
    // Sized for the largest forms, HashTwo and HashOne. Starting from zeros gives bytes that no
    // case fills a defined value.
    uint8_t bytes[40] = {};
    switch (form) {
        case RDbForm::Float:
            PutFloat(bytes, TextToFloat(text));
            break;
        case RDbForm::U8:
        case RDbForm::U16:
        case RDbForm::U32:
            // The 64-bit parse is cut to the form's width, so "4294967295" fits a U32 and "-1" in
            // a U8 becomes 255.
            PutUnsigned(bytes, (uint32_t)ParseDecimal64(text), FormSize(form));
            break;
        case RDbForm::S8:
        case RDbForm::S16:
        case RDbForm::S32:
            PutUnsigned(bytes, (uint32_t)ParseDecimal32(text), FormSize(form));
            break;
        case RDbForm::Hex8:
        case RDbForm::Hex16:
        case RDbForm::Hex32:
            PutUnsigned(bytes, HexToInt(text), FormSize(form));
            break;
        case RDbForm::Int2:
            // The parts are parsed as floats and cut toward zero, so "1.9,-2.9" stores 1 and -2.
            for (int i = 0; i < 2; i++)
                PutUnsigned(bytes + 4 * i, (uint32_t)TruncateToInt32(PartFloat(text, i)), 4);
            break;
        case RDbForm::Float2:
        case RDbForm::Float3:
        case RDbForm::Float4:
            for (uint32_t i = 0; i < FormSize(form) / 4; i++)
                PutFloat(bytes + 4 * i, PartFloat(text, (int)i));
            break;
        case RDbForm::S8x3:
        case RDbForm::S16x3:
        case RDbForm::S32x3: {
            // One case serves all three forms: the sizes 3, 6 and 12 give widths of 1, 2 and 4
            // bytes.
            uint32_t width = FormSize(form) / 3;
            for (uint32_t i = 0; i < 3; i++)
                PutUnsigned(bytes + width * i, (uint32_t)PartDecimal32(text, (int)i), width);
            break;
        }
        case RDbForm::HashTwo:
        case RDbForm::HashOne: {
            Part name = NthPart(text, 0);
            PutHashedName(bytes, name.text, name.len);
            // The numbers follow the 32-byte name and the 4-byte hash. A missing one reads as 0.
            PutUnsigned(bytes + 36, PartDecimal64Low16(text, 1), 2);
            if (form == RDbForm::HashTwo)
                PutUnsigned(bytes + 38, PartDecimal64Low16(text, 2), 2);
            break;
        }
        case RDbForm::HashName:
            // Here the whole text is the name, commas included, unlike the two forms above.
            PutHashedName(bytes, text, std::strlen(text));
            break;
        case RDbForm::Text:
        case RDbForm::None:
            break;
    }
    // A code without a form passes no bytes but keeps its code.
    key.SetData(bytes, FormSize(form), code);
}

void AppendValueText(std::string& out, const RDbKey& key) {
    // A key without a value adds nothing, which leaves its line ending right after the '='.
    if (key.Value() == nullptr)
        return;
    Bytes bytes{key.Value(), key.Size()};
    // Whether the key holds text is asked before its type code is looked at, so such a key is
    // written as text whatever its code says.
    if (key.HoldsText()) {
        AppendText(out, bytes);
        return;
    }
    RDbForm form = FormOfType(key.Type());
    switch (form) {
        case RDbForm::Text:
            AppendText(out, bytes);
            break;
        case RDbForm::Float:
            AppendFloats(out, bytes, 1);
            break;
        case RDbForm::U8:
        case RDbForm::U16:
        case RDbForm::U32:
            AppendUnsigned(out, bytes.Unsigned(0, FormSize(form)));
            break;
        case RDbForm::S8:
        case RDbForm::S16:
        case RDbForm::S32:
            AppendSigned(out, bytes.Signed(0, FormSize(form)));
            break;
        case RDbForm::Hex8:
        case RDbForm::Hex16:
        case RDbForm::Hex32:
            AppendHex(out, bytes.Unsigned(0, FormSize(form)));
            break;
        case RDbForm::Int2:
            AppendSignedParts(out, bytes, 4, 2);
            break;
        case RDbForm::Float2:
        case RDbForm::Float3:
        case RDbForm::Float4:
            AppendFloats(out, bytes, (int)(FormSize(form) / 4));
            break;
        case RDbForm::S8x3:
        case RDbForm::S16x3:
        case RDbForm::S32x3:
            AppendSignedParts(out, bytes, FormSize(form) / 3, 3);
            break;
        case RDbForm::HashTwo:
        case RDbForm::HashOne:
            // The hash itself is not written; PutHashedName computes it again from the name when
            // the line is read.
            out += bytes.HashedName();
            out += ',';
            AppendUnsigned(out, bytes.Unsigned(36, 2));
            // The second number appears only for HashTwo, giving a line such as "name,5,7" where
            // HashOne gives "name,5".
            if (form == RDbForm::HashTwo) {
                out += ',';
                AppendUnsigned(out, bytes.Unsigned(38, 2));
            }
            break;
        case RDbForm::HashName:
            out += bytes.HashedName();
            break;
        case RDbForm::None:
            break;
    }
}
