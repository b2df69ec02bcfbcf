#include "src/XTexts/MergeOrder.h"

#include <list>
#include <unordered_map>

namespace {

using Keys = std::vector<std::string>;
using KeySet = std::unordered_set<std::string>;

KeySet SetOf(const Keys& keys) {
    return KeySet(keys.begin(), keys.end());
}

// For each key of list that is also in other: the key before it among those,
// "" for the first.
std::unordered_map<std::string, std::string> Predecessors(const Keys& list, const KeySet& other) {
    std::unordered_map<std::string, std::string> before;
    std::string previous;
    for (const std::string& key : list) {
        if (other.count(key) == 0)
            continue;
        before[key] = previous;
        previous = key;
    }
    return before;
}

// The keys that side placed elsewhere than base did: among the keys both
// hold, another key now precedes them.
KeySet Moved(const Keys& base, const Keys& side) {
    KeySet baseKeys = SetOf(base), sideKeys = SetOf(side);
    auto inSide = Predecessors(side, baseKeys);
    auto inBase = Predecessors(base, sideKeys);
    KeySet moved;
    for (const auto& [key, previous] : inSide) {
        if (inBase[key] != previous)
            moved.insert(key);
    }
    return moved;
}

}  // namespace

std::vector<std::string> MergeOrder(const Keys& base, const Keys& ours, const Keys& theirs,
                                    const KeySet& kept) {
    KeySet ourKeys = SetOf(ours), theirKeys = SetOf(theirs), baseKeys = SetOf(base);
    KeySet movedByUs = Moved(base, ours), movedByThem = Moved(base, theirs);
    auto placedByThem = [&](const std::string& key) {
        if (ourKeys.count(key) == 0)
            return true;
        return baseKeys.count(key) != 0 && movedByThem.count(key) != 0 && movedByUs.count(key) == 0;
    };

    std::list<std::string> result;
    std::unordered_map<std::string, std::list<std::string>::iterator> where;
    for (const std::string& key : ours) {
        if (kept.count(key) != 0 && !placedByThem(key))
            where[key] = result.insert(result.end(), key);
    }
    for (size_t i = 0; i < theirs.size(); i++) {
        const std::string& key = theirs[i];
        if (kept.count(key) == 0 || !placedByThem(key))
            continue;
        // After the nearest key before it in THEIRS that the result holds,
        // then past OURS' own additions there.
        auto at = result.begin();
        for (size_t j = i; j-- > 0;) {
            auto found = where.find(theirs[j]);
            if (found != where.end()) {
                at = std::next(found->second);
                break;
            }
        }
        while (at != result.end() && theirKeys.count(*at) == 0)
            ++at;
        where[key] = result.insert(at, key);
    }
    return Keys(result.begin(), result.end());
}
