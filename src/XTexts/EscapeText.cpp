#include "src/XTexts/EscapeText.h"

#include <string>

namespace {

// Windows-1252 "horizontal ellipsis".
constexpr char kEllipsis = '\x85';

std::string& SharedBuffer() {
    static std::string buffer;
    return buffer;
}

}  // namespace

const char* EscapeText(const char* text) {
    std::string& out = SharedBuffer();
    out.clear();
    if (text == nullptr)
        return out.c_str();
    for (const char* p = text; *p; p++) {
        switch (*p) {
            case kEllipsis:
                out += "...";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += *p;
        }
    }
    return out.c_str();
}

// One left-to-right pass gives the same result as replacing the ellipsis, then
// every "\n", then every "\r": no replacement can form a new sequence.
const char* UnescapeText(const char* text) {
    std::string& out = SharedBuffer();
    out.clear();
    if (text == nullptr)
        return out.c_str();
    for (const char* p = text; *p; p++) {
        if (*p == kEllipsis) {
            out += "...";
        } else if (p[0] == '\\' && p[1] == 'n') {
            out += '\n';
            p++;
        } else if (p[0] == '\\' && p[1] == 'r') {
            out += '\r';
            p++;
        } else {
            out += *p;
        }
    }
    return out.c_str();
}
