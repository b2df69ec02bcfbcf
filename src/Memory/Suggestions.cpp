/*
 * Finds translations to suggest for a text and prepares the searchable memory in the background.
 * CopyLanguage takes the ids and texts out of the store, Start turns them into a ProjectMemory on
 * a thread, and Ready hands that out once it is complete. Suggest then searches it and uses
 * DifferingTokens to mark what does not fit the text. The list of builds has no lock, so Start,
 * Ready and the destructor must be called from one thread.
 */
#include "src/Memory/Suggestions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "src/XTexts/TranslationCheck.h"
#include "src/XTexts/XTexts.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The placeholders and digit runs of text, in order.
std::vector<TextSpan> TokensOf(const std::string& text) {
    std::vector<TextSpan> tokens;
    for (size_t at = 0; at < text.size();) {
        size_t length = text[at] == '%' ? PlaceholderLength(text.c_str(), at) : 0;
        // The look at the previous byte matters only right after a placeholder that ends in a
        // digit: digits following it are then not taken as a number of their own.
        if (length == 0 && IsDigit(text[at]) && (at == 0 || !IsDigit(text[at - 1]))) {
            while (at + length < text.size() && IsDigit(text[at + length]))
                length++;
        }
        if (length > 0) {
            tokens.push_back({at, length});
            at += length;
        } else {
            at++;
        }
    }
    return tokens;
}

}  // namespace

// Counts the tokens of own, then lets each token of text use up one equal token. "10 of 20"
// against "10 of 30" gives the span {6, 2}, and "5 5" against "5" marks only the second 5. Tokens
// are compared as written, so "05" and "5" differ.
std::vector<TextSpan> DifferingTokens(const std::string& text, const std::string& own) {
    std::map<std::string, int> available;
    for (const TextSpan& token : TokensOf(own))
        available[own.substr(token.start, token.length)]++;
    std::vector<TextSpan> differing;
    for (const TextSpan& token : TokensOf(text)) {
        int& left = available[text.substr(token.start, token.length)];
        if (left > 0)
            left--;
        else
            differing.push_back(token);
    }
    return differing;
}

void CopyLanguage(const XTexts& store, int language, PackedTexts* ids, PackedTexts* texts) {
    ids->Clear();
    texts->Clear();
    // Measured first, so that each list is one block from the start.
    size_t idBytes = 0, textBytes = 0;
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        idBytes += std::strlen(node->data.id.c_str());
        textBytes += language >= 0 ? std::strlen(node->data.Text(language)) : 0;
    }
    ids->Reserve((size_t)store.m_entries.Count(), idBytes);
    texts->Reserve((size_t)store.m_entries.Count(), textBytes);
    for (auto* node = store.m_entries.Head(); node != nullptr; node = node->next) {
        ids->Add(node->data.id.c_str());
        // A negative language still adds an empty text per id. Both lists must stay equally long,
        // because an index found in the texts is used to look up the id.
        texts->Add(language >= 0 ? node->data.Text(language) : "");
    }
}

std::vector<Suggestion> Suggest(const ProjectMemory& memory, const std::string& id,
                                const std::string& reference,
                                const std::function<std::string(const std::string&)>& translationOf,
                                size_t limit) {
    // Find asks this only for texts that already score high enough, so translationOf is not called
    // for the whole project.
    auto accept = [&](size_t index) {
        return memory.ids[index] != id && !translationOf(std::string(memory.ids[index])).empty();
    };
    std::vector<Suggestion> suggestions;
    for (const MemoryMatch& match : memory.index.Find(reference, limit, accept)) {
        Suggestion suggestion;
        suggestion.score = match.score;
        suggestion.id = memory.ids[match.index];
        suggestion.reference = memory.index.Text(match.index);
        suggestion.translation = translationOf(suggestion.id);
        suggestion.referenceMarks = DifferingTokens(suggestion.reference, reference);
        // The translation too is measured against the edited text's reference, since that holds
        // the placeholders and numbers a fitting translation needs.
        suggestion.translationMarks = DifferingTokens(suggestion.translation, reference);
        suggestions.push_back(std::move(suggestion));
    }
    return suggestions;
}

BackgroundMemory::~BackgroundMemory() {
    for (auto& build : m_builds) {
        build->cancel = true;
        build->thread.join();
    }
}

// Finished builds go first, the current one included, so Ready gives null until the new build is
// done. Memories handed out earlier live on through their shared pointers.
void BackgroundMemory::Start(PackedTexts ids, PackedTexts texts) {
    JoinFinished();
    for (auto& build : m_builds)
        build->cancel = true;
    m_builds.push_back(std::make_unique<Build>());
    Build* build = m_builds.back().get();
    // The thread keeps a plain pointer to its Build. That stays valid when m_builds grows, because
    // the vector holds unique_ptrs, and a Build is erased only after its thread is joined.
    build->thread = std::thread([build, ids = std::move(ids), texts = std::move(texts)]() mutable {
        auto memory =
            std::make_shared<const ProjectMemory>(std::move(ids), std::move(texts), &build->cancel);
        build->result = std::move(memory);
        // Set last, with release order: whoever reads true with acquire also sees the finished
        // result.
        build->done.store(true, std::memory_order_release);
    });
}

std::shared_ptr<const ProjectMemory> BackgroundMemory::Ready() const {
    if (m_builds.empty() || !m_builds.back()->done.load(std::memory_order_acquire))
        return nullptr;
    return m_builds.back()->result;
}

// Builds that have ended are joined at once; the others are joined when a
// later call finds them ended, or by the destructor.
void BackgroundMemory::JoinFinished() {
    for (auto it = m_builds.begin(); it != m_builds.end();) {
        // Joining here hardly waits, as done is the last thing the thread sets. The join has to
        // come before the erase, since destroying a joinable std::thread ends the program.
        if ((*it)->done.load(std::memory_order_acquire)) {
            (*it)->thread.join();
            it = m_builds.erase(it);
        } else {
            ++it;
        }
    }
}
