// Value conversions of the settings database: the memory form of each type
// code, the text a value is written as, and the parses the reader uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class RDbKey;

// The memory form shared by a group of type codes.
enum class RDbForm : uint8_t {
    Text,      // 0, 35: zero-terminated text
    Float,     // 1-6
    U8,        // 7, 14
    U16,       // 8
    U32,       // 9
    Hex32,     // 10, 17
    S8,        // 11
    S16,       // 12
    S32,       // 13
    Hex8,      // 15
    Hex16,     // 16, 18
    Int2,      // 19: two signed 32-bit integers
    Float2,    // 20
    S8x3,      // 21
    S16x3,     // 22
    S32x3,     // 23
    Float3,    // 24-29, 33
    Float4,    // 30-32
    HashTwo,   // 34: hashed name, two unsigned 16-bit numbers
    HashOne,   // 36: hashed name, one unsigned 16-bit number, 2 spare bytes
    HashName,  // 37
    None       // 38 and above: no value
};

RDbForm FormOfType(uint8_t code);
// Bytes of the memory form; 0 for text (variable) and for no value.
uint32_t FormSize(RDbForm form);

// Decimal parses: leading white space, one optional sign, digits up to the
// first other byte; no digits give 0. Overflow wraps.
int32_t ParseDecimal32(const char* text);
uint64_t ParseDecimal64(const char* text);
// TextToFloat over the first len bytes of text.
float TextToFloat(const char* text, size_t len);

// Stores the value text of a line read with type code into key.
void StoreValueFromText(RDbKey& key, uint8_t code, const char* text);
// Appends the text of the key's value as it is written to a file.
void AppendValueText(std::string& out, const RDbKey& key);
