/*
 * Brings the units of a translated file into one language of the store in two steps. PlanImport
 * looks up each unit by identifier, decides its outcome without touching the store, and keeps the
 * converted text in the report. ApplyImport then writes the texts of the Updated lines, so it
 * needs a report planned for the same store and language. The report functions turn the same lines
 * into messages and counts, and can be called before or after applying. Identifiers are compared
 * as Windows-1252 bytes but reported in UTF-8 as the file gave them.
 */
#include "src/Exchange/Import.h"

#include <unordered_map>
#include <unordered_set>

#include "src/Encoding.h"
#include "src/Exchange/ExchangeText.h"
#include "src/XTexts/LengthRule.h"
#include "src/XTexts/XTexts.h"

namespace {

// The Windows-1252 ellipsis, written as a char so that it equals the store's byte even where char
// is signed.
constexpr char kEllipsis = '\x85';

using EntryIndex = std::unordered_map<std::string, std::vector<const TextEntry*>>;

// The index points into the store's own nodes, so the store must not change while it is in use.
// Texts that share an identifier are gathered under one key, in store order.
EntryIndex IndexEntries(const XTexts& store) {
    EntryIndex index;
    for (auto* node = store.m_entries.Head(); node; node = node->next)
        index[node->data.id.c_str()].push_back(&node->data);
    return index;
}

// The language files hold the ellipsis byte as three full stops: the store
// is given the text it will read back, and limits are checked on it.
std::string AsStored(const std::string& text) {
    // Each ellipsis adds two characters: "Wait" with an ellipsis is 5 bytes and becomes the 7 of
    // "Wait...", which may pass a group's max.
    std::string stored;
    for (char c : text) {
        if (c == kEllipsis)
            stored += "...";
        else
            stored += c;
    }
    return stored;
}

std::string LimitProblem(const std::string& text, const TextGroup* group) {
    if (group == nullptr)
        return "";
    // Windows-1252 has one byte per character, so the byte count is the character count.
    size_t length = text.size();
    if (WithinGroupLimits(length, group))
        return "";
    // The limits are known to be broken here, so a text that is not too long must be too short.
    // One character in group Menu with min 3 gives "1 character, min 3 of group 'Menu'".
    bool tooLong = group->max != 0 && length > group->max;
    std::string limit =
        tooLong ? "max " + std::to_string(group->max) : "min " + std::to_string(group->min);
    return std::to_string(length) + (length == 1 ? " character" : " characters") + ", " + limit +
           " of group '" + Cp1252ToUtf8(group->name.c_str()) + "'";
}

ImportLine PlanUnit(const XTexts& store, int lang, const ImportUnit& unit,
                    const std::vector<const TextEntry*>* entries) {
    ImportLine line{ImportOutcome::Unknown, unit.id, "", "", ""};
    if (entries == nullptr)
        return line;
    // The first text with the identifier stands for the others when the outcome and the limits are
    // worked out.
    const TextEntry& entry = *entries->front();
    bool storeHasText = *entry.Text(lang) != 0;
    // An empty or skipped unit never clears a translation. It is Kept when the store has a text to
    // keep, otherwise Unchanged, which leaves it out of the report lines.
    if (!unit.skipped.empty() || unit.text.empty()) {
        line.outcome = storeHasText ? ImportOutcome::Kept : ImportOutcome::Unchanged;
        line.why = unit.skipped.empty() ? "empty in the file" : unit.skipped;
        return line;
    }
    std::string bytes;
    std::string why;
    if (!Utf8ToCp1252(unit.text, bytes, &why)) {
        line.outcome = ImportOutcome::Refused;
        line.why = why;
        return line;
    }
    // The ellipsis is expanded before the remaining checks, so that they all judge the bytes that
    // would be stored. A file text ending in an ellipsis is then Unchanged against a stored text
    // ending in three full stops.
    bytes = AsStored(bytes);
    std::string keepProblem = StoreKeepProblem(bytes);
    if (!keepProblem.empty()) {
        line.outcome = ImportOutcome::Refused;
        line.why = keepProblem;
        return line;
    }
    if (bytes == entry.Text(lang)) {
        line.outcome = ImportOutcome::Unchanged;
        return line;
    }
    line.outcome = ImportOutcome::Updated;
    line.text = bytes;
    // Broken limits are only noted: the line stays Updated and ApplyImport writes it.
    line.outsideLimits = LimitProblem(bytes, store.GetGroup(entry.groupID));
    return line;
}

const char* OutcomeWord(ImportOutcome outcome) {
    switch (outcome) {
        case ImportOutcome::Updated:
            return "updated";
        case ImportOutcome::Unchanged:
            return "unchanged";
        case ImportOutcome::Unknown:
            return "unknown identifier";
        case ImportOutcome::Refused:
            return "refused";
        case ImportOutcome::Kept:
            return "kept";
    }
    return "";
}

}  // namespace

