// The project's one Windows-1252 table: every byte the store and the files
// hold has one code point, and back. The five bytes Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// value, so every byte string round-trips. Used by the file reader (files with
// a Unicode byte-order mark) and by the windows (src/Encoding.h).
#pragma once

#include <cstdint>

// Code point of a Windows-1252 byte.
uint32_t Cp1252ToUnicode(unsigned char byte);

// Byte for a code point; -1 when Windows-1252 cannot hold the character.
int UnicodeToCp1252(uint32_t codePoint);
