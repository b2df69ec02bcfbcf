// Conversion between the Windows-1252 bytes held by the store and the library
// and the Unicode text of the toolkit's controls. The table is our own: the
// system converter turns a whole text into nothing when one byte or one
// character has no counterpart, which would show or store an empty text.
// The table itself is the library's (Common/String/Cp1252.h).
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

#include "Common/String/Cp1252.h"

// Bytes (zero-terminated, null for the empty text) to control text.
wxString Cp1252ToWx(const char* bytes);
// The same text as UTF-8 bytes, into out (replaced): for controls that keep
// their text in that form, without a wxString between.
void Cp1252ToUtf8(const char* bytes, std::string& out);
// The same, returned (the exchange files and word lists are UTF-8).
std::string Cp1252ToUtf8(const std::string& bytes);

// Control text to bytes. Returns false, leaving out empty, when a character
// cannot be held; badChar (when given) then receives the first such character.
bool WxToCp1252(const wxString& text, std::string& out, uint32_t* badChar = nullptr);

// Index of the first character of text that Windows-1252 cannot hold, or -1.
long FindNonCp1252(const wxString& text);
