#include "src/Encoding.h"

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
