/*
 * Collects the distinct bytes a language's texts use and compares two such sets. Both functions
 * mark bytes in a table of 256 flags, so the time taken grows only with the length of the text.
 */
#include "src/Fit/Charset.h"

#include "Common/String/Cp1252.h"
#include "src/XTexts/XTexts.h"

std::string LanguageCharset(const XTexts& store, int lang) {
    bool used[256] = {};
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        for (const char* p = node->data.Text(lang); *p; p++)
            used[(unsigned char)*p] = true;
    }
    std::string chars;
    for (int byte = 0x20; byte < 256; byte++) {
        uint32_t codePoint = Cp1252ToUnicode((unsigned char)byte);
        // The code point is tested, not the byte: Windows-1252 has printable characters at bytes
        // such as 0x80, the euro sign.
        bool control = codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0);
        if (used[byte] && !control)
            chars += (char)byte;
    }
    return chars;
}

std::string AddedChars(const std::string& before, const std::string& now) {
    bool known[256] = {};
    for (char c : before)
        known[(unsigned char)c] = true;
    std::string added;
    for (char c : now) {
        if (!known[(unsigned char)c])
            added += c;
    }
    return added;
}
