/*
 * Compares what a language file holds with the keys the store took from it, and lists the rest.
 * FindStrayLines describes every such place for a reader, while FindStrayKeys returns the keys
 * that could become texts again, with their neighbours. Both need db to still hold the file just
 * read, and used to be indexed by key position in the first "Texts".
 */
#include "src/XTexts/StrayContent.h"

#include <algorithm>
#include <cstring>

#include "Common/File/RDb.h"
#include "src/XTexts/EscapeText.h"

namespace {

std::string LineWord(uint32_t line) {
    return "line " + std::to_string(line);
}

std::string KeyName(const RDbKey& key) {
    return key.Name() ? key.Name() : "";
}

// A key of the first "Texts" that no text was read from: a repetition of an
// earlier key, or an identifier the ID list does not hold.
std::string UnusedKey(RDb& db, RDbSection& texts, uint32_t section, uint32_t k) {
    std::string name = KeyName(texts.Key(k));
    RDbKey* first = texts.FindKey(name.c_str());
    // The address tells a repetition from the first key of that name, which FindKey is expected to
    // return.
    if (first != nullptr && first != &texts.Key(k))
        return "\"" + name + "\" repeats the key of " +
               LineWord(db.LineOfKey(section, (uint32_t)(first - &texts.Key(0))));
    return "\"" + name + "\" is the identifier of no text";
}

}  // namespace

std::vector<StrayLine> FindStrayLines(RDb& db, const std::vector<bool>& used) {
    std::vector<StrayLine> stray;
    for (uint32_t line : db.LastRead().linesWithoutKey)
        stray.push_back({line, "a line without '=' (a translation broken over two lines?)"});
    // Only the first "Texts" is matched against used; a later one is reported whole, like an
    // unknown section.
    bool firstTexts = true;
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        RDbSection& section = db.Section(s);
        if (std::strcmp(section.Name(), "FILE_INFO") == 0)
            continue;
        bool texts = std::strcmp(section.Name(), "Texts") == 0;
        if (texts && firstTexts) {
            firstTexts = false;
            for (uint32_t k = 0; k < section.KeyCount(); k++) {
                // A key past the end of used counts as unused.
                if (k >= used.size() || !used[k])
                    stray.push_back({db.LineOfKey(s, k), UnusedKey(db, section, s, k)});
            }
            continue;
        }
        std::string where =
            std::string(texts ? "a second " : "the section ") + "[" + section.Name() + "]";
        // The header's line is reported only when the read recorded one for this section.
        if (s < db.LastRead().sectionLines.size())
            stray.push_back({db.LastRead().sectionLines[s],
                             where + ", which is not read (" + std::to_string(section.KeyCount()) +
                                 (section.KeyCount() == 1 ? " key)" : " keys)")});
        for (uint32_t k = 0; k < section.KeyCount(); k++)
            stray.push_back(
                {db.LineOfKey(s, k), "\"" + KeyName(section.Key(k)) + "\" in " + where});
    }
    // Lines without '=' were collected before all keys, so the list is not yet in file order. The
    // stable sort keeps entries of the same line in the order they were found.
    std::stable_sort(stray.begin(), stray.end(),
                     [](const StrayLine& a, const StrayLine& b) { return a.line < b.line; });
    return stray;
}

std::vector<StrayKey> FindStrayKeys(RDb& db, const std::vector<bool>& used) {
    std::vector<StrayKey> keys;
    RDbSection* texts = db.FindSection("Texts");
    if (texts == nullptr)
        return keys;
    // LineOfKey wants the section's index; the subtraction gives it because the sections lie in
    // one array.
    uint32_t section = (uint32_t)(texts - &db.Section(0));
    uint32_t count = texts->KeyCount();
    auto isText = [&](uint32_t k) { return k < used.size() && used[k]; };
    // The nearest text key below each key, found in one pass from the end.
    std::vector<uint32_t> below(count, UINT32_MAX);
    // With four keys of which 1 and 3 are texts, below becomes 1, 3, 3, none. The last key keeps
    // UINT32_MAX, and with no keys or one the loop does not run.
    for (uint32_t k = count; k-- > 1;)
        below[k - 1] = isText(k) ? k : below[k];
    uint32_t above = UINT32_MAX;
    for (uint32_t k = 0; k < count; k++) {
        if (isText(k)) {
            above = k;
            continue;
        }
        std::string name = KeyName(texts->Key(k));
        if (texts->FindKey(name.c_str()) != &texts->Key(k))
            continue;  // a repetition: the first key of the name is the one
        StrayKey key;
        key.line = db.LineOfKey(section, k);
        key.id = name;
        // The file holds the escaped form; StrayKey promises the text as the store has it.
        key.text = UnescapeText(texts->Key(k).StringValue(""));
        if (above != UINT32_MAX)
            key.textAbove = KeyName(texts->Key(above));
        if (below[k] != UINT32_MAX)
            key.textBelow = KeyName(texts->Key(below[k]));
        keys.push_back(std::move(key));
    }
    return keys;
}
