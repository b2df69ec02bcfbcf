/*
 * Pins down the checks on a translation that will be written into a C header: the placeholders it
 * holds, how they differ from those of a reference text, which characters break or change the
 * string literal, and which identifiers can serve as macro names. The functions are called
 * directly on literals, without a store or files. Expected messages are compared in full, so a
 * reworded message needs its table rows changed too. Where a yes-or-no function stands beside one
 * that describes the problem, the tests hold both to the same answer.
 */
#include <gtest/gtest.h>

#include "src/XTexts/TranslationCheck.h"

namespace {

TEST(TranslationCheck, PlaceholdersAreReadWholeWithFlagsWidthAndPrecision) {
    // The result keeps the order of the text and counts "%%" as an entry of its own. A star for
    // the width stays inside its placeholder, as in "%*d".
    EXPECT_EQ(Placeholders("%-5.2f of %s, %% done, %lu %*d %08.3lf"),
              (std::vector<std::string>{"%-5.2f", "%s", "%%", "%lu", "%*d", "%08.3lf"}));
    // A percent sign before a space or a letter that converts nothing is text.
    EXPECT_EQ(Placeholders("100% sure, 3%"), std::vector<std::string>{});
    // The scan goes on behind the whole "%%", so the d after it is plain text and no "%d" is
    // found.
    EXPECT_EQ(Placeholders("%%d"), std::vector<std::string>{"%%"});
    // Argument numbers start at 1, which is why "%0$d" is left out. In "%*3$d" the width comes
    // from argument 3.
    EXPECT_EQ(Placeholders("%2$s: %1$-5d, %*3$d, %0$d"),
              (std::vector<std::string>{"%2$s", "%1$-5d", "%*3$d"}));
}

TEST(TranslationCheck, PlaceholderDifferenceTable) {
    // The message speaks from the side of the text: "missing" is only in the reference, "extra"
    // only in the text. "order" appears when both hold the same placeholders in a different
    // argument order. Several parts are joined as missing, extra, then line breaks.
    struct Case {
        const char* text;
        const char* reference;
        const char* difference;
    } cases[] = {
        {"%d points", "%d points", ""},
        {"Score: %d", "%d points", ""},
        {"no placeholder", "none either", ""},
        {"%d %s", "%s %d", "order %d %s instead of %s %d"},
        {"Joueur", "Player %d", "missing %d"},
        {"Joueur %d %s", "Player %d", "extra %s"},
        {"%s", "%d", "missing %d; extra %s"},
        {"100%% fait", "100%% done", ""},
        {"100% fait", "100%% done", "missing %%"},
        {"%% %d", "%d %%", ""},  // "%%" takes no argument: its place is free
        {"%5.2f s", "%5.2f s", ""},
        {"%.2f s", "%5.2f s", "missing %5.2f; extra %.2f"},
        {"%-8s|", "%8s|", "missing %8s; extra %-8s"},
        {"Ligne 1\nLigne 2", "Line 1\nLine 2", ""},
        {"Une ligne", "Line 1\nLine 2", "0 line breaks instead of 1"},
        {"A\nB\nC", "A\nB", "2 line breaks instead of 1"},
        {"%s\n", "%d", "missing %d; extra %s; 1 line break instead of 0"},
        // Numbered arguments may be taken in any order, each with its form.
        {"%2$s a %1$d", "%d by %s", ""},
        {"%2$s a %1$d", "%1$d by %2$s", ""},
        {"%1$s a %2$d", "%d by %s", "order %1$s %2$d instead of %d %s"},
        {"%1$d", "%1$d and %2$s", "missing %2$s"},
        {"%1$d %2$d", "%d", "extra %2$d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceholderDifference(c.text, c.reference), c.difference)
            << "\"" << c.text << "\" against \"" << c.reference << "\"";
}

TEST(TranslationCheck, WarningsNameHeaderBreakersAndTheReferenceLanguage) {
    // The text ends in one real backslash, which would escape the closing quote of the literal,
    // while a bare quote would end it early. Header problems come before the placeholder
    // difference.
    EXPECT_EQ(
        TranslationWarnings("Dit \"oui\" %s\\", "Say yes %d", "English"),
        (std::vector<std::string>{"double quote: the header line is not a valid C string",
                                  "trailing backslash: the header line is not a valid C string",
                                  "placeholders differ from English: missing %d; extra %s"}));
    // A missing translation or reference is a problem of its own, not a
    // placeholder difference.
    EXPECT_EQ(TranslationWarnings("", "Player %d", "English"), std::vector<std::string>{});
    EXPECT_EQ(TranslationWarnings("Joueur %d", "", "English"), std::vector<std::string>{});
    EXPECT_EQ(TranslationWarnings("Joueur %d", "Player %d", "English"), std::vector<std::string>{});
    // The yes-or-no question agrees with the list.
    const char* const pairs[][2] = {{"Dit \"oui\" %s\\", "Say yes %d"},
                                    {"", "Player %d"},
                                    {"Joueur %d", ""},
                                    {"Joueur %d", "Player %d"},
                                    {"Joueur %s", "Player %d"},
                                    {"Un\ndeux", "One two"},
                                    {"Tab\\t", ""}};
    for (const auto& pair : pairs)
        EXPECT_EQ(HasTranslationWarning(pair[0], pair[1]),
                  !TranslationWarnings(pair[0], pair[1], "English").empty())
            << pair[0] << " / " << pair[1];
}

}  // namespace

namespace {

// What the compiler would read differently from the text, or not at all.
TEST(TranslationCheck, HeaderProblemsNameEveryEscapeButTheLineBreak) {
    // Backslashes are doubled for this source, so "\\n" means the two characters backslash and n.
    // A repeated sequence is named once, at its first place: \x41 and \x42 give one \x. A
    // backslash pair at the end is a sequence, not a trailing backslash.
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {"Line 1\\nLine 2", {}},
        {"Tab\\there",
         {"backslash sequence \\t: the compiler reads it as an escape in the header"}},
        {"\\x41 and \\\\ and \\0 and \\x42",
         {"backslash sequence \\x \\\\ \\0: the compiler reads it as an escape in the header"}},
        {"Say \"yes\"", {"double quote: the header line is not a valid C string"}},
        {"Escaped \\\" quote",
         {"backslash sequence \\\": the compiler reads it as an escape in the header"}},
        {"Ends in \\", {"trailing backslash: the header line is not a valid C string"}},
        {"Two \\\\", {"backslash sequence \\\\: the compiler reads it as an escape in the header"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderProblems(c.text), c.problems) << c.text;
        // The yes-or-no question agrees with the description.
        EXPECT_EQ(HasHeaderProblem(c.text), !c.problems.empty()) << c.text;
        // The fast scan never passes over a problem.
        if (!c.problems.empty()) {
            // Only this direction is required: the scan may also answer true for a text without a
            // problem.
            EXPECT_TRUE(MayBreakHeader(c.text)) << c.text;
        }
    }
}

TEST(TranslationCheck, AnIdentifierMustBeACIdentifierToBeAMacroName) {
    // Keywords match whole and by case, so "INT" and "int2" pass. A digit is refused only in first
    // place.
    struct Case {
        const char* id;
        const char* problem;  // "" when the header can use it
    } cases[] = {
        {"TXT_START", ""},
        {"_private2", ""},
        {"MY ID", "identifier holds ' ': the header's macro name will not compile"},
        {"1ST", "identifier starts with a digit: the header's macro name will not compile"},
        {"int", "identifier is the C keyword 'int': the header's macro name will not compile"},
        {"INT", ""},
        {"A\"B", "identifier holds '\"': the header's macro name will not compile"},
        {"A+B", "identifier holds '+': the header's macro name will not compile"},
        {"", "empty identifier: the header's macro name will not compile"},
        {"_Bool", "identifier is the C keyword '_Bool': the header's macro name will not compile"},
        {"int2", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderIdentifierProblem(c.id), c.problem) << c.id;
        EXPECT_EQ(IsHeaderIdentifier(c.id), c.problem[0] == 0) << c.id;
    }
}

}  // namespace
