/*
 * Finds the misspelled words of Windows-1252 text with a Hunspell dictionary. SpellingCode turns a
 * project language into a code, and DictionaryFor turns that code into the path of a .dic file for
 * the constructor. Check splits the text with WordsToCheck and asks IsCorrect about each word,
 * which answers from a cache or tries the word whole and then its hyphenated parts. Accept and
 * Forget change the loaded dictionary in memory and empty the cache, since earlier verdicts may no
 * longer hold. Words stay Windows-1252 throughout and are converted to UTF-8 only on their way to
 * Hunspell.
 */
#include "src/Spelling/SpellChecker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <hunspell/hunspell.hxx>

#include "Common/String/Cp1252.h"
#include "src/Encoding.h"
#include "src/Exchange/ExchangeText.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/TranslationCheck.h"

namespace fs = std::filesystem;

namespace {

// The country whose spelling a language's dictionary is first taken from.
struct MainCountry {
    const char* language;
    const char* country;
};
// A language may be left out: DictionaryFor then goes on to the bare code and after that to any
// country's dictionary.
const MainCountry kMainCountries[] = {
    {"en", "US"}, {"fr", "FR"}, {"de", "DE"}, {"es", "ES"}, {"it", "IT"}, {"nl", "NL"},
    {"pt", "PT"}, {"sv", "SE"}, {"da", "DK"}, {"nb", "NO"}, {"cs", "CZ"}, {"el", "GR"},
    {"uk", "UA"}, {"ca", "ES"}, {"sl", "SI"}, {"et", "EE"},
};

// Languages by their English and their own names (Windows-1252, lower case).
struct NamedLanguage {
    const char* name;
    const char* code;
};
const NamedLanguage kNamedLanguages[] = {
    {"english", "en"},
    {"french", "fr"},
    {"fran\xe7"
     "ais",
     "fr"},
    {"german", "de"},
    {"deutsch", "de"},
    {"spanish", "es"},
    {"espa\xf1ol", "es"},
    {"italian", "it"},
    {"italiano", "it"},
    {"dutch", "nl"},
    {"nederlands", "nl"},
    {"portuguese", "pt"},
    {"portugu\xeas", "pt"},
    {"polish", "pl"},
    {"polski", "pl"},
    {"russian", "ru"},
    {"swedish", "sv"},
    {"svenska", "sv"},
    {"danish", "da"},
    {"dansk", "da"},
    {"czech", "cs"},
    {"hungarian", "hu"},
    {"turkish", "tr"},
    {"greek", "el"},
    {"catalan", "ca"},
    {"ukrainian", "uk"},
};

// Does code look like a language code ("fr", "fr-CA", "fr_FR")?
bool IsLanguageCode(const std::string& code) {
    size_t primary = code.find_first_of("-_");
    if (primary == std::string::npos)
        primary = code.size();
    // Only the length before the first separator counts: "fr-CA" gives 2 and passes, "French"
    // gives 6 and does not.
    return primary >= 2 && primary <= 3;
}

// Letters of Windows-1252: ASCII ones, the accented ones from 0xC0 (not the
// signs 0xD7 and 0xF7), and Š, Œ, Ž, š, œ, ž, Ÿ.
bool IsLetter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

bool IsUpper(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Apostrophes (straight and typographic) and hyphens join the letters on
// both sides into one word: "don't", "peut-être".
bool IsJoiner(unsigned char c) {
    return c == '\'' || c == 0x92 || c == '-';
}

bool IsIdentifier(const std::string& word) {
    for (size_t i = 0; i < word.size(); i++) {
        unsigned char c = (unsigned char)word[i];
        if (c == '_' || IsDigit(c))
            return true;
        // A capital counts only straight after a small letter: "maxHealth" is an identifier, while
        // "USA" is not, nor is "Jean-Pierre", whose P follows a hyphen.
        if (i > 0 && IsUpper(c) && IsLetter((unsigned char)word[i - 1]) &&
            !IsUpper((unsigned char)word[i - 1]))
            return true;
    }
    return false;
}

// The word as the dictionaries write it: UTF-8, straight apostrophes.
std::string ForDictionary(std::string word) {
    // This must come before the conversion: 0x92 is a single byte in Windows-1252 but a sequence
    // of several in UTF-8.
    std::replace(word.begin(), word.end(), '\x92', '\'');
    return Cp1252ToUtf8(word);
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

}  // namespace

std::string SpellingCode(int language) {
    std::string code = LanguageCode(language);
    if (IsLanguageCode(code))
        return code;
    // The File value is tried before the Name, so it wins when both are in the table and disagree.
    for (const char* name : {GetLanguageFile(language), GetLanguageName(language)}) {
        std::string lower = AsciiLower(name);
        // The table's names are in lower case, accented letters included. In Windows-1252 the
        // accented capitals lie 32 below their small forms (0xC7 becomes 0xE7); 0xD7 is the
        // multiplication sign and stays.
        for (char& c : lower)
            c = (char)((unsigned char)c >= 0xC0 && (unsigned char)c <= 0xDE && c != '\xd7' ? c + 32
                                                                                           : c);
        for (const NamedLanguage& named : kNamedLanguages) {
            if (lower == named.name)
                return named.code;
        }
    }
    return code;
}

std::vector<Misspelling> WordsToCheck(const std::string& text) {
    std::vector<Misspelling> words;
    size_t at = 0;
    while (at < text.size()) {
        unsigned char c = (unsigned char)text[at];
        if (c == '%') {
            size_t length = PlaceholderLength(text.c_str(), at);
            // A '%' that starts no placeholder is stepped over alone, so the loop always moves on.
            at += length > 0 ? length : 1;
            continue;
        }
        if (c == '\\') {
            // In a typed "\nWord" this skips the 'n', so that "Word" is checked and not "nWord".
            // After a lone backslash at the end, at is one past the size, which the loop condition
            // allows for.
            at += 2;  // the sequence's letter is no word's
            continue;
        }
        if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            at++;
            continue;
        }
        size_t end = at;
        while (end < text.size()) {
            unsigned char e = (unsigned char)text[end];
            if (IsLetter(e) || IsDigit(e) || e == '_') {
                // A joiner is taken only when a letter follows, so "don't" is one word while a
                // closing quote or a trailing hyphen stays outside. A word cannot begin with a
                // joiner either, because the scan above steps over it.
                end++;
            } else if (IsJoiner(e) && end + 1 < text.size() &&
                       IsLetter((unsigned char)text[end + 1])) {
                end++;
            } else {
                break;
            }
        }
        std::string word = text.substr(at, end - at);
        // Identifiers are dropped only once their full extent is known, so no piece of "player2"
        // is reported. Plain numbers go the same way, since any digit makes an identifier.
        if (!IsIdentifier(word))
            words.push_back({at, end - at, word});
        at = end;
    }
    return words;
}

std::string SpellChecker::DictionaryFor(const std::string& code, const std::string& folder) {
    std::string wanted = code;
    std::replace(wanted.begin(), wanted.end(), '-', '_');
    std::string language = AsciiLower(wanted.substr(0, wanted.find('_')));
    if (language.empty())
        return "";
    std::vector<std::string> names;
    if (wanted.size() > language.size()) {
        std::string country = wanted.substr(language.size() + 1);
        std::transform(country.begin(), country.end(), country.begin(), ::toupper);
        // The most specific name comes first: "fr-ca" tries fr_CA, then fr_FR, then fr.
        names.push_back(language + "_" + country);
    }
    for (const MainCountry& main : kMainCountries) {
        if (language == main.language)
            names.push_back(language + "_" + main.country);
    }
    names.push_back(language);
    for (const std::string& name : names) {
        fs::path dic = fs::path(folder) / (name + ".dic");
        // With an error code, a missing or unreadable folder counts as "not found" and does not
        // throw.
        std::error_code error;
        // A .dic without its .aff is passed over, because the constructor loads both.
        if (fs::is_regular_file(dic, error) &&
            fs::is_regular_file(fs::path(folder) / (name + ".aff"), error))
            return dic.string();
    }
    // Any country's, the first by name.
    std::vector<std::string> others;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The 5 is the underscore plus ".dic", so at least one character must stand between them:
        // "fr_.dic" is refused, "fr_BE.dic" taken.
        if (name.size() > language.size() + 5 &&
            name.compare(0, language.size() + 1, language + "_") == 0 &&
            entry.path().extension() == ".dic" &&
            fs::is_regular_file(fs::path(entry.path()).replace_extension(".aff"), error))
            others.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the choice the same on every run.
    std::sort(others.begin(), others.end());
    return others.empty() ? "" : others.front();
}

SpellChecker::SpellChecker(const std::string& dicPath) {
    std::string aff = fs::path(dicPath).replace_extension(".aff").string();
    m_hunspell = std::make_unique<Hunspell>(aff.c_str(), dicPath.c_str());
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete class
// to delete it.
SpellChecker::~SpellChecker() = default;

void SpellChecker::Accept(const std::string& word) {
    std::string form = ForDictionary(word);
    // A word the dictionary already knows is not recorded, so a later Forget cannot remove one of
    // the dictionary's own words.
    if (m_accepted.count(form) != 0 || m_hunspell->spell(form))
        return;
    m_hunspell->add(form);
    m_accepted.insert(form);
    // One new word can change other verdicts, such as those of its capitalised form or of a
    // hyphenated word containing it, so the whole cache goes.
    m_verdicts.clear();
}

void SpellChecker::Forget(const std::string& word) {
    std::string form = ForDictionary(word);
    if (m_accepted.erase(form) == 0)
        return;
    m_hunspell->remove(form);
    m_verdicts.clear();
}

bool SpellChecker::IsCorrectWhole(const std::string& word) const {
    if (m_hunspell->spell(ForDictionary(word)))
        return true;
    // A word at the start of a sentence is written with a capital.
    return IsUpper((unsigned char)word[0]) && m_hunspell->spell(ForDictionary(Lower(word)));
}

// The cache is keyed by the word as written, so "Word" and "word" have separate entries. A const
// call still fills it, so calls from several threads on one checker need a lock.
bool SpellChecker::IsCorrect(const std::string& word) const {
    auto known = m_verdicts.find(word);
    if (known != m_verdicts.end())
        return known->second;
    bool correct = IsCorrectParts(word);
    m_verdicts.emplace(word, correct);
    return correct;
}

bool SpellChecker::IsCorrectParts(const std::string& word) const {
    if (word.empty() || IsCorrectWhole(word))
        return true;
    // "bien-aimé" may be in no dictionary as one word: its parts are.
    if (word.find('-') == std::string::npos)
        return false;
    size_t at = 0;
    // For "bien-aimé" the parts are bytes 0 to 4 and 5 to 9; at then becomes 10, past the size of
    // 9, and the loop ends. Empty parts, as between two hyphens, are skipped.
    while (at <= word.size()) {
        size_t end = std::min(word.find('-', at), word.size());
        if (end > at && !IsCorrectWhole(word.substr(at, end - at)))
            return false;
        at = end + 1;
    }
    return true;
}

std::vector<Misspelling> SpellChecker::Check(const std::string& text) const {
    std::vector<Misspelling> wrong;
    for (Misspelling& word : WordsToCheck(text)) {
        if (!IsCorrect(word.word))
            wrong.push_back(std::move(word));
    }
    return wrong;
}

std::vector<std::string> SpellChecker::Suggest(const std::string& word, size_t limit) const {
    std::vector<std::string> out;
    for (const std::string& utf8 : m_hunspell->suggest(ForDictionary(word))) {
        std::string bytes;
        // A suggestion that cannot be converted is left out and does not use up the limit; the
        // rest keep Hunspell's order.
        if (Utf8ToCp1252(utf8, bytes, nullptr) && out.size() < limit)
            out.push_back(bytes);
    }
    return out;
}
