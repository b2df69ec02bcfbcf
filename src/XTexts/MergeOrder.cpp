#include "src/XTexts/MergeOrder.h"

#include <string_view>
#include <unordered_map>

namespace {

using Numbers = std::vector<uint32_t>;
constexpr uint32_t kNone = UINT32_MAX;

// Which of the keys 0 .. keyCount-1 list holds.
std::vector<char> Members(const Numbers& list, size_t keyCount) {
    std::vector<char> member(keyCount, 0);
    for (uint32_t key : list)
        member[key] = 1;
    return member;
}

// For each key of list that other also holds: the key before it among
// those, kNone for the first (and for keys not counted).
Numbers Predecessors(const Numbers& list, const std::vector<char>& other, size_t keyCount) {
    Numbers before(keyCount, kNone);
    uint32_t previous = kNone;
    for (uint32_t key : list) {
        if (!other[key])
            continue;
        before[key] = previous;
        previous = key;
    }
    return before;
}

// The keys that side placed elsewhere than base did: among the keys both
// hold, another key now precedes them.
std::vector<char> Moved(const Numbers& base, const std::vector<char>& inBase, const Numbers& side,
                        const std::vector<char>& inSide, size_t keyCount) {
    Numbers inSideOrder = Predecessors(side, inBase, keyCount);
    Numbers inBaseOrder = Predecessors(base, inSide, keyCount);
    std::vector<char> moved(keyCount, 0);
    for (uint32_t key : side) {
        if (inBase[key] && inSideOrder[key] != inBaseOrder[key])
            moved[key] = 1;
    }
    return moved;
}

// The result as a list threaded through two arrays, one slot per key and
// one more for the list's end, which is also where it begins.
class KeyList {
public:
    explicit KeyList(size_t keyCount)
        : end((uint32_t)keyCount), next(keyCount + 1, kNone), previous(keyCount + 1, kNone) {
        next[end] = previous[end] = end;
    }
    uint32_t End() const { return end; }
    uint32_t First() const { return next[end]; }
    uint32_t After(uint32_t key) const { return next[key]; }
    bool Holds(uint32_t key) const { return next[key] != kNone; }
    void InsertBefore(uint32_t at, uint32_t key) {
        uint32_t before = previous[at];
        next[before] = key;
        previous[key] = before;
        next[key] = at;
        previous[at] = key;
    }

private:
    uint32_t end;
    Numbers next, previous;
};

}  // namespace

std::vector<uint32_t> MergeOrder(const Numbers& base, const Numbers& ours, const Numbers& theirs,
                                 const std::vector<char>& kept, size_t keyCount) {
    std::vector<char> inOurs = Members(ours, keyCount), inTheirs = Members(theirs, keyCount),
                      inBase = Members(base, keyCount);
    std::vector<char> movedByUs = Moved(base, inBase, ours, inOurs, keyCount);
    std::vector<char> movedByThem = Moved(base, inBase, theirs, inTheirs, keyCount);
    auto placedByThem = [&](uint32_t key) {
        if (!inOurs[key])
            return true;
        return inBase[key] && movedByThem[key] && !movedByUs[key];
    };

    KeyList result(keyCount);
    for (uint32_t key : ours) {
        if (kept[key] && !placedByThem(key))
            result.InsertBefore(result.End(), key);
    }
    for (size_t i = 0; i < theirs.size(); i++) {
        uint32_t key = theirs[i];
        if (!kept[key] || !placedByThem(key))
            continue;
        // After the nearest key before it in THEIRS that the result holds,
        // then past OURS' own additions there.
        uint32_t at = result.First();
        for (size_t j = i; j-- > 0;) {
            if (result.Holds(theirs[j])) {
                at = result.After(theirs[j]);
                break;
            }
        }
        while (at != result.End() && !inTheirs[at])
            at = result.After(at);
        result.InsertBefore(at, key);
    }
    Numbers order;
    for (uint32_t key = result.First(); key != result.End(); key = result.After(key))
        order.push_back(key);
    return order;
}

std::vector<std::string> MergeOrder(const std::vector<std::string>& base,
                                    const std::vector<std::string>& ours,
                                    const std::vector<std::string>& theirs,
                                    const std::unordered_set<std::string>& kept) {
    // Each key numbered once, in the order first met.
    std::unordered_map<std::string_view, uint32_t> numberOf;
    std::vector<const std::string*> keyOf;
    auto numbered = [&](const std::vector<std::string>& list) {
        Numbers numbers;
        numbers.reserve(list.size());
        for (const std::string& key : list) {
            auto [at, added] = numberOf.emplace(key, (uint32_t)keyOf.size());
            if (added)
                keyOf.push_back(&key);
            numbers.push_back(at->second);
        }
        return numbers;
    };
    Numbers b = numbered(base), o = numbered(ours), t = numbered(theirs);
    std::vector<char> keptFlags(keyOf.size(), 0);
    for (size_t key = 0; key < keyOf.size(); key++)
        keptFlags[key] = kept.count(*keyOf[key]) != 0;
    std::vector<std::string> order;
    for (uint32_t key : MergeOrder(b, o, t, keptFlags, keyOf.size()))
        order.push_back(*keyOf[key]);
    return order;
}
