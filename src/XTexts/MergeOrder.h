// The order of a three-way merge of lists of unique keys (identifiers, group
// names). Which keys the result holds is decided elsewhere, by meaning; this
// only places them, so that both sides' additions and moves land where each
// side put them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// The keys of kept in order: OURS' order, with each key that only THEIRS
// holds, or that THEIRS moved while OURS left it in place, put after the key
// that precedes it in THEIRS. Where both sides added keys at one place, OURS'
// come first. Every key of kept must be in ours or theirs.
std::vector<std::string> MergeOrder(const std::vector<std::string>& base,
                                    const std::vector<std::string>& ours,
                                    const std::vector<std::string>& theirs,
                                    const std::unordered_set<std::string>& kept);

// The same over keys numbered 0 .. keyCount-1 (each list holds a number at
// most once), with kept[key] telling whether the result holds it: no string
// is hashed or copied, which a merge of 100,000 identifiers needs.
std::vector<uint32_t> MergeOrder(const std::vector<uint32_t>& base,
                                 const std::vector<uint32_t>& ours,
                                 const std::vector<uint32_t>& theirs, const std::vector<char>& kept,
                                 size_t keyCount);
