// The escaping applied to every translation written to or read from the
// project's files and the exported headers: line breaks become backslash
// sequences, so that a translation stays on one line, and the ellipsis byte
// becomes three full stops. Nothing else is escaped.
#pragma once

#include <string_view>

// Both return the text itself when nothing in it changes, or else a text held
// in one buffer that belongs to the pair of routines and is overwritten by the
// next call of either: copy the result before the text or the buffer changes.
// A null text gives "".
const char* EscapeText(const char* text);
const char* UnescapeText(const char* text);

// EscapeText of a text whose length is known (text.data() must end with a
// NUL byte right after the view): the text itself when nothing changes, so
// that the usual text is not measured again.
inline std::string_view EscapedView(std::string_view text) {
    const char* escaped = EscapeText(text.data());
    return escaped == text.data() ? text : std::string_view(escaped);
}
