/*
 * Compares two versions of a folder file through views that give keys in order and look them up by
 * name. DiffFolderFiles first makes sure both are of one kind, then hands them to the comparison
 * for that kind. Each comparison makes one pass per sort of change, so the lines come out grouped
 * by change, not by place in the file.
 */
#include "src/XTexts/TextDiff.h"

#include "src/XTexts/FolderView.h"
#include "src/XTexts/MergeFiles.h"

namespace {

std::string Group(const std::string& key) {
    return "group " + QuotedText(DisplayName(key));
}

// A text's group for a line: its name, or the index that names no group.
std::string GroupOf(const std::string& groupKey) {
    if (IsNamedGroup(groupKey))
        return Group(groupKey);
    // The key of an unnamed group is one mark character followed by the index, so the first
    // character is dropped.
    return "group index " + groupKey.substr(1);
}

std::string Limits(const GroupLimits& limits) {
    return "min " + std::to_string(limits.min) + ", max " + std::to_string(limits.max);
}

void DiffLanguages(const FolderFile& before, const FolderFile& after,
                   std::vector<std::string>& lines) {
    LanguagesView old(before), now(after);
    // The passes walk the key lists and use the maps only for lookup, which keeps the lines in the
    // views' order. Additions and changes follow the new version, removals the old one.
    for (const std::string& key : now.groupKeys) {
        if (old.groups.count(key) == 0)
            lines.push_back("added " + Group(key) + " (" + Limits(now.groups[key]) + ")");
    }
    for (const std::string& key : old.groupKeys) {
        if (now.groups.count(key) == 0)
            lines.push_back("removed " + Group(key));
    }
    for (const std::string& key : now.groupKeys) {
        auto found = old.groups.find(key);
        // Groups missing from the old version were reported as added and are not compared again.
        if (found != old.groups.end() && !(found->second == now.groups[key]))
            lines.push_back("changed " + Group(key) + ": " + Limits(found->second) + " -> " +
                            Limits(now.groups[key]));
    }
    for (const std::string& key : now.textKeys) {
        if (old.textGroups.count(key) == 0)
            lines.push_back("added " + DisplayName(key) + " in " + GroupOf(now.textGroups[key]));
    }
    for (const std::string& key : old.textKeys) {
        if (now.textGroups.count(key) == 0)
            lines.push_back("removed " + DisplayName(key) + " from " +
                            GroupOf(old.textGroups[key]));
    }
    for (const std::string& key : now.textKeys) {
        auto found = old.textGroups.find(key);
        // Groups are compared by key, not by position. A group whose key changed therefore shows
        // as one removed and one added, and each text that stayed in it as moved.
        if (found != old.textGroups.end() && found->second != now.textGroups[key])
            lines.push_back("moved " + DisplayName(key) + " from " + GroupOf(found->second) +
                            " to " + GroupOf(now.textGroups[key]));
    }
}

void DiffTranslations(const FolderFile& before, const FolderFile& after,
                      std::vector<std::string>& lines) {
    TranslationView old(before), now(after);
    for (const std::string& id : now.ids) {
        if (old.texts.count(id) == 0)
            lines.push_back("added " + id + ": " + QuotedText(now.texts[id]));
    }
    for (const std::string& id : old.ids) {
        if (now.texts.count(id) == 0)
            lines.push_back("removed " + id + ": " + QuotedText(old.texts[id]));
    }
    // Runs over identifiers present in both versions. One that was renamed has no partner here and
    // appears above as an addition and a removal.
    for (const std::string& id : now.ids) {
        auto found = old.texts.find(id);
        if (found != old.texts.end() && found->second != now.texts[id])
            lines.push_back("changed " + id + ": " + QuotedText(found->second) + " -> " +
                            QuotedText(now.texts[id]));
    }
}

}  // namespace

std::string DiffFolderFiles(const FolderFile& before, const FolderFile& after,
                            std::vector<std::string>& lines) {
    // Cleared before the kinds are compared, so a refusal leaves no lines of an earlier call.
    lines.clear();
    FolderFileKind kind;
    // kind is not initialised above and may be read only once CommonKind has returned an empty
    // reason.
    std::string reason = CommonKind({&before, &after}, kind);
    if (!reason.empty())
        return reason;
    if (kind == FolderFileKind::Languages)
        DiffLanguages(before, after, lines);
    else if (kind == FolderFileKind::Translations)
        DiffTranslations(before, after, lines);
    return "";
}
