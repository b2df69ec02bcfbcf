/*
 * Checks one translation as a printf format, as the inside of a C string in a header, and against
 * its reference. Conversions cuts a text into its printf conversions with PlaceholderLength, and
 * PlaceholderDifference compares two such lists and the line break counts. ScanHeaderLine is the
 * one walk that knows the header's faults; HeaderProblems collects from it and HasHeaderProblem
 * stops at the first. Identifier checks for macro names stand apart. TranslationWarnings joins the
 * header and placeholder results, and HasTranslationWarning gives the same answer as yes or no.
 * Texts are zero-terminated and must not be null.
 */
#include "src/XTexts/TranslationCheck.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The space is left out, although printf knows it as a flag: the '%' in "100% done" then begins no
// conversion.
const char kFlags[] = "-+#0";
const char kConversions[] = "diouxXeEfFgGaAcspn%";

// The argument number of a positional conversion or width ("2$" in
// "%2$s", "%*3$d"): the position after the '$', with *number set; at itself
// when there is none.
size_t SkipArgumentNumber(const char* text, size_t at, int* number) {
    size_t end = at;
    int value = 0;
    // The bound keeps value from overflowing. "1234567$" stops after 123456 with '7' next instead
    // of '$', so it is taken for no argument number.
    while (text[end] >= '0' && text[end] <= '9' && value < 100000)
        value = value * 10 + (text[end++] - '0');
    // Digits without a '$' are a width, so the position goes back to where they began. Argument
    // numbers start at 1, which rules out "0$".
    if (end == at || text[end] != '$' || value == 0)
        return at;
    if (number != nullptr)
        *number = value;
    return end + 1;
}

size_t SkipDigitsOrStar(const char* text, size_t at) {
    // A star may carry its own argument number, as in "*3$"; the number is skipped and not kept.
    if (text[at] == '*')
        return SkipArgumentNumber(text, at + 1, nullptr);
    while (text[at] >= '0' && text[at] <= '9')
        at++;
    return at;
}

size_t SkipLengthModifier(const char* text, size_t at) {
    // The doubled letters are tried first, or "ll" would be taken as one 'l' and the second would
    // stand where the conversion letter belongs.
    if ((text[at] == 'h' && text[at + 1] == 'h') || (text[at] == 'l' && text[at + 1] == 'l'))
        return at + 2;
    // strchr also finds the closing zero of its list, so the end of text has to be ruled out
    // first.
    if (text[at] != 0 && std::strchr("hlLzjtq", text[at]) != nullptr)
        return at + 1;
    return at;
}

// A conversion as the check compares it: its form without the argument
// number ("%-5d" for "%2$-5d"), and the argument it takes (the number given,
// else the next in turn; 0 for "%%").
struct Conversion {
    std::string written;
    std::string form;
    int argument = 0;
};

// For "%s %% %2$d %d" the arguments are 1, 0, 2 and 2: the explicit number does not move the
// running count, so the last "%d" takes the second turn.
std::vector<Conversion> Conversions(const char* text) {
    std::vector<Conversion> found;
    int next = 0;
    for (size_t at = 0; text[at] != 0; at++) {
        if (text[at] != '%')
            continue;
        size_t length = PlaceholderLength(text, at);
        // A lone '%' is passed over as ordinary text, and the search goes on with the next
        // character.
        if (length == 0)
            continue;
        Conversion conversion;
        conversion.written.assign(text + at, length);
        int number = 0;
        size_t afterNumber = SkipArgumentNumber(text, at + 1, &number);
        conversion.form = "%" + std::string(text + afterNumber, at + length - afterNumber);
        if (conversion.written != "%%")
            conversion.argument = number != 0 ? number : ++next;
        found.push_back(conversion);
        // One less than the length, because the loop's own step adds the last one.
        at += length - 1;
    }
    return found;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// The conversions of from whose forms are not matched one to one in other,
// as from writes them, in from's order.
std::vector<std::string> Unmatched(const std::vector<Conversion>& from,
                                   const std::vector<Conversion>& other) {
    std::vector<std::string> forms;
    for (const Conversion& conversion : other)
        forms.push_back(conversion.form);
    std::vector<std::string> unmatched;
    for (const Conversion& conversion : from) {
        auto match = std::find(forms.begin(), forms.end(), conversion.form);
        // Each form found is used up, so "%s %s" against "%s" leaves one "%s" unmatched.
        if (match != forms.end())
            forms.erase(match);
        else
            unmatched.push_back(conversion.written);
    }
    // The result is in character order of the written forms: "%s" and "%d" come out as "%d %s".
    std::sort(unmatched.begin(), unmatched.end());
    return unmatched;
}

// Which form each argument is read with, by argument number.
std::vector<std::pair<int, std::string>> ArgumentForms(const std::vector<Conversion>& all) {
    std::vector<std::pair<int, std::string>> forms;
    for (const Conversion& conversion : all) {
        if (conversion.argument != 0)
            forms.emplace_back(conversion.argument, conversion.form);
    }
    // Sorting by argument number makes the order in the text irrelevant: "%2$s %1$d" and "%d %s"
    // both give (1, "%d"), (2, "%s").
    std::sort(forms.begin(), forms.end());
    return forms;
}

std::string WrittenArguments(const std::vector<Conversion>& all) {
    std::vector<std::string> written;
    for (const Conversion& conversion : all) {
        if (conversion.argument != 0)
            written.push_back(conversion.written);
    }
    return Joined(written, " ");
}

std::string LineBreaks(size_t count) {
    return std::to_string(count) + (count == 1 ? " line break" : " line breaks");
}

}  // namespace

