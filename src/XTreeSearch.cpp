/*
 * Works on the Windows-1252 bytes of wxString text: cuts search text to length, filters characters
 * and matches labels regardless of case. The functions share ToWindows1252, whose negative result
 * marks a character the code page lacks. LabelMatcher folds its search text on construction, then
 * folds each label the same way before looking for it.
 */
#include "src/XTreeSearch.h"

#include <cstring>

#include "src/Encoding.h"

namespace xtree {

namespace {

unsigned char FoldByte(unsigned char b) {
    // Capitals in both ranges lie 0x20 below their small letters: 0x41 becomes 0x61, 0xC0 becomes
    // 0xE0.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDC))
        return (unsigned char)(b + 0x20);
    return b;
}

}  // namespace

int ToWindows1252(wxUniChar c) {
    return UnicodeToCp1252(c.GetValue());
}

std::string SearchTextBytes(const wxString& text) {
    std::string bytes;
    for (wxUniChar c : text) {
        if ((int)bytes.size() >= kMaxSearchLength)
            break;
        int b = ToWindows1252(c);
        // Zero is dropped along with -1, so the bytes hold no early terminator.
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
    // A distance of 39 gives 1.95, hence 1 line; 19 gives 0.95, hence none.
    return (int)(distance * 0.05);
}

}  // namespace xtree
