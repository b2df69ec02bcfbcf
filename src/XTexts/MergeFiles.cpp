#include "src/XTexts/MergeFiles.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "src/XTexts/EscapeText.h"
#include "src/XTexts/FolderView.h"
#include "src/XTexts/MergeOrder.h"

namespace {

using Keys = std::vector<std::string>;

template <class T>
struct Pick {
    std::optional<T> value;
    bool conflict = false;
};

// A change on one side is taken; the same change on both is taken once;
// different changes are a conflict, which keeps OURS, except that a change
// wins over a deletion: a deletion can be made again, a lost edit cannot.
template <class T>
Pick<T> ThreeWay(const std::optional<T>& base, const std::optional<T>& ours,
                 const std::optional<T>& theirs) {
    if (ours == theirs || theirs == base)
        return {ours, false};
    if (ours == base)
        return {theirs, false};
    return {ours ? ours : theirs, true};
}

template <class Map>
std::optional<typename Map::mapped_type> Find(const Map& map, const std::string& key) {
    auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

Keys Reversed(Keys keys) {
    std::reverse(keys.begin(), keys.end());
    return keys;
}

// Every key of the three lists once, OURS' first.
Keys AllKeys(const Keys& base, const Keys& ours, const Keys& theirs) {
    Keys all;
    std::unordered_set<std::string> seen;
    for (const Keys* list : {&ours, &theirs, &base}) {
        for (const std::string& key : *list) {
            if (seen.insert(key).second)
                all.push_back(key);
        }
    }
    return all;
}

// "ITEM: ours ... / theirs ...; ours kept": both sides, and which one the
// result holds.
std::string Conflict(const std::string& item, const std::string& ours, const std::string& theirs,
                     bool oursKept) {
    return item + ": ours " + ours + " / theirs " + theirs +
           (oursKept ? "; ours kept" : "; theirs kept");
}

// --- language files ---

std::string TranslationState(const std::optional<std::string>& text) {
    return text ? QuotedText(*text) : "deleted";
}

void MergeTranslations(const FolderFile& base, const FolderFile& ours, const FolderFile& theirs,
                       MergeOutcome& outcome) {
    TranslationView b(base), o(ours), t(theirs);
    std::unordered_map<std::string, std::string> merged;
    std::unordered_set<std::string> kept;
    for (const std::string& id : AllKeys(b.ids, o.ids, t.ids)) {
        auto ourText = Find(o.texts, id), theirText = Find(t.texts, id);
        Pick<std::string> pick = ThreeWay(Find(b.texts, id), ourText, theirText);
        if (pick.conflict) {
            outcome.conflicts.push_back(Conflict(
                id, TranslationState(ourText), TranslationState(theirText), pick.value == ourText));
            outcome.conflictIds.push_back(id);
        }
        if (pick.value) {
            merged[id] = *pick.value;
            kept.insert(id);
        }
    }
    // The store writes a language file from the last text to the first, so
    // the order is merged on the reversed lists: both sides' additions at one
    // place then come out as the merged Languages.ini lists them.
    Keys order = Reversed(MergeOrder(Reversed(b.ids), Reversed(o.ids), Reversed(t.ids), kept));
    for (const std::string& id : order)
        outcome.merged.translations.emplace_back(id, merged[id]);
}

// --- Languages.ini ---

std::string GroupState(const std::optional<GroupLimits>& limits) {
    if (!limits)
        return "deleted";
    return "min " + std::to_string(limits->min) + ", max " + std::to_string(limits->max);
}

std::string TextState(const std::optional<std::string>& group) {
    return group ? "in group " + QuotedText(DisplayName(*group)) : "deleted";
}

struct LanguagesMerge {
    LanguagesView b, o, t;
    std::map<std::string, GroupLimits> groups;  // kept groups by identity
    std::map<std::string, std::string> texts;   // kept texts: identity -> group identity
    std::vector<std::string>& conflicts;

    LanguagesMerge(const FolderFile& base, const FolderFile& ours, const FolderFile& theirs,
                   std::vector<std::string>& conflictList)
        : b(base), o(ours), t(theirs), conflicts(conflictList) {}

    void MergeGroups() {
        for (const std::string& group : AllKeys(b.groupKeys, o.groupKeys, t.groupKeys)) {
            auto base = Find(b.groups, group), ours = Find(o.groups, group),
                 theirs = Find(t.groups, group);
            Pick<GroupLimits> pick = ThreeWay(base, ours, theirs);
            if (pick.conflict && base && ours && theirs) {
                // Both changed limits: each limit merges on its own.
                Pick<uint32_t> min = ThreeWay<uint32_t>(base->min, ours->min, theirs->min);
                Pick<uint32_t> max = ThreeWay<uint32_t>(base->max, ours->max, theirs->max);
                pick = {GroupLimits{*min.value, *max.value}, min.conflict || max.conflict};
            }
            if (pick.conflict)
                conflicts.push_back(Conflict("group " + QuotedText(DisplayName(group)),
                                             GroupState(ours), GroupState(theirs),
                                             pick.value == ours));
            if (pick.value)
                groups[group] = *pick.value;
        }
    }

    void MergeTexts() {
        for (const std::string& text : AllKeys(b.textKeys, o.textKeys, t.textKeys)) {
            auto ours = Find(o.textGroups, text), theirs = Find(t.textGroups, text);
            Pick<std::string> pick = ThreeWay(Find(b.textGroups, text), ours, theirs);
            if (pick.conflict)
                conflicts.push_back(Conflict(DisplayName(text), TextState(ours), TextState(theirs),
                                             pick.value == ours));
            if (pick.value)
                texts[text] = *pick.value;
        }
    }

    // A group that one side renamed: gone from that side under its old name,
    // while a group new on that side holds every text of the old one that
    // side kept. The other side's texts of the old group follow it there.
    std::map<std::string, std::string> Renames(const LanguagesView& side) const {
        // Where the side has each base group's texts now; "" for more than one place.
        std::map<std::string, std::optional<std::string>> placed;
        for (const auto& [text, baseGroup] : b.textGroups) {
            auto now = side.textGroups.find(text);
            if (now == side.textGroups.end() || side.groups.count(baseGroup) != 0)
                continue;
            auto [at, first] = placed.emplace(baseGroup, now->second);
            if (!first && at->second != now->second)
                at->second = std::nullopt;
        }
        std::map<std::string, std::string> renames;
        for (const auto& [group, renamed] : placed) {
            if (renamed && b.groups.count(*renamed) == 0 && side.groups.count(*renamed) != 0)
                renames[group] = *renamed;
        }
        return renames;
    }

    void FollowRenames() {
        for (const LanguagesView* side : {&o, &t}) {
            for (const auto& [from, to] : Renames(*side)) {
                if (groups.count(from) != 0 || groups.count(to) == 0)
                    continue;
                for (auto& [text, group] : texts) {
                    if (group == from)
                        group = to;
                }
            }
        }
    }

    // A group that one side deleted while the other put texts into it: the
    // group stays with those texts (and the deletion is a conflict), so that
    // no text is dropped.
    void KeepGroupsOfTexts() {
        std::map<std::string, std::vector<std::string>> orphans;  // group -> texts
        for (const auto& [text, group] : texts) {
            if (IsNamedGroup(group) && groups.count(group) == 0)
                orphans[group].push_back(text);
        }
        for (const auto& [group, members] : orphans) {
            std::string names;
            for (const std::string& text : members)
                names += (names.empty() ? "" : ", ") + DisplayName(text);
            std::string item = "group " + QuotedText(DisplayName(group));
            bool oursKept = o.groups.count(group) != 0;
            auto limits = oursKept ? Find(o.groups, group) : Find(t.groups, group);
            groups[group] = limits.value_or(GroupLimits());
            if (oursKept)
                conflicts.push_back(Conflict(item, "kept it with " + names, "deleted", true));
            else
                conflicts.push_back(Conflict(item, "deleted", "put " + names + " in it", false));
        }
    }

    void Write(FolderFile& merged) {
        std::unordered_set<std::string> keptGroups, keptTexts;
        for (const auto& [group, limits] : groups)
            keptGroups.insert(group);
        for (const auto& [text, group] : texts)
            keptTexts.insert(text);
        std::unordered_map<std::string, int32_t> index;
        for (const std::string& group :
             MergeOrder(b.groupKeys, o.groupKeys, t.groupKeys, keptGroups)) {
            index[group] = (int32_t)merged.groups.size();
            merged.groups.push_back({DisplayName(group), groups[group].min, groups[group].max});
        }
        for (const std::string& text : MergeOrder(b.textKeys, o.textKeys, t.textKeys, keptTexts)) {
            const std::string& group = texts[text];
            int32_t groupIndex = IsNamedGroup(group)
                                     ? index.at(group)
                                     : UnnamedGroupIndex(group, (int32_t)merged.groups.size());
            merged.texts.push_back({DisplayName(text), groupIndex});
        }
    }
};

}  // namespace

std::string QuotedText(const std::string& text) {
    return "\"" + std::string(EscapeText(text.c_str())) + "\"";
}

std::string MergeFolderFiles(const FolderFile& base, const FolderFile& ours,
                             const FolderFile& theirs, MergeOutcome& outcome) {
    outcome = MergeOutcome();
    FolderFileKind kind;
    std::string reason = CommonKind({&base, &ours, &theirs}, kind);
    if (!reason.empty())
        return reason;
    outcome.merged.kind = kind;
    if (kind == FolderFileKind::Translations) {
        MergeTranslations(base, ours, theirs, outcome);
    } else if (kind == FolderFileKind::Languages) {
        LanguagesMerge merge(base, ours, theirs, outcome.conflicts);
        merge.MergeGroups();
        merge.MergeTexts();
        merge.FollowRenames();
        merge.KeepGroupsOfTexts();
        merge.Write(outcome.merged);
    }
    return "";
}
