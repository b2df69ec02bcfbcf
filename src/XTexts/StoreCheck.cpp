/*
 * Walks a store's texts and turns each broken rule into a StoreProblem holding the text's number,
 * the language index (-1 for the text itself), the identifier and one line of words. CheckStore
 * works on the texts in memory and takes its rules from the identifier, length and translation
 * checks. CheckLanguageFiles reads the files on disk again, because loading has already replaced
 * what it looks for. The header functions at the end answer yes or no, or count, without building
 * messages. Nothing here changes the store.
 */
#include "src/XTexts/StoreCheck.h"

#include <cstring>
#include <unordered_map>

#include "Common/File/RDb.h"
#include "src/XTexts/IdentifierForm.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/TranslationCheck.h"

namespace {

constexpr char kEllipsis = '\x85';

// Why an identifier cannot be a key line of a language file ("" when it can).
std::string KeyProblem(const std::string& id) {
    // Handled apart from the form check, so that CheckStore can leave out the header's own message
    // about an empty identifier.
    if (id.empty())
        return "empty identifier: its translations cannot be stored";
    std::string problem = IdentifierFormProblem(id);
    if (problem.empty())
        return "";
    // The form problem is worded to follow "identifier ", so it is set into the middle of the
    // sentence.
    return "identifier " + problem + ": its translations are lost at the next reload";
}

// Reads through group, so a caller needs a group that exists.
std::string Limits(const TextGroup& group) {
    return "min " + std::to_string(group.min) + ", max " + std::to_string(group.max) +
           " of group '" + group.name.c_str() + "'";
}

// The problems of one translation; empty means none. reference is the first
// language's translation of the same text.
std::vector<std::string> TranslationProblems(const char* text, const char* reference,
                                             const TextGroup* group) {
    std::vector<std::string> problems;
    size_t length = std::strlen(text);
    // An empty translation gets this one problem: its length and placeholders would only say the
    // same again.
    if (length == 0) {
        problems.push_back("missing translation");
        return problems;
    }
    // group is null when the text's index names no group. Limits dereferences it, so
    // WithinGroupLimits must accept a null group for this branch to be skipped.
    if (!WithinGroupLimits(length, group)) {
        problems.push_back(std::to_string(length) + (length == 1 ? " character" : " characters") +
                           ", outside the limits (" + Limits(*group) + ")");
    }
    for (const std::string& warning : TranslationWarnings(text, reference, GetLanguageFile(0)))
        problems.push_back(warning);
    // Looks for the two characters backslash and n (or r), not for a real line break, which is
    // allowed in a translation.
    if (std::strstr(text, "\\n") != nullptr || std::strstr(text, "\\r") != nullptr)
        problems.push_back("backslash followed by n or r: stored as a line break");
    if (std::strchr(text, kEllipsis) != nullptr)
        problems.push_back("ellipsis character: stored as three full stops");
    return problems;
}

}  // namespace

std::vector<StoreProblem> CheckStore(const XTexts& store) {
    std::vector<StoreProblem> problems;
    // Groups in list order, so that an entry's groupID can be used as an index into them.
    std::vector<const TextGroup*> groups;
    for (auto* node = store.m_groups.Head(); node; node = node->next)
        groups.push_back(&node->data);
    std::unordered_map<std::string, int> firstWithId;
    int number = 0;
    for (auto* node = store.m_entries.Head(); node; node = node->next, number++) {
        const TextEntry& entry = node->data;
        std::string id = entry.id.c_str();
        auto add = [&](int language, const std::string& what) {
            problems.push_back({number, language, id, what});
        };
        const TextGroup* group = nullptr;
        // The sign is tested before the cast: -1 as size_t would be a huge number.
        if (entry.groupID >= 0 && (size_t)entry.groupID < groups.size())
            group = groups[(size_t)entry.groupID];
        else
            add(-1, "group index " + std::to_string(entry.groupID) + " names no group");
        // emplace keeps the number already stored, so each repetition names the first holder: with
        // one identifier on texts 2, 5 and 9, both 5 and 9 are said to repeat text 2.
        auto first = firstWithId.emplace(id, number);
        if (!first.second)
            add(-1, "duplicate identifier (text " + std::to_string(number) + " repeats text " +
                        std::to_string(first.first->second) + ")");
        std::string keyProblem = KeyProblem(id);
        if (!keyProblem.empty())
            add(-1, keyProblem);
        std::string headerProblem = HeaderIdentifierProblem(id);
        // KeyProblem has already reported an empty identifier.
        if (!headerProblem.empty() && !id.empty())
            add(-1, headerProblem);
        for (int lang = 0; lang < GetLanguageCount(); lang++) {
            // The first language is the one the others are translated from.
            const char* reference = lang == 0 ? "" : entry.Text(0);
            for (const std::string& what : TranslationProblems(entry.Text(lang), reference, group))
                add(lang, what);
        }
    }
    return problems;
}

bool TranslationBreaksHeader(const char* text) {
    // The cheap search for a quote or backslash comes first and settles most plain texts. The scan
    // then decides the rest: a backslash followed by n passes the first test but is no problem.
    return MayBreakHeader(text) && HasHeaderProblem(text);
}

bool BreaksHeader(const TextEntry& entry, int languageCount) {
    // The identifier is the same in every language's header, so it is tested once, before the
    // translations.
    if (!IsHeaderIdentifier(entry.id.c_str()))
        return true;
    for (int lang = 0; lang < languageCount; lang++) {
        if (TranslationBreaksHeader(entry.Text(lang)))
            return true;
    }
    return false;
}

int CountHeaderBreakers(const XTexts& store) {
    int count = 0;
    int languages = GetLanguageCount();
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        // A text counts once, however many of its languages break.
        if (BreaksHeader(node->data, languages))
            count++;
    }
    return count;
}

std::vector<StoreProblem> CheckLanguageFiles(const XTexts& store) {
    std::vector<StoreProblem> problems;
    RDb db;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        // The folder is joined to the file name as it is, so it has to end in a separator.
        std::string path = std::string(store.GetFolder()) + GetLanguageFile(lang) + ".ini";
        // The length is tested before Read sees the path. A file that cannot be read is passed
        // over without a problem.
        if (!IsUsablePath(path.c_str()) || !db.Read(path.c_str(), RDB_INI))
            continue;
        int number = 0;
        for (auto* node = store.m_entries.Head(); node; node = node->next, number++) {
            // A text without a key in the file reads as "" and so gives no problem.
            const char* raw = db.GetString(node->data.id.c_str(), "Texts", "");
            if (std::strchr(raw, kEllipsis) != nullptr)
                problems.push_back({number, lang, node->data.id.c_str(),
                                    "ellipsis character in the file: read as three full stops"});
        }
    }
    return problems;
}
