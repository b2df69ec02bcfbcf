#include "src/Encoding.h"

#include <vector>

wxString Cp1252ToWx(const char* bytes) {
    if (bytes == nullptr)
        return wxString();
    // Every label of the tree comes through here: the characters are made in
    // a buffer (on the stack for the usual short text) and the string is
    // built from it at once.
    wchar_t shortText[128];
    size_t len = std::char_traits<char>::length(bytes);
    std::vector<wchar_t> longText(len < 128 ? 0 : len);
    wchar_t* wide = len < 128 ? shortText : longText.data();
    for (size_t i = 0; i < len; i++)
        wide[i] = (wchar_t)Cp1252ToUnicode((unsigned char)bytes[i]);
    return wxString(wide, len);
}

void Cp1252ToUtf8(const char* bytes, std::string& out) {
    out.clear();
    if (bytes == nullptr)
        return;
    for (const char* at = bytes; *at != 0; at++) {
        // Windows-1252 holds characters of the Basic Multilingual Plane only:
        // one to three bytes each.
        uint32_t c = Cp1252ToUnicode((unsigned char)*at);
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
}

std::string Cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    Cp1252ToUtf8(bytes.c_str(), out);
    return out;
}

bool WxToCp1252(const wxString& text, std::string& out, uint32_t* badChar) {
    out.clear();
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        uint32_t codePoint = (uint32_t)(*it).GetValue();
        int byte = UnicodeToCp1252(codePoint);
        // A zero byte would end the text early: it cannot be held either.
        if (byte <= 0) {
            out.clear();
            if (badChar != nullptr)
                *badChar = codePoint;
            return false;
        }
        out += (char)byte;
    }
    return true;
}

long FindNonCp1252(const wxString& text) {
    long index = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++index) {
        if (UnicodeToCp1252((uint32_t)(*it).GetValue()) <= 0)
            return index;
    }
    return -1;
}
