/*
 * Walks a source text once, copies placeholders and backslash pairs whole, swaps the other letters
 * byte for byte, then brackets and pads the result, and does this for each entry of a store.
 */
#include "src/Exchange/Pseudo.h"

#include <cstring>

#include "src/XTexts/TranslationCheck.h"
#include "src/XTexts/XTexts.h"

namespace {

// Windows-1252 look-alikes of ASCII letters; letters without one stay.
char LookAlike(char c) {
    static const char kFrom[] = "AaCcEeIiNnOoUuYySsZzDd";
    static const char kTo[] =
        "\xC5\xE5\xC7\xE7\xC9\xE9\xCE\xEE\xD1\xF1\xD6\xF6\xDB\xFB\xDD\xFD\x8A\x9A\x8E\x9E\xD0\xF0";
    const char* at = std::strchr(kFrom, c);
    // strchr also finds the terminating null, so c == 0 needs its own test.
    return at != nullptr && c != 0 ? kTo[at - kFrom] : c;
}

}  // namespace

std::string PseudoText(const std::string& source, int percent) {
    if (source.empty())
        return "";
    std::string body;
    for (size_t i = 0; i < source.size();) {
        size_t keep = 0;
        if (source[i] == '%')
            keep = PlaceholderLength(source.c_str(), i);
        else if (source[i] == '\\' && i + 1 < source.size())
            keep = 2;
        if (keep != 0) {
            body += source.substr(i, keep);
            i += keep;
        } else {
            body += LookAlike(source[i++]);
        }
    }
    // Rounded up, with the two brackets counted in: 10 bytes at 30 percent give extra 3 and
    // padding 1, so 13 bytes come out.
    size_t extra = (source.size() * (size_t)percent + 99) / 100;
    size_t padding = extra > 2 ? extra - 2 : 0;
    return "[" + body + std::string(padding, '~') + "]";
}

int PseudoLocalise(XTexts& store, int lang, int source, int percent) {
    int filled = 0;
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        std::string text = PseudoText(node->data.Text(source), percent);
        // Written even when the source is empty, which clears an earlier translation; lang must
        // already be an index of texts.
        node->data.texts[(size_t)lang] = text.c_str();
        filled += !text.empty();
    }
    return filled;
}
