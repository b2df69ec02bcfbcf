// Pieces of the searchable tree that need no window: the conversion of the
// search field's text to the 8-bit texts the rest of the editor holds, the
// label match, and the auto-scroll step while dragging.
#pragma once

#include <wx/string.h>

#include <string>

namespace xtree {

// The search field holds at most this many characters, so the text always
// fits the 260-byte buffers it is handed to.
constexpr int kMaxSearchLength = 259;

// Windows-1252 byte of a character, or -1 when the code page cannot hold it.
int ToWindows1252(wxUniChar c);

// The text as Windows-1252 bytes. Characters the code page cannot hold are
// left out; the result is cut at kMaxSearchLength bytes.
std::string SearchTextBytes(const wxString& text);

// Whether every character of the text has a Windows-1252 byte.
bool IsWindows1252(const wxString& text);

// The text without the characters Windows-1252 cannot hold.
wxString WithoutNonWindows1252(const wxString& text);

// Case-insensitive "label contains text" with the library's own folding
// (ASCII capitals and the bytes 0xC0 to 0xDC to lower case, nothing else),
// on the Windows-1252 bytes of the label. The search text is folded once.
class LabelMatcher {
public:
    explicit LabelMatcher(const char* text);
    bool Matches(const wxString& label) const;

private:
    std::string m_folded;
    mutable std::string m_label;  // reused so a long search allocates once
};

// Lines the tree scrolls on one auto-scroll tick with the pointer at y
// (client coordinates) and the tree spanning top .. top + height - 1:
// the distance beyond the nearer edge times 0.05, truncated toward zero;
// negative scrolls up, 0 inside.
int AutoScrollLines(int y, int top, int height);

}  // namespace xtree
