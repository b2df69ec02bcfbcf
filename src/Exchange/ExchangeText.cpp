/*
 * Converts between the store's Windows-1252 texts and the UTF-8 rows of the exchange formats, and
 * decides which texts can make the trip. For an export, BuildExchangeDocument turns the store into
 * rows and ExportProblem then looks through them for what must not be written. For an import,
 * Utf8ToCp1252 turns a text back into store bytes and StoreKeepProblem tells whether those bytes
 * survive being saved and read again. The language functions work on the global ProjectLanguages
 * table, so their indexes are valid only for the project loaded there.
 */
#include "src/Exchange/ExchangeText.h"

#include <cstdio>
#include <unordered_map>

#include "src/Encoding.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/GroupedTexts.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace {

// Three-letter codes (bibliographic and terminology forms) of the languages a
// game is most often translated into, with their two-letter codes: CAT tools
// and gettext expect the short form.
struct CodePair {
    const char* three;
    const char* two;
};
// The keys must be in lower case, because LanguageCode lowers the Prefix before comparing.
// Languages with two three-letter forms have a row for each: "fre" and "fra" both give "fr".
const CodePair kLanguageCodes[] = {
    {"eng", "en"}, {"fre", "fr"}, {"fra", "fr"}, {"ger", "de"}, {"deu", "de"}, {"ita", "it"},
    {"spa", "es"}, {"por", "pt"}, {"dut", "nl"}, {"nld", "nl"}, {"pol", "pl"}, {"rus", "ru"},
    {"jpn", "ja"}, {"chi", "zh"}, {"zho", "zh"}, {"kor", "ko"}, {"swe", "sv"}, {"dan", "da"},
    {"nor", "no"}, {"fin", "fi"}, {"cze", "cs"}, {"ces", "cs"}, {"hun", "hu"}, {"tur", "tr"},
    {"gre", "el"}, {"ell", "el"}, {"ara", "ar"}, {"heb", "he"}, {"cat", "ca"}, {"ukr", "uk"},
};

// Cuts off region, modifier and encoding: "pt-BR" gives "pt" and "de_DE.UTF-8" gives "de". Without
// a separator the whole code stays.
std::string PrimarySubtag(const std::string& code) {
    return AsciiLower(code.substr(0, code.find_first_of("-_@.")));
}

std::string CodePoint(char c) {
    char code[16];
    std::snprintf(code, sizeof(code), "U+%04X", (unsigned)(unsigned char)c);
    return code;
}

// Names in a list of problems: the first ten, then how many more.
std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size() && i < 10; i++)
        list += (i ? ", " : "") + names[i];
    // Twelve names give the first ten, then " and 2 more".
    if (names.size() > 10)
        list += " and " + std::to_string(names.size() - 10) + " more";
    return list;
}

}  // namespace

char ControlCharacter(const std::string& text) {
    for (char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters. With it, the test holds for UTF-8 and Windows-1252 alike.
        if ((unsigned char)c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return c;
    }
    return 0;
}

std::string StoreKeepProblem(const std::string& text) {
    if (char control = ControlCharacter(text))
        return "holds the control character " + CodePoint(control) +
               ", which the project's files cannot keep";
    // The files write line breaks as backslash sequences and escape nothing
    // else: a text that holds such a sequence as typed would come back with a
    // line break in its place.
    std::string escaped = EscapeText(text.c_str());
    if (UnescapeText(escaped.c_str()) == text)
        return "";
    // Names whichever sequence comes first; one that is absent gives npos, the largest value, and
    // so loses the comparison. In C:\new the \n is found at 2, and the letter after the backslash
    // picks the words "line break".
    size_t at = text.find("\\n") < text.find("\\r") ? text.find("\\n") : text.find("\\r");
    return std::string("holds \"\\") + text[at + 1] +
           "\" as typed, which the project's files read back as a " +
           (text[at + 1] == 'n' ? "line break" : "carriage return");
}

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 or Windows-1252 letters outside
// ASCII pass through unharmed.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    }
    return text;
}

bool Utf8ToCp1252(const std::string& utf8, std::string& out, std::string* why) {
    out.clear();
    // Empty text has to be answered first, because wxString also gives an empty string when the
    // bytes are not valid UTF-8, and the test below takes that as the failure.
    if (utf8.empty())
        return true;
    wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    if (text.empty()) {
        if (why)
            *why = "not valid UTF-8";
        return false;
    }
    // WxToCp1252 puts the character it could not place here, for the message: a Cyrillic letter
    // would be named as U+0416, for instance.
    uint32_t bad = 0;
    if (WxToCp1252(text, out, &bad))
        return true;
    if (why) {
        char code[16];
        std::snprintf(code, sizeof(code), "U+%04X", (unsigned)bad);
        *why = std::string("character ") + code + " has no place in Windows-1252";
    }
    return false;
}

