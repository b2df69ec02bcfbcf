#include "src/XTexts/MergeFiles.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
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

// Every key of the three lists once, OURS' first.
Keys AllKeys(const Keys& base, const Keys& ours, const Keys& theirs) {
    Keys all;
    std::unordered_set<std::string_view> seen;
    seen.reserve(ours.size() + theirs.size() / 8 + 16);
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

// The translations of the three files by number: every identifier is
// numbered once (OURS' first, then THEIRS', then BASE's), and each side
// points at its own strings. Nothing is copied or hashed twice, which keeps a
// merge of 100,000 translations close to a line merge's time and memory.
struct NumberedTranslations {
    std::unordered_map<std::string_view, uint32_t> numberOf;
    std::vector<const std::string*> ids;  // by number
    // Per side (base, ours, theirs): its numbers in file order, and its text
    // of each number (null where it has none).
    std::vector<uint32_t> order[3];
    std::vector<const std::string*> text[3];

    NumberedTranslations(const FolderFile& base, const FolderFile& ours, const FolderFile& theirs) {
        const FolderFile* files[3] = {&base, &ours, &theirs};
        numberOf.reserve(ours.translations.size() + theirs.translations.size() / 8 + 16);
        for (int side : {1, 2, 0}) {
            order[side].reserve(files[side]->translations.size());
            for (const auto& [id, translation] : files[side]->translations) {
                auto [at, added] = numberOf.emplace(id, (uint32_t)ids.size());
                if (added)
                    ids.push_back(&id);
                order[side].push_back(at->second);
            }
        }
        for (int side = 0; side < 3; side++) {
            text[side].assign(ids.size(), nullptr);
            place[side].assign(ids.size(), kNowhere);
            const auto& translations = files[side]->translations;
            for (size_t i = 0; i < translations.size(); i++) {
                text[side][order[side][i]] = &translations[i].second;
                place[side][order[side][i]] = (uint32_t)i;
            }
        }
    }

    static constexpr uint32_t kNowhere = UINT32_MAX;
    std::vector<uint32_t> place[3];  // per side, each number's index in order

    // The number before (step -1) or after (step 1) key in side's file.
    uint32_t Beside(int side, uint32_t key, int step) const {
        uint32_t at = place[side][key];
        if (at == kNowhere || (step < 0 && at == 0) ||
            (step > 0 && (size_t)at + 1 >= order[side].size()))
            return kNowhere;
        return order[side][at + step];
    }
};

bool SameText(const std::string* a, const std::string* b) {
    return a == b || (a != nullptr && b != nullptr && *a == *b);
}

// A text that one side renamed while the other changed its translation: that
// side's file lost the old identifier and holds a new one in its place (a
// neighbour of the old one in the base beside it), with the base's own
// translation, which no other side has. The change belongs to the new
// identifier: renamed[old] names it, kNowhere elsewhere.
std::vector<uint32_t> FindRenames(const NumberedTranslations& all, std::vector<int>& renamingSide) {
    const uint32_t none = NumberedTranslations::kNowhere;
    std::vector<uint32_t> renamed(all.ids.size(), none);
    renamingSide.assign(all.ids.size(), 0);
    std::vector<char> claimed(all.ids.size(), 0);
    for (uint32_t key = 0; key < all.ids.size(); key++) {
        const std::string* base = all.text[0][key];
        if (base == nullptr || base->empty())
            continue;
        for (int side : {1, 2}) {
            int other = 3 - side;
            const std::string* changed = all.text[other][key];
            if (all.text[side][key] != nullptr || changed == nullptr || SameText(changed, base))
                continue;
            auto isNewName = [&](uint32_t candidate) {
                return candidate != none && !claimed[candidate] &&
                       all.text[0][candidate] == nullptr && all.text[other][candidate] == nullptr &&
                       SameText(all.text[side][candidate], base);
            };
            uint32_t before = all.Beside(0, key, -1), after = all.Beside(0, key, 1);
            uint32_t candidate = none;
            if (before != none && isNewName(all.Beside(side, before, 1)))
                candidate = all.Beside(side, before, 1);
            else if (after != none && isNewName(all.Beside(side, after, -1)))
                candidate = all.Beside(side, after, -1);
            if (candidate != none) {
                renamed[key] = candidate;
                renamingSide[key] = side;
                claimed[candidate] = 1;
            }
        }
    }
    return renamed;
}

std::optional<std::string> TextOf(const std::string* text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::vector<uint32_t> Reversed(std::vector<uint32_t> numbers) {
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

void MergeTranslations(const FolderFile& base, const FolderFile& ours, const FolderFile& theirs,
                       MergeOutcome& outcome) {
    NumberedTranslations all(base, ours, theirs);
    const size_t count = all.ids.size();
    std::vector<const std::string*> merged(count, nullptr);
    std::vector<char> kept(count, 0);
    std::vector<int> renamingSide;
    std::vector<uint32_t> renamed = FindRenames(all, renamingSide);
    for (uint32_t key = 0; key < count; key++) {
        const std::string *b = all.text[0][key], *o = all.text[1][key], *t = all.text[2][key];
        if (renamed[key] != NumberedTranslations::kNowhere) {
            // The change is kept under the new identifier; said as a conflict,
            // since the side that renamed never saw it.
            bool oursRenamed = renamingSide[key] == 1;
            std::string newName = "renamed to " + QuotedText(*all.ids[renamed[key]]);
            outcome.conflicts.push_back(
                Conflict(*all.ids[key], oursRenamed ? newName : TranslationState(TextOf(o)),
                         oursRenamed ? TranslationState(TextOf(t)) : newName, !oursRenamed) +
                " under " + QuotedText(*all.ids[renamed[key]]));
            outcome.conflictIds.push_back(*all.ids[key]);
            continue;
        }
        // The three-way rule on pointers to the sides' own strings.
        const std::string* pick = o;
        bool conflict = false;
        if (SameText(o, t) || SameText(t, b)) {
            pick = o;
        } else if (SameText(o, b)) {
            pick = t;
        } else {
            pick = o ? o : t;
            conflict = true;
        }
        if (conflict) {
            if (o == nullptr || t == nullptr)
                outcome.keptAgainstDeletion.push_back(outcome.conflicts.size());
            outcome.conflicts.push_back(Conflict(*all.ids[key], TranslationState(TextOf(o)),
                                                 TranslationState(TextOf(t)), pick == o));
            outcome.conflictIds.push_back(*all.ids[key]);
        }
        if (pick != nullptr) {
            merged[key] = pick;
            kept[key] = 1;
        }
    }
    for (uint32_t key = 0; key < count; key++) {
        if (renamed[key] != NumberedTranslations::kNowhere)
            merged[renamed[key]] = all.text[3 - renamingSide[key]][key];
    }
    // The store writes a language file from the last text to the first, so
    // the order is merged on the reversed lists: both sides' additions at one
    // place then come out as the merged Languages.ini lists them.
    std::vector<uint32_t> order = Reversed(MergeOrder(
        Reversed(all.order[0]), Reversed(all.order[1]), Reversed(all.order[2]), kept, count));
    outcome.merged.translations.reserve(order.size());
    for (uint32_t key : order)
        outcome.merged.translations.emplace_back(*all.ids[key], *merged[key]);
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
    std::map<std::string, GroupLimits> groups;           // kept groups by identity
    std::unordered_map<std::string, std::string> texts;  // kept texts: identity -> group identity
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
        texts.reserve(o.textKeys.size() + t.textKeys.size() / 8 + 16);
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
        for (auto& [group, members] : orphans) {
            std::sort(members.begin(), members.end());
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
