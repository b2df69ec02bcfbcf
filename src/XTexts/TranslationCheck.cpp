#include "src/XTexts/TranslationCheck.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const char kFlags[] = "-+#0";
const char kConversions[] = "diouxXeEfFgGaAcspn%";

size_t SkipDigitsOrStar(const char* text, size_t at) {
    if (text[at] == '*')
        return at + 1;
    while (text[at] >= '0' && text[at] <= '9')
        at++;
    return at;
}

size_t SkipLengthModifier(const char* text, size_t at) {
    if ((text[at] == 'h' && text[at + 1] == 'h') || (text[at] == 'l' && text[at + 1] == 'l'))
        return at + 2;
    if (text[at] != 0 && std::strchr("hlLzjtq", text[at]) != nullptr)
        return at + 1;
    return at;
}

// Length of the conversion starting at text[at] == '%', or 0 when none starts
// there.
size_t ConversionLength(const char* text, size_t at) {
    size_t end = at + 1;
    if (text[end] == '%')
        return 2;
    while (text[end] != 0 && std::strchr(kFlags, text[end]) != nullptr)
        end++;
    end = SkipDigitsOrStar(text, end);
    if (text[end] == '.')
        end = SkipDigitsOrStar(text, end + 1);
    end = SkipLengthModifier(text, end);
    if (text[end] == 0 || text[end] == '%' || std::strchr(kConversions, text[end]) == nullptr)
        return 0;
    return end + 1 - at;
}

std::vector<std::string> ArgumentPlaceholders(const std::vector<std::string>& all) {
    std::vector<std::string> arguments;
    for (const std::string& placeholder : all) {
        if (placeholder != "%%")
            arguments.push_back(placeholder);
    }
    return arguments;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// The elements of from that are not matched one to one in other.
std::vector<std::string> Unmatched(std::vector<std::string> from, std::vector<std::string> other) {
    std::sort(from.begin(), from.end());
    std::sort(other.begin(), other.end());
    std::vector<std::string> unmatched;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(),
                        std::back_inserter(unmatched));
    return unmatched;
}

std::string LineBreaks(size_t count) {
    return std::to_string(count) + (count == 1 ? " line break" : " line breaks");
}

}  // namespace

std::vector<std::string> Placeholders(const char* text) {
    std::vector<std::string> found;
    for (size_t at = 0; text[at] != 0; at++) {
        if (text[at] != '%')
            continue;
        size_t length = ConversionLength(text, at);
        if (length == 0)
            continue;
        found.emplace_back(text + at, length);
        at += length - 1;
    }
    return found;
}

size_t LineBreakCount(const char* text) {
    return (size_t)std::count(text, text + std::strlen(text), '\n');
}

std::string PlaceholderDifference(const char* text, const char* reference) {
    std::vector<std::string> own = Placeholders(text);
    std::vector<std::string> wanted = Placeholders(reference);
    std::vector<std::string> parts;
    std::vector<std::string> missing = Unmatched(wanted, own);
    std::vector<std::string> extra = Unmatched(own, wanted);
    if (!missing.empty())
        parts.push_back("missing " + Joined(missing, " "));
    if (!extra.empty())
        parts.push_back("extra " + Joined(extra, " "));
    if (missing.empty() && extra.empty()) {
        std::vector<std::string> ownOrder = ArgumentPlaceholders(own);
        std::vector<std::string> wantedOrder = ArgumentPlaceholders(wanted);
        if (ownOrder != wantedOrder)
            parts.push_back("order " + Joined(ownOrder, " ") + " instead of " +
                            Joined(wantedOrder, " "));
    }
    size_t ownBreaks = LineBreakCount(text);
    size_t wantedBreaks = LineBreakCount(reference);
    if (ownBreaks != wantedBreaks)
        parts.push_back(LineBreaks(ownBreaks) + " instead of " + std::to_string(wantedBreaks));
    return Joined(parts, "; ");
}

std::vector<std::string> HeaderProblems(const char* text) {
    std::vector<std::string> problems;
    bool unescapedQuote = false;
    bool trailingBackslash = false;
    std::string sequences;  // the escapes found, each once: "\t \x"
    for (size_t at = 0; text[at] != 0; at++) {
        if (text[at] == '"') {
            unescapedQuote = true;
        } else if (text[at] == '\\') {
            char next = text[at + 1];
            if (next == 0) {
                trailingBackslash = true;
                break;
            }
            // The export writes line breaks as "\n": that one means what it says.
            std::string sequence = std::string("\\") + next;
            if (next != 'n' && sequences.find(sequence) == std::string::npos)
                sequences += (sequences.empty() ? "" : " ") + sequence;
            at++;  // the escaped character is part of the sequence
        }
    }
    if (unescapedQuote)
        problems.push_back("double quote: the header line is not a valid C string");
    if (trailingBackslash)
        problems.push_back("trailing backslash: the header line is not a valid C string");
    if (!sequences.empty())
        problems.push_back("backslash sequence " + sequences +
                           ": the compiler reads it as an escape in the header");
    return problems;
}

bool MayBreakHeader(const char* text) {
    return std::strpbrk(text, "\"\\") != nullptr;
}

std::string HeaderIdentifierProblem(const std::string& id) {
    static const char* const kKeywords[] = {
        "auto",           "break",        "case",     "char",     "const",      "continue",
        "default",        "do",           "double",   "else",     "enum",       "extern",
        "float",          "for",          "goto",     "if",       "inline",     "int",
        "long",           "register",     "restrict", "return",   "short",      "signed",
        "sizeof",         "static",       "struct",   "switch",   "typedef",    "union",
        "unsigned",       "void",         "volatile", "while",    "_Alignas",   "_Alignof",
        "_Atomic",        "_Bool",        "_Complex", "_Generic", "_Imaginary", "_Noreturn",
        "_Static_assert", "_Thread_local"};
    const char* const kBreaks = ": the header's macro name will not compile";
    if (id.empty())
        return std::string("empty identifier") + kBreaks;
    if (id[0] >= '0' && id[0] <= '9')
        return "identifier starts with a digit" + std::string(kBreaks);
    for (char c : id) {
        bool allowed =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return "identifier holds '" + std::string(1, c) + "'" + kBreaks;
    }
    // Every keyword starts with a small letter or '_': most identifiers are
    // passed over without a comparison.
    if ((id[0] < 'a' || id[0] > 'z') && id[0] != '_')
        return "";
    for (const char* keyword : kKeywords) {
        if (id == keyword)
            return "identifier is the C keyword '" + id + "'" + kBreaks;
    }
    return "";
}

std::vector<std::string> TranslationWarnings(const char* text, const char* reference,
                                             const std::string& referenceName) {
    std::vector<std::string> warnings = HeaderProblems(text);
    if (text[0] != 0 && reference[0] != 0) {
        std::string difference = PlaceholderDifference(text, reference);
        if (!difference.empty())
            warnings.push_back("placeholders differ from " + referenceName + ": " + difference);
    }
    return warnings;
}
