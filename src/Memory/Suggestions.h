// Suggestions for a text from the rest of the project: the texts whose
// reference translation is the same as its own or close to it, with their
// translation in the language being edited, and what in them differs from
// the text's own placeholders and numbers.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "src/Memory/MemoryIndex.h"

class XTexts;

// A stretch of a text: first byte and length.
struct TextSpan {
    size_t start;
    size_t length;
    bool operator==(const TextSpan& other) const {
        return start == other.start && length == other.length;
    }
};

struct Suggestion {
    int score;
    std::string id;
    std::string reference;
    std::string translation;
    // The placeholders and numbers of reference and translation that the
    // text's own reference does not hold.
    std::vector<TextSpan> referenceMarks;
    std::vector<TextSpan> translationMarks;
};

// One language's texts of a project, indexed: what the suggestions are
// searched in. Made from a copy, so it never reads the store again.
struct ProjectMemory {
    ProjectMemory(PackedTexts ids, PackedTexts texts, const std::atomic<bool>* cancel = nullptr)
        : ids(std::move(ids)), index(std::move(texts), cancel) {}
    PackedTexts ids;  // per text of the index
    MemoryIndex index;
};

// The identifiers and the translations in language of the store's texts, in
// store order: what a ProjectMemory is made from.
void CopyLanguage(const XTexts& store, int language, PackedTexts* ids, PackedTexts* texts);

// Up to limit suggestions for the text id whose reference translation is
// reference, best first. translationOf gives another text's translation in
// the edited language ("" when it has none); texts without one are not
// suggested, nor is the text itself.
std::vector<Suggestion> Suggest(const ProjectMemory& memory, const std::string& id,
                                const std::string& reference,
                                const std::function<std::string(const std::string&)>& translationOf,
                                size_t limit = 3);

// The placeholders (read as the translation check reads them) and numbers of
// text that are not among those of own, each of own's taking away one alike.
std::vector<TextSpan> DifferingTokens(const std::string& text, const std::string& own);

// Builds a ProjectMemory on a thread of its own, so that nobody waits for it.
// A new Start drops the build under way; the destructor stops it.
class BackgroundMemory {
public:
    BackgroundMemory() = default;
    BackgroundMemory(const BackgroundMemory&) = delete;
    BackgroundMemory& operator=(const BackgroundMemory&) = delete;
    ~BackgroundMemory();

    void Start(PackedTexts ids, PackedTexts texts);
    // The memory of the last Start, or null while it is being built.
    std::shared_ptr<const ProjectMemory> Ready() const;

private:
    struct Build {
        std::thread thread;
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        std::shared_ptr<const ProjectMemory> result;  // written before done
    };
    void JoinFinished();

    std::vector<std::unique_ptr<Build>> m_builds;  // the last is the current one
};
