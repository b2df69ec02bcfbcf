#include "src/XTreeSearch.h"

#include <cstring>

namespace xtree {

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined stand for the control characters of the same value, so every
// byte has exactly one character.
const wchar_t kHighBlock[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned char FoldByte(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDC))
        return (unsigned char)(b + 0x20);
    return b;
}

}  // namespace

int ToWindows1252(wxUniChar c) {
    wxUint32 code = c.GetValue();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return (int)code;
    for (int i = 0; i < 32; i++) {
        if ((wxUint32)kHighBlock[i] == code)
            return 0x80 + i;
    }
    return -1;
}

std::string SearchTextBytes(const wxString& text) {
    std::string bytes;
    for (wxUniChar c : text) {
        if ((int)bytes.size() >= kMaxSearchLength)
            break;
        int b = ToWindows1252(c);
        if (b > 0)
            bytes.push_back((char)b);
    }
    return bytes;
}

bool IsWindows1252(const wxString& text) {
    for (wxUniChar c : text) {
        if (ToWindows1252(c) < 0)
            return false;
    }
    return true;
}

wxString WithoutNonWindows1252(const wxString& text) {
    wxString kept;
    for (wxUniChar c : text) {
        if (ToWindows1252(c) >= 0)
            kept += c;
    }
    return kept;
}

LabelMatcher::LabelMatcher(const char* text) {
    for (const char* p = text; *p; p++)
        m_folded.push_back((char)FoldByte((unsigned char)*p));
}

bool LabelMatcher::Matches(const wxString& label) const {
    if (m_folded.empty())
        return true;
    m_label.clear();
    for (wxUniChar c : label) {
        int b = ToWindows1252(c);
        // A character outside the code page can match nothing typed in the
        // search field; 0 never occurs in the folded search text.
        m_label.push_back(b < 0 ? '\0' : (char)FoldByte((unsigned char)b));
    }
    return m_label.find(m_folded) != std::string::npos;
}

int AutoScrollLines(int y, int top, int height) {
    int bottom = top + height - 1;
    int distance = 0;
    if (y < top)
        distance = y - top;
    else if (y > bottom)
        distance = y - bottom;
    return (int)(distance * 0.05);
}

}  // namespace xtree
