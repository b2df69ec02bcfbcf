// The escaping applied to every translation written to or read from the
// project's files and the exported headers: line breaks become backslash
// sequences, so that a translation stays on one line, and the ellipsis byte
// becomes three full stops. Nothing else is escaped.
#pragma once

// Both return the text itself when nothing in it changes, or else a text held
// in one buffer that belongs to the pair of routines and is overwritten by the
// next call of either: copy the result before the text or the buffer changes.
// A null text gives "".
const char* EscapeText(const char* text);
const char* UnescapeText(const char* text);