// text[at] must be '%'. The parts are taken in printf's order: argument number, flags, width,
// precision, length modifier, conversion letter. "%-5.2lf" gives 7; 0 means that no conversion
// starts here.
size_t PlaceholderLength(const char* text, size_t at) {
    size_t end = at + 1;
    if (text[end] == '%')
        return 2;
    end = SkipArgumentNumber(text, end, nullptr);
    while (text[end] != 0 && std::strchr(kFlags, text[end]) != nullptr)
        end++;
    end = SkipDigitsOrStar(text, end);
    if (text[end] == '.')
        end = SkipDigitsOrStar(text, end + 1);
    end = SkipLengthModifier(text, end);
    // '%' is in the list of conversions but counts only directly after the first one, as handled
    // above; "%5%" is refused.
    if (text[end] == 0 || text[end] == '%' || std::strchr(kConversions, text[end]) == nullptr)
        return 0;
    return end + 1 - at;
}

std::vector<std::string> Placeholders(const char* text) {
    std::vector<std::string> found;
    for (const Conversion& conversion : Conversions(text))
        found.push_back(conversion.written);
    return found;
}

size_t LineBreakCount(const char* text) {
    // Counts real line break characters, not a backslash followed by n.
    return (size_t)std::count(text, text + std::strlen(text), '\n');
}

std::string PlaceholderDifference(const char* text, const char* reference) {
    std::vector<Conversion> own = Conversions(text);
    std::vector<Conversion> wanted = Conversions(reference);
    std::vector<std::string> parts;
    std::vector<std::string> missing = Unmatched(wanted, own);
    std::vector<std::string> extra = Unmatched(own, wanted);
    // Both directions are needed: "%d" where the reference has "%s" is one missing and one extra.
    if (!missing.empty())
        parts.push_back("missing " + Joined(missing, " "));
    if (!extra.empty())
        parts.push_back("extra " + Joined(extra, " "));
    // Argument numbers let a translation take the arguments in another
    // order: what matters is that each argument is read with the same form.
    if (missing.empty() && extra.empty() && ArgumentForms(own) != ArgumentForms(wanted))
        parts.push_back("order " + WrittenArguments(own) + " instead of " +
                        WrittenArguments(wanted));
    size_t ownBreaks = LineBreakCount(text);
    size_t wantedBreaks = LineBreakCount(reference);
    if (ownBreaks != wantedBreaks)
        parts.push_back(LineBreaks(ownBreaks) + " instead of " + std::to_string(wantedBreaks));
    return Joined(parts, "; ");
}

namespace {

enum HeaderFault { UNESCAPED_QUOTE, TRAILING_BACKSLASH, ESCAPE_SEQUENCE };

// Walks text as the header line holds it, telling found each fault (with the
// character after the backslash of an escape sequence). Stops when found
// returns false.
template <class Found>
void ScanHeaderLine(const char* text, Found found) {
    for (size_t at = 0; text[at] != 0; at++) {
        if (text[at] == '"') {
            if (!found(UNESCAPED_QUOTE, '"'))
                return;
        } else if (text[at] == '\\') {
            char next = text[at + 1];
            if (next == 0) {
                // Nothing can follow the closing zero, so the answer of found does not matter.
                found(TRAILING_BACKSLASH, next);
                return;
            }
            // The export writes line breaks as "\n": that one means what it says.
            if (next != 'n' && !found(ESCAPE_SEQUENCE, next))
                return;
            // Without this step the second backslash of a pair would be read as the start of
            // another sequence, and an escaped quote would also be reported as unescaped.
            at++;  // the escaped character is part of the sequence
        }
    }
}

}  // namespace