int ImportReport::Count(ImportOutcome outcome) const {
    int count = 0;
    for (const ImportLine& line : lines)
        count += line.outcome == outcome;
    return count;
}

int ImportReport::OutsideLimits() const {
    int count = 0;
    for (const ImportLine& line : lines)
        count += !line.outsideLimits.empty();
    return count;
}

// Kept texts and broken limits do not count as rejects.
bool ImportReport::HasRejects() const {
    return Count(ImportOutcome::Unknown) != 0 || Count(ImportOutcome::Refused) != 0;
}

ImportReport PlanImport(const XTexts& store, int lang, const ImportFile& file) {
    ImportReport report;
    EntryIndex index = IndexEntries(store);
    std::unordered_set<std::string> seen;
    for (const ImportUnit& unit : file.units) {
        std::string id;
        const std::vector<const TextEntry*>* entries = nullptr;
        // An identifier that cannot be written in Windows-1252 cannot be in the store either, so
        // its unit ends up as Unknown and not as Refused.
        if (Utf8ToCp1252(unit.id, id, nullptr)) {
            auto found = index.find(id);
            if (found != index.end())
                entries = &found->second;
        }
        // Only the first unit of a known identifier is planned, even if that one is empty or
        // skipped; later ones are refused. Unknown identifiers are not remembered, so each
        // repetition is reported as unknown.
        if (entries != nullptr && !seen.insert(id).second) {
            report.lines.push_back({ImportOutcome::Refused, unit.id,
                                    "the identifier occurs more than once in the file", "", ""});
            continue;
        }
        report.lines.push_back(PlanUnit(store, lang, unit, entries));
    }
    return report;
}

int ApplyImport(XTexts& store, int lang, const ImportReport& report) {
    // The map holds pointers to the report's texts, which stay valid because the report is not
    // changed here.
    std::unordered_map<std::string, const std::string*> updates;
    for (const ImportLine& line : report.lines) {
        std::string id;
        // The line carries the identifier in UTF-8, so it is converted again to match the store's
        // bytes.
        if (line.outcome == ImportOutcome::Updated && Utf8ToCp1252(line.id, id, nullptr))
            updates[id] = &line.text;
    }
    int changed = 0;
    // Walking the whole store reaches each text that shares an identifier: one Updated line whose
    // identifier occurs twice sets both and adds 2 to the result.
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        auto found = updates.find(node->data.id.c_str());
        if (found == updates.end())
            continue;
        node->data.texts[(size_t)lang] = found->second->c_str();
        changed++;
    }
    return changed;
}

std::vector<std::string> ReportLines(const ImportReport& report) {
    std::vector<std::string> lines;
    for (const ImportLine& line : report.lines) {
        if (line.outcome == ImportOutcome::Unchanged)
            continue;
        std::string text = line.id + ": " + OutcomeWord(line.outcome);
        if (!line.why.empty())
            text += " (" + line.why + ")";
        lines.push_back(text);
        // The limit note is a line of its own after the "updated" line, so one text can take two
        // lines.
        if (!line.outsideLimits.empty())
            lines.push_back(line.id + ": now outside its group's limits (" + line.outsideLimits +
                            ")");
    }
    return lines;
}

// Each unit of the file has exactly one outcome, so the first five counts add up to the number of
// units; the last counts some of the updated ones again.
std::string ReportSummary(const ImportReport& report) {
    return std::to_string(report.Count(ImportOutcome::Updated)) + " updated, " +
           std::to_string(report.Count(ImportOutcome::Unchanged)) + " unchanged, " +
           std::to_string(report.Count(ImportOutcome::Unknown)) + " unknown, " +
           std::to_string(report.Count(ImportOutcome::Refused)) + " refused, " +
           std::to_string(report.Count(ImportOutcome::Kept)) + " kept, " +
           std::to_string(report.OutsideLimits()) + " outside their group's limits";
}
