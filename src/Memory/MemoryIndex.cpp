#include "src/Memory/MemoryIndex.h"

#include <algorithm>

#include "src/Memory/EditDistance.h"

namespace {

constexpr size_t kPairCount = 256 * 256;
constexpr size_t kCancelEvery = 4096;

struct PairCount {
    uint32_t pair;
    uint32_t count;
};

// The byte pairs of text, each once with how often it occurs, in pair order.
void PairsOf(std::string_view text, std::vector<uint32_t>& scratch, std::vector<PairCount>& out) {
    scratch.clear();
    out.clear();
    for (size_t i = 1; i < text.size(); i++)
        scratch.push_back((uint32_t)(unsigned char)text[i - 1] << 8 | (unsigned char)text[i]);
    std::sort(scratch.begin(), scratch.end());
    for (uint32_t pair : scratch) {
        if (!out.empty() && out.back().pair == pair)
            out.back().count++;
        else
            out.push_back({pair, 1});
    }
}

// The largest distance at which two texts, the longer of length longer, still
// score at least score.
size_t MaxDistance(size_t longer, int score) {
    return longer * (size_t)(100 - score) / 100;
}

int ScoreOf(size_t distance, size_t longer) {
    return longer == 0 ? 0 : (int)(100 * (longer - distance) / longer);
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

}  // namespace

int SimilarityScore(const std::string& a, const std::string& b) {
    return ScoreOf(PlainEditDistance(a, b), std::max(a.size(), b.size()));
}

MemoryIndex::MemoryIndex(PackedTexts texts, const std::atomic<bool>* cancel)
    : m_texts(std::move(texts)), m_starts(kPairCount + 1, 0) {
    std::vector<uint32_t> scratch;
    std::vector<PairCount> pairs;
    // Two passes over the texts: how many texts hold each pair, then where.
    for (size_t t = 0; t < m_texts.size(); t++) {
        if (t % kCancelEvery == 0 && Cancelled(cancel)) {
            m_texts.Clear();
            return;
        }
        PairsOf(m_texts[t], scratch, pairs);
        for (const PairCount& pair : pairs)
            m_starts[pair.pair + 1]++;
    }
    for (size_t pair = 0; pair < kPairCount; pair++)
        m_starts[pair + 1] += m_starts[pair];
    m_postings.resize(m_starts[kPairCount]);
    std::vector<uint32_t> filled(m_starts.begin(), m_starts.end() - 1);
    m_same.reserve(m_texts.size());
    for (size_t t = 0; t < m_texts.size(); t++) {
        if (t % kCancelEvery == 0 && Cancelled(cancel)) {
            m_same.clear();  // before the texts it looks into
            m_texts.Clear();
            m_postings.clear();
            return;
        }
        PairsOf(m_texts[t], scratch, pairs);
        for (const PairCount& pair : pairs)
            m_postings[filled[pair.pair]++] = {(uint32_t)t, pair.count};
        if (!m_texts[t].empty())
            m_same.emplace(m_texts[t], (uint32_t)t);
    }
}

std::vector<MemoryMatch> MemoryIndex::Find(const std::string& text, size_t limit,
                                           const std::function<bool(size_t)>& accept) const {
    std::vector<MemoryMatch> found;
    if (text.empty() || limit == 0 || m_texts.empty())
        return found;

    auto same = m_same.equal_range(std::string_view(text));
    std::vector<size_t> identical;
    for (auto it = same.first; it != same.second; ++it)
        identical.push_back(it->second);
    std::sort(identical.begin(), identical.end());
    for (size_t index : identical) {
        if (found.size() < limit && accept(index))
            found.push_back({index, 100});
    }
    if (found.size() >= limit)
        return found;

    // How many byte pairs each text shares with text (as many of a pair as
    // both hold).
    std::vector<uint32_t> scratch;
    std::vector<PairCount> pairs;
    PairsOf(text, scratch, pairs);
    std::vector<uint32_t> shared(m_texts.size(), 0);
    for (const PairCount& pair : pairs) {
        for (uint32_t at = m_starts[pair.pair]; at < m_starts[pair.pair + 1]; at++) {
            const Posting& posting = m_postings[at];
            shared[posting.text] += std::min(pair.count, posting.count);
        }
    }

    // The best score each text could have with that many shared pairs; the
    // texts are compared in full from the best such bound down, and the
    // search stops once no bound can beat what has been found. Texts are
    // taken in index order, so each bound's list is in index order too.
    std::vector<uint8_t> boundOf(m_texts.size(), 0);
    std::vector<uint32_t> perBound(102, 0);
    size_t length = text.size();
    for (uint32_t t = 0; t < (uint32_t)m_texts.size(); t++) {
        if (shared[t] == 0)
            continue;
        size_t other = m_texts[t].size();
        size_t longer = std::max(length, other);
        size_t gap = longer - std::min(length, other);
        size_t maxDistance = MaxDistance(longer, kMinScore);
        if (gap > maxDistance || shared[t] + 1 + 2 * maxDistance < longer)
            continue;
        size_t unshared = longer - 1 - std::min<size_t>(shared[t], longer - 1);
        size_t leastDistance = std::max(gap, (unshared + 1) / 2);
        boundOf[t] = (uint8_t)ScoreOf(leastDistance, longer);
        perBound[boundOf[t] + 1]++;
    }
    // Where each bound's list starts in byBound, the best bound first.
    std::vector<uint32_t> starts(102, 0);
    for (int bound = 100; bound >= kMinScore; bound--)
        starts[(size_t)bound - 1] = starts[(size_t)bound] + perBound[(size_t)bound + 1];
    std::vector<uint32_t> byBound(starts[(size_t)kMinScore - 1]);
    std::vector<uint32_t> filled(starts);
    for (uint32_t t = 0; t < (uint32_t)m_texts.size(); t++) {
        if (boundOf[t] >= kMinScore)
            byBound[filled[boundOf[t]]++] = t;
    }

    DistanceFrom distanceFrom(text);
    std::vector<MemoryMatch> close;
    auto worstKept = [&]() {
        return close.size() < limit - found.size() ? kMinScore : close.back().score;
    };
    for (int bound = 100; bound >= kMinScore && bound >= worstKept(); bound--) {
        for (uint32_t next = starts[(size_t)bound]; next < starts[(size_t)bound - 1]; next++) {
            uint32_t t = byBound[next];
            std::string_view other = m_texts[t];
            if (other == text)
                continue;  // found above
            int least = worstKept();
            size_t longer = std::max(length, other.size());
            size_t distance = distanceFrom.To(other, MaxDistance(longer, least));
            int score = ScoreOf(std::min(distance, longer), longer);
            if (score < least || !accept(t))
                continue;
            MemoryMatch match{t, score};
            auto place = std::upper_bound(
                close.begin(), close.end(), match, [](const MemoryMatch& a, const MemoryMatch& b) {
                    return a.score != b.score ? a.score > b.score : a.index < b.index;
                });
            close.insert(place, match);
            if (close.size() > limit - found.size())
                close.pop_back();
        }
    }
    found.insert(found.end(), close.begin(), close.end());
    return found;
}