std::vector<std::string> HeaderProblems(const char* text) {
    std::vector<std::string> problems;
    bool unescapedQuote = false;
    bool trailingBackslash = false;
    std::string sequences;  // the escapes found, each once: "\t \x"
    ScanHeaderLine(text, [&](HeaderFault fault, char escaped) {
        if (fault == UNESCAPED_QUOTE) {
            unescapedQuote = true;
        } else if (fault == TRAILING_BACKSLASH) {
            trailingBackslash = true;
        } else {
            std::string sequence = std::string("\\") + escaped;
            // Repeats are dropped: "\t\t\x" is reported as "\t \x".
            if (sequences.find(sequence) == std::string::npos)
                sequences += (sequences.empty() ? "" : " ") + sequence;
        }
        return true;
    });
    if (unescapedQuote)
        problems.push_back("double quote: the header line is not a valid C string");
    if (trailingBackslash)
        problems.push_back("trailing backslash: the header line is not a valid C string");
    if (!sequences.empty())
        problems.push_back("backslash sequence " + sequences +
                           ": the compiler reads it as an escape in the header");
    return problems;
}

bool HasHeaderProblem(const char* text) {
    bool found = false;
    ScanHeaderLine(text, [&found](HeaderFault, char) {
        found = true;
        // One fault settles the answer, so the scan ends here.
        return false;
    });
    return found;
}

bool MayBreakHeader(const char* text) {
    // The quote and the backslash are the two characters ScanHeaderLine reacts to, so false rules
    // out a fault, while true only calls for the full scan.
    return std::strpbrk(text, "\"\\") != nullptr;
}

namespace {

// KeywordOf passes over identifiers by their first character; an entry starting with anything but
// a small letter or '_' would not be found.
const char* const kKeywords[] = {
    "auto",           "break",        "case",     "char",     "const",      "continue",
    "default",        "do",           "double",   "else",     "enum",       "extern",
    "float",          "for",          "goto",     "if",       "inline",     "int",
    "long",           "register",     "restrict", "return",   "short",      "signed",
    "sizeof",         "static",       "struct",   "switch",   "typedef",    "union",
    "unsigned",       "void",         "volatile", "while",    "_Alignas",   "_Alignof",
    "_Atomic",        "_Bool",        "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local"};

bool IdentifierCharacter(char c) {
    // Plain ranges instead of isalnum, whose answer depends on the locale: accented letters and
    // other bytes outside ASCII are refused.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The keyword id is, or null.
const char* KeywordOf(const char* id) {
    // Every keyword starts with a small letter or '_': most identifiers are
    // passed over without a comparison.
    if ((id[0] < 'a' || id[0] > 'z') && id[0] != '_')
        return nullptr;
    for (const char* keyword : kKeywords) {
        if (std::strcmp(id, keyword) == 0)
            return keyword;
    }
    return nullptr;
}

}  // namespace

bool IsHeaderIdentifier(const char* id) {
    if (id[0] == 0 || (id[0] >= '0' && id[0] <= '9'))
        return false;
    for (const char* c = id; *c != 0; c++) {
        if (!IdentifierCharacter(*c))
            return false;
    }
    // The comparison minds case, so "int" is refused and "Int" accepted.
    return KeywordOf(id) == nullptr;
}

std::string HeaderIdentifierProblem(const std::string& id) {
    if (IsHeaderIdentifier(id.c_str()))
        return "";
    const char* const kBreaks = ": the header's macro name will not compile";
    if (id.empty())
        return std::string("empty identifier") + kBreaks;
    if (id[0] >= '0' && id[0] <= '9')
        return "identifier starts with a digit" + std::string(kBreaks);
    for (char c : id) {
        if (!IdentifierCharacter(c))
            return "identifier holds '" + std::string(1, c) + "'" + kBreaks;
    }
    // Empty, leading digit and foreign character are ruled out by now, so of the reasons
    // IsHeaderIdentifier has to refuse, the keyword remains.
    return "identifier is the C keyword '" + id + "'" + kBreaks;
}

std::vector<std::string> TranslationWarnings(const char* text, const char* reference,
                                             const std::string& referenceName) {
    std::vector<std::string> warnings = HeaderProblems(text);
    // An empty side has no placeholders to compare, and every one of the other side would be
    // called missing or extra. CheckStore passes "" as the reference of the first language to turn
    // this part off.
    if (text[0] != 0 && reference[0] != 0) {
        std::string difference = PlaceholderDifference(text, reference);
        if (!difference.empty())
            warnings.push_back("placeholders differ from " + referenceName + ": " + difference);
    }
    return warnings;
}

bool HasTranslationWarning(const char* text, const char* reference) {
    if (HasHeaderProblem(text))
        return true;
    // Has to keep the same conditions as TranslationWarnings, or the quick answer and the list of
    // warnings would disagree.
    return text[0] != 0 && reference[0] != 0 && !PlaceholderDifference(text, reference).empty();
}
