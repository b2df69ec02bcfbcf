#include "src/XTexts/KeptTranslations.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "src/XTexts/IdentifierForm.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace {

using TextNode = DLIST<TextEntry>::Node;

// Why a stray key cannot become a text as it is; "" when it can.
std::string KeyProblem(const StrayKey& key) {
    if (key.id.empty())
        return "an empty identifier";
    std::string form = IdentifierFormProblem(key.id);
    return form.empty() ? "" : "the identifier " + form;
}

size_t CommonPrefix(const std::string& a, const char* b) {
    size_t n = 0;
    while (n < a.size() && b[n] != 0 && a[n] == b[n])
        n++;
    return n;
}

// A key between the last text of one group and the first of the next: the
// file does not say which group it was in. It joins the next text's group
// only when its identifier shares more of its beginning with it (HUD_SCORE
// between TXT_QUIT and HUD_LIVES), else the previous one's, as within a group.
bool JoinsNext(const std::string& id, const TextNode* previous, const TextNode* next) {
    return previous->data.groupID != next->data.groupID &&
           CommonPrefix(id, next->data.id.c_str()) > CommonPrefix(id, previous->data.id.c_str());
}

// Restores the stray keys of one language file, taken from the bottom of the
// file up, which is identifier order (a save writes from the last text to
// the first). A key goes right after the text before it, into its group
// (after the key restored just before it, when both stood beside the same
// text), else right before the text after it, else at the end of the first
// group.
class FileRestore {
public:
    FileRestore(XTexts& store, std::unordered_map<std::string, TextNode*>& texts,
                std::unordered_map<std::string, size_t>& restoredAt, RestoreReport& report)
        : store(store), texts(texts), restoredAt(restoredAt), report(report) {}

    // True when key is a text now (restored here or from an earlier file).
    bool Restore(const StrayFile& file, const StrayKey& key) {
        std::string problem = KeyProblem(key);
        if (!problem.empty())
            return Refuse(file, key, problem);
        auto known = texts.find(key.id);
        if (known != texts.end()) {
            // Kept in several language files: every translation goes in.
            known->second->data.texts[(size_t)file.language] = key.text.c_str();
            report.restored[restoredAt[key.id]].languages.push_back(file.language);
            return true;
        }
        TextNode* previous = Text(key.textBelow);
        if (previous != nullptr && lastRestored != nullptr && lastBelow == key.textBelow)
            previous = lastRestored;
        TextNode* next = Text(key.textAbove);
        if (previous == nullptr && next == nullptr && store.m_groups.Count() == 0)
            return Refuse(file, key, "no text stands beside it and the project has no group");
        if (previous != nullptr && next != nullptr && JoinsNext(key.id, previous, next))
            previous = nullptr;
        TextEntry* entry = store.AddText(previous != nullptr ? previous->next : next);
        if (entry == nullptr)
            return Refuse(file, key, "out of memory");
        TextNode* node = previous != nullptr ? previous->next
                         : next != nullptr   ? next->prev
                                             : store.m_entries.Tail();
        const TextNode* neighbour = previous != nullptr ? previous : next;
        entry->groupID = neighbour != nullptr ? neighbour->data.groupID : 0;
        entry->id = key.id.c_str();
        entry->texts[(size_t)file.language] = key.text.c_str();
        texts[key.id] = node;
        restoredAt[key.id] = report.restored.size();
        report.restored.push_back({key.id, entry->groupID, {file.language}});
        lastRestored = node;
        lastBelow = key.textBelow;
        return true;
    }

private:
    bool Refuse(const StrayFile& file, const StrayKey& key, const std::string& why) {
        report.unrestored.push_back({file.path, key.line, key.id, why});
        return false;
    }
    TextNode* Text(const std::string& id) const {
        auto found = id.empty() ? texts.end() : texts.find(id);
        return found == texts.end() ? nullptr : found->second;
    }

    XTexts& store;
    std::unordered_map<std::string, TextNode*>& texts;
    std::unordered_map<std::string, size_t>& restoredAt;
    RestoreReport& report;
    TextNode* lastRestored = nullptr;
    std::string lastBelow;
};

}  // namespace

size_t CountStrayKeys(const XTexts& store) {
    size_t count = 0;
    for (const StrayFile& file : store.StrayContent())
        count += file.keys.size();
    return count;
}

RestoreReport XTexts::RestoreKeptTranslations() {
    RestoreReport report;
    if (CountStrayKeys(*this) == 0)
        return report;
    std::unordered_map<std::string, TextNode*> texts;
    texts.reserve((size_t)m_entries.Count());
    for (TextNode* node = m_entries.Head(); node; node = node->next)
        texts.emplace(node->data.id.c_str(), node);  // the first of a repeated identifier
    std::unordered_map<std::string, size_t> restoredAt;
    for (StrayFile& file : m_strayContent) {
        FileRestore restore(*this, texts, restoredAt, report);
        std::unordered_set<uint32_t> restoredLines;
        std::vector<StrayKey> left;
        for (auto key = file.keys.rbegin(); key != file.keys.rend(); ++key) {
            if (file.language >= 0 && file.language < GetLanguageCount() &&
                restore.Restore(file, *key))
                restoredLines.insert(key->line);
            else
                left.push_back(std::move(*key));
        }
        std::reverse(left.begin(), left.end());  // by line again
        file.keys = std::move(left);
        file.lines.erase(std::remove_if(file.lines.begin(), file.lines.end(),
                                        [&](const StrayLine& stray) {
                                            return restoredLines.count(stray.line) != 0;
                                        }),
                         file.lines.end());
    }
    m_strayContent.erase(std::remove_if(m_strayContent.begin(), m_strayContent.end(),
                                        [](const StrayFile& file) { return file.lines.empty(); }),
                         m_strayContent.end());
    return report;
}

std::vector<std::string> RestoreLines(const XTexts& store, const RestoreReport& report) {
    std::vector<std::string> lines;
    for (const RestoredText& text : report.restored) {
        const TextGroup* group = store.GetGroup(text.group);
        std::string where = group != nullptr
                                ? "in group \"" + std::string(group->name.c_str()) + "\""
                                : "in no group (index " + std::to_string(text.group) + ")";
        std::string languages;
        for (int lang : text.languages)
            languages += (languages.empty() ? "" : ", ") + std::string(GetLanguageFile(lang));
        lines.push_back(text.id + ": restored " + where + " (translated in " + languages + ")");
    }
    for (const UnrestoredKey& key : report.unrestored)
        lines.push_back(key.path + ":" + std::to_string(key.line) + ": \"" + key.id +
                        "\" not restored: " + key.why + "; the next save removes this line");
    return lines;
}
