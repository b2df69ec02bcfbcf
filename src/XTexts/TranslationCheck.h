// What a single translation gets wrong on its own or against the reference
// language's translation of the same text: the printf placeholders and line
// breaks the game's code relies on, and the characters that break the C
// header the texts are exported to. Used while editing (as warnings) and by
// the command-line check (as problems), so both always agree.
#pragma once

#include <string>
#include <vector>

// The length of the printf conversion starting at text[at] == '%', or 0 when
// none starts there. A conversion may name its argument ("%2$s", "%1$-5d");
// flags are '-', '+', '#' and '0' (not the space, so that "100% sure" holds
// none); width and precision are digits or '*' (or "*2$").
size_t PlaceholderLength(const char* text, size_t at);

// The printf conversions of text in order, each as written ("%-5.2f", "%s",
// "%%", "%2$d").
std::vector<std::string> Placeholders(const char* text);

// Number of line breaks ('\n' bytes) in text.
size_t LineBreakCount(const char* text);

// How text's placeholders and line breaks differ from reference's, or ""
// when they agree: the same conversions reading each argument with the same
// form (numbered arguments may come in any order: "%2$s %1$d" agrees with
// "%d %s"), as many "%%" and as many line breaks. Parts are joined with "; ", e.g.
// "missing %d; extra %s", "order %s %d instead of %d %s",
// "2 line breaks instead of 1".
std::string PlaceholderDifference(const char* text, const char* reference);

// What in text keeps the exported header line from being a valid C string
// or changes what it means: an unescaped double quote, a trailing backslash,
// a backslash sequence other than "\n" (the compiler reads "\t", "\x41",
// "\\" or "\0" as escapes).
std::vector<std::string> HeaderProblems(const char* text);
// Whether HeaderProblems would find one, without describing it.
bool HasHeaderProblem(const char* text);

// Can text have a header problem at all? A fast scan that passes over most.
bool MayBreakHeader(const char* text);

// Why the identifier cannot be the header's macro name, or "" when it can:
// a C identifier is letters, digits and '_', not starting with a digit, and
// not a C keyword.
std::string HeaderIdentifierProblem(const std::string& id);
// Whether HeaderIdentifierProblem finds nothing, without making a text.
bool IsHeaderIdentifier(const char* id);

// Every warning for a translation: its header problems, then, when text and
// reference are both non-empty and differ in placeholders, "placeholders
// differ from REFERENCE_NAME: ...".
std::vector<std::string> TranslationWarnings(const char* text, const char* reference,
                                             const std::string& referenceName);
// Whether TranslationWarnings would give one, without describing it.
bool HasTranslationWarning(const char* text, const char* reference);
