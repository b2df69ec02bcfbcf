#include "src/Encoding.h"

namespace {

// Code points of the bytes 80 to 9F; the rest of the byte range is Latin-1.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

uint32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return (int)codePoint;
    for (int i = 0; i < 32; i++) {
        if (kHighControls[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

wxString Cp1252ToWx(const char* bytes) {
    wxString text;
    if (bytes == nullptr)
        return text;
    size_t len = std::char_traits<char>::length(bytes);
    text.reserve(len);
    for (size_t i = 0; i < len; i++)
        text.append(1, wxUniChar(Cp1252ToUnicode((unsigned char)bytes[i])));
    return text;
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
