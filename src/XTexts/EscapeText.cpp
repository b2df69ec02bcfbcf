#include "src/XTexts/EscapeText.h"

#include <cstring>
#include <string>

namespace {

// Windows-1252 "horizontal ellipsis".
constexpr char kEllipsis = '\x85';

std::string& SharedBuffer() {
    static std::string buffer;
    return buffer;
}

}  // namespace

// Both conversions copy the runs between the bytes they replace in one piece.
const char* EscapeText(const char* text) {
    if (text == nullptr)
        return "";
    // One scan for the usual text with nothing to replace.
    if (text[std::strcspn(text, "\x85\n\r")] == 0)
        return text;
    std::string& out = SharedBuffer();
    out.clear();
    const char* run = text;
    const char* p = text;
    for (; *p; p++) {
        if (*p != kEllipsis && *p != '\n' && *p != '\r')
            continue;
        out.append(run, (size_t)(p - run));
        out += *p == kEllipsis ? "..." : *p == '\n' ? "\\n" : "\\r";
        run = p + 1;
    }
    out.append(run, (size_t)(p - run));
    return out.c_str();
}

// One left-to-right pass gives the same result as replacing the ellipsis, then
// every "\n", then every "\r": no replacement can form a new sequence.
const char* UnescapeText(const char* text) {
    if (text == nullptr)
        return "";
    if (text[std::strcspn(text, "\x85\\")] == 0)
        return text;
    std::string& out = SharedBuffer();
    out.clear();
    const char* run = text;
    const char* p = text;
    for (; *p; p++) {
        if (*p == kEllipsis) {
            out.append(run, (size_t)(p - run));
            out += "...";
        } else if (p[0] == '\\' && (p[1] == 'n' || p[1] == 'r')) {
            out.append(run, (size_t)(p - run));
            out += p[1] == 'n' ? '\n' : '\r';
            p++;
        } else {
            continue;
        }
        run = p + 1;
    }
    out.append(run, (size_t)(p - run));
    return out.c_str();
}
