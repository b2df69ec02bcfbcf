// Pseudo-localisation: a language filled from the source with accented
// look-alikes that Windows-1252 holds, padded and bracketed, so that the game
// can be looked at for lengths, missing texts and hard-coded strings before
// any translation exists.
#pragma once

#include <string>

class XTexts;

constexpr int PSEUDO_DEFAULT_PERCENT = 30;

// The pseudo text of source (Windows-1252 bytes): letters replaced by
// look-alikes, printf placeholders (%d, %-5.2f, %2$s, %%, ... read by the
// translation check's own reader) and backslash sequences kept as they are, then padded with '~'
// and enclosed in "[" "]" so that it is at least percent per cent longer (and longer by 2 at
// least). The empty text stays empty: a missing text stays visibly missing.
std::string PseudoText(const std::string& source, int percent);

// Sets translation lang of every text to PseudoText of its translation
// source; returns the number of texts filled (those with a source text).
int PseudoLocalise(XTexts& store, int lang, int source, int percent);
