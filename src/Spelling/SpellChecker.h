// Spell checking of translations with Hunspell and the system's dictionaries,
// on the Windows-1252 bytes the project holds. What is not prose is passed
// over: printf placeholders (read as the translation check reads them),
// backslash sequences such as a typed "\n", and identifiers (words with an
// underscore or a digit, or with a capital after a small letter:
// TXT_START, player2, maxHealth).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Hunspell;

// Where Debian's hunspell-* packages put their dictionaries.
constexpr const char* kDictionaryFolder = "/usr/share/hunspell";

struct Misspelling {
    size_t start;  // byte of the text
    size_t length;
    std::string word;
};

// The code a language's dictionary is looked up by: the language's code as
// the exchange files write it (from its Prefix: "fre" is "fr") when that is
// one, else the code of its File value or Name when either is a language's
// name ("French", "Fran\xE7ais"); the File value itself otherwise.
std::string SpellingCode(int language);

// The words of text that are checked, as stretches of it.
std::vector<Misspelling> WordsToCheck(const std::string& text);

class SpellChecker {
public:
    // The .dic file for a language code ("en", "fr", "fr-CA", "fr_FR", "eng"
    // is not one): the code itself, then the language's main country (en ->
    // en_US, fr -> fr_FR, de -> de_DE), the bare code, then any country's.
    // "" when folder has none.
    static std::string DictionaryFor(const std::string& code,
                                     const std::string& folder = kDictionaryFolder);

    // Loads dicPath and the .aff beside it.
    explicit SpellChecker(const std::string& dicPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // Takes word (Windows-1252) as correct from now on.
    void Accept(const std::string& word);
    // Takes back an Accept (never a word of the dictionary itself).
    void Forget(const std::string& word);
    bool IsCorrect(const std::string& word) const;
    // The misspelled words of text.
    std::vector<Misspelling> Check(const std::string& text) const;
    // What the dictionary offers instead of word, at most limit, each one
    // that Windows-1252 can hold.
    std::vector<std::string> Suggest(const std::string& word, size_t limit = 8) const;

private:
    bool IsCorrectWhole(const std::string& word) const;
    bool IsCorrectParts(const std::string& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    // The verdict on every word asked about: a project says the same words
    // again and again.
    mutable std::unordered_map<std::string, bool> m_verdicts;
    // The accepted words the dictionary did not know, as given to it.
    std::set<std::string> m_accepted;
};
