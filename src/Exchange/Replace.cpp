/*
 * Replacing runs in two passes over the store. The planning pass computes each new text, checks it
 * and records it beside the old one without writing to the store. The applying pass takes those
 * records, compares the old text with what the store holds now, and writes the new one where they
 * agree. Records point at the store's own entries, so the store must keep those entries alive
 * between the passes.
 */
#include "src/Exchange/Replace.h"

#include "Common/String/RString.h"
#include "src/Exchange/ExchangeText.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTexts/TranslationCheck.h"

namespace {

// Letters, digits and '_' of Windows-1252: the characters a word is made of.
bool IsWordByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return true;
    switch (c) {
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

// text as the library's case-blind search compares it; the same length.
std::string Folded(const std::string& text) {
    // ReplaceMatches relies on the length staying the same: offsets found in the folded copy are
    // used to cut the original text.
    RString folded(text.c_str());
    folded.ToLower();
    return folded.c_str();
}

bool IsWholeWord(const std::string& text, size_t at, size_t length) {
    bool startsWord = at == 0 || !IsWordByte((unsigned char)text[at - 1]);
    size_t end = at + length;
    // Looks just at the bytes next to the match, and the start or end of the text counts as a
    // boundary: "cat" is whole in "cat." but not in "cats".
    return startsWord && (end == text.size() || !IsWordByte((unsigned char)text[end]));
}

std::string LimitProblem(size_t length, const TextGroup* group) {
    if (WithinGroupLimits(length, group))
        return "";
    return std::to_string(length) + (length == 1 ? " character" : " characters") +
           ", outside the limits (min " + std::to_string(group->min) + ", max " +
           std::to_string(group->max) + ")";
}

void AddProblem(std::string& problems, const std::string& problem) {
    if (problem.empty())
        return;
    problems += (problems.empty() ? "" : "; ") + problem;
}

}  // namespace

std::string ReplaceMatches(const std::string& text, const std::string& find,
                           const std::string& replacement, const ReplaceOptions& options,
                           int* matches) {
    int count = 0;
    std::string result;
    if (!find.empty() && find.size() <= text.size()) {
        const std::string haystack = options.matchCase ? text : Folded(text);
        const std::string needle = options.matchCase ? find : Folded(find);
        size_t copied = 0;
        size_t at = haystack.find(needle);
        while (at != std::string::npos) {
            // A rejected match moves the search on by one byte, not by the length of find, since a
            // good match may overlap it. With "a a" in "ba a a", the match at 1 follows a letter
            // and is rejected, and the one at 3 is taken.
            if (options.wholeWord && !IsWholeWord(text, at, find.size())) {
                at = haystack.find(needle, at + 1);
                continue;
            }
            // Copied from text, not from haystack, so that what surrounds a match keeps its case.
            result.append(text, copied, at - copied);
            result += replacement;
            copied = at + find.size();
            count++;
            // The search goes on in the old text behind the match, so a replacement that contains
            // find is not matched again: "a" to "aa" turns "aba" into "aabaa" with 2 matches.
            at = haystack.find(needle, copied);
        }
        if (count != 0)
            result.append(text, copied, std::string::npos);
    }
    if (matches != nullptr)
        *matches = count;
    // The count decides, not whether result is empty: deleting the whole text rightly gives an
    // empty result.
    return count != 0 ? result : text;
}

std::vector<PlannedChange> PlanReplace(XTexts& store, int lang, const std::string& find,
                                       const std::string& replacement,
                                       const ReplaceOptions& options) {
    std::vector<PlannedChange> changes;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        TextEntry& entry = node->data;
        std::string before = entry.Text(lang);
        int matches = 0;
        std::string after = ReplaceMatches(before, find, replacement, options, &matches);
        // Replacing a word by itself has matches but changes nothing, so it is not listed.
        if (matches == 0 || after == before)
            continue;
        PlannedChange change;
        change.entry = &entry;
        change.id = entry.id.c_str();
        change.matches = matches;
        // A text that could not be kept before is not the replacement's doing.
        std::string keepProblem = StoreKeepProblem(after);
        if (!StoreKeepProblem(before).empty())
            keepProblem.clear();
        // Must be set from keepProblem alone: problems of limits or placeholders, added below,
        // flag the change but still let it be applied.
        change.refused = !keepProblem.empty();
        AddProblem(change.problem, keepProblem);
        AddProblem(change.problem, LimitProblem(after.size(), store.GetGroup(entry.groupID)));
        std::string placeholders = PlaceholderDifference(after.c_str(), before.c_str());
        if (!placeholders.empty())
            AddProblem(change.problem, "placeholders changed: " + placeholders);
        // The moves come last because the checks above still read both strings.
        change.before = std::move(before);
        change.after = std::move(after);
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<const PlannedChange*> ApplyReplace(const std::vector<PlannedChange>& changes,
                                               int lang) {
    std::vector<const PlannedChange*> applied;
    for (const PlannedChange& change : changes) {
        TextEntry* entry = change.entry;
        if (change.refused || entry == nullptr || lang < 0 || (size_t)lang >= entry->texts.size() ||
            change.before != entry->Text(lang))
            continue;
        entry->texts[(size_t)lang] = change.after.c_str();
        // Points into the caller's vector, so changes must outlive the returned list and not be
        // resized meanwhile.
        applied.push_back(&change);
    }
    return applied;
}