int FindLanguage(const std::string& name) {
    std::string wanted = AsciiLower(name);
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        const LanguageInfo& info = ProjectLanguages[lang];
        for (const char* value : {info.File.Data(), info.Name.Data(), info.Prefix.Data()}) {
            // Empty fields are passed over, so an empty name finds no language. The lowest index
            // wins when several languages share a value.
            if (*value != 0 && AsciiLower(value) == wanted)
                return lang;
        }
    }
    return -1;
}

// lang must be a valid index into ProjectLanguages. A Prefix "FRE" gives "fr"; one that is not in
// the table is returned with its case unchanged.
std::string LanguageCode(int lang) {
    std::string prefix = ProjectLanguages[lang].Prefix.Data();
    for (const CodePair& pair : kLanguageCodes) {
        if (AsciiLower(prefix) == pair.three)
            return pair.two;
    }
    return prefix.empty() ? std::string(GetLanguageFile(lang)) : prefix;
}

// Regions are ignored on both sides, so "fr-CA" names a language whose code is "fr". The second
// comparison accepts the three-letter Prefix itself, which LanguageCode has shortened. An empty
// code would match a language with an empty Prefix, which is why MatchLanguage deals with it
// beforehand.
bool DeclaresLanguage(const std::string& declared, int lang) {
    std::string subtag = PrimarySubtag(declared);
    return subtag == PrimarySubtag(LanguageCode(lang)) ||
           subtag == AsciiLower(ProjectLanguages[lang].Prefix.Data());
}

ExchangeDocument BuildExchangeDocument(const XTexts& store, int lang, int source,
                                       const std::string& project) {
    ExchangeDocument document;
    document.project = project;
    document.language = LanguageCode(lang);
    document.languageName = Cp1252ToUtf8(GetLanguageName(lang));
    document.sourceLanguage = LanguageCode(source);
    std::vector<std::vector<const TextEntry*>> lists = GroupTexts(store);
    for (size_t index = 0; index < lists.size(); index++) {
        // The position of a list doubles as the group index; where it names no group, GetGroup
        // gives null and the row keeps its defaults of index -1 and no limits.
        const TextGroup* group = store.GetGroup((int)index);
        for (const TextEntry* entry : lists[index]) {
            ExchangeRow row;
            row.id = Cp1252ToUtf8(entry->id.c_str());
            row.inGroup = group != nullptr;
            if (group != nullptr) {
                row.groupIndex = (int)index;
                row.group = Cp1252ToUtf8(group->name.c_str());
                row.min = group->min;
                row.max = group->max;
            }
            row.source = Cp1252ToUtf8(entry->Text(source));
            row.translation = Cp1252ToUtf8(entry->Text(lang));
            document.rows.push_back(row);
        }
    }
    return document;
}

std::string ExportProblem(const ExchangeDocument& document) {
    std::unordered_map<std::string, int> occurrences;
    std::vector<std::string> repeated;
    std::vector<std::string> controls;
    for (const ExchangeRow& row : document.rows) {
        // Comparing with exactly 2 lists an identifier once, however often it is repeated.
        if (++occurrences[row.id] == 2)
            repeated.push_back(row.id);
        // The translation is checked first, and a row with control characters in both texts is
        // listed only for its translation.
        if (char control = ControlCharacter(row.translation))
            controls.push_back(row.id + " (translation, " + CodePoint(control) + ")");
        else if ((control = ControlCharacter(row.source)))
            controls.push_back(row.id + " (source, " + CodePoint(control) + ")");
    }
    // Repeated identifiers are reported ahead of control characters, so a document with both kinds
    // of problem shows the second only after the first is solved.
    if (!repeated.empty())
        return "not written: identifiers occur more than once in the project: " +
               NameList(repeated) + "; give each text an identifier of its own";
    if (!controls.empty())
        return "not written: texts hold control characters the file cannot carry: " +
               NameList(controls) + "; remove them in the editor";
    return "";
}

// A limit of 0 means none is set: group Menu with min 0 and max 24 gives "group Menu, max 24".
std::string GroupComment(const ExchangeRow& row) {
    std::string comment = "group " + row.group;
    if (row.min != 0)
        comment += ", min " + std::to_string(row.min);
    if (row.max != 0)
        comment += ", max " + std::to_string(row.max);
    return comment;
}
