#include "src/XTexts/StrayContent.h"

#include <algorithm>
#include <cstring>

#include "Common/File/RDb.h"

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
    bool firstTexts = true;
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        RDbSection& section = db.Section(s);
        if (std::strcmp(section.Name(), "FILE_INFO") == 0)
            continue;
        bool texts = std::strcmp(section.Name(), "Texts") == 0;
        if (texts && firstTexts) {
            firstTexts = false;
            for (uint32_t k = 0; k < section.KeyCount(); k++) {
                if (k >= used.size() || !used[k])
                    stray.push_back({db.LineOfKey(s, k), UnusedKey(db, section, s, k)});
            }
            continue;
        }
        std::string where =
            std::string(texts ? "a second " : "the section ") + "[" + section.Name() + "]";
        if (s < db.LastRead().sectionLines.size())
            stray.push_back({db.LastRead().sectionLines[s],
                             where + ", which is not read (" + std::to_string(section.KeyCount()) +
                                 (section.KeyCount() == 1 ? " key)" : " keys)")});
        for (uint32_t k = 0; k < section.KeyCount(); k++)
            stray.push_back(
                {db.LineOfKey(s, k), "\"" + KeyName(section.Key(k)) + "\" in " + where});
    }
    std::stable_sort(stray.begin(), stray.end(),
                     [](const StrayLine& a, const StrayLine& b) { return a.line < b.line; });
    return stray;
}
