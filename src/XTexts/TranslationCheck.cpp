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
    size_t length = std::strlen(text);
    if (std::strchr(text, '"') != nullptr)
        problems.push_back("double quote: the header line is not a valid C string");
    if (length != 0 && text[length - 1] == '\\')
        problems.push_back("trailing backslash: the header line is not a valid C string");
    return problems;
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
