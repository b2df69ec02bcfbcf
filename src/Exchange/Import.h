// Importing a translated file into one language of the store: matched by
// identifier only, never creating or deleting texts or groups. The plan is
// computed first and shown; only ApplyImport changes the store.
#pragma once

#include <string>
#include <vector>

#include "src/Exchange/ImportFile.h"

class XTexts;

enum class ImportOutcome {
    Updated,    // the translation changes
    Unchanged,  // the file holds the store's translation
    Unknown,    // no text of the store has the identifier
    Refused,    // the text cannot be stored (a character outside Windows-1252, ...)
    Kept,       // empty or skipped in the file: the store's translation stays
};

struct ImportLine {
    ImportOutcome outcome;
    std::string id;    // as the file gives it, UTF-8
    std::string why;   // for Refused and Kept: the reason, one line
    std::string text;  // for Updated: the new translation, Windows-1252
    // For Updated: the group's limits the new translation is outside of,
    // e.g. "31 characters, max 24 of group 'Menu'"; "" when within them.
    std::string outsideLimits;
};

struct ImportReport {
    std::vector<ImportLine> lines;  // in the file's order
    int Count(ImportOutcome outcome) const;
    int OutsideLimits() const;
    // Whether something was refused or unknown: the tool exits with 1.
    bool HasRejects() const;
};

// What importing file into language lang would do. "Kept" lines are listed
// only where the store holds a translation the file leaves empty or skips.
ImportReport PlanImport(const XTexts& store, int lang, const ImportFile& file);
// Sets the translations of the plan's Updated lines; returns how many texts
// changed (every text of an identifier that occurs twice in the store).
int ApplyImport(XTexts& store, int lang, const ImportReport& report);

// One line per updated, unknown, refused and kept text and per limit that is
// no longer met ("ID: updated", "ID: unknown identifier", ...), UTF-8.
std::vector<std::string> ReportLines(const ImportReport& report);
// "2 updated, 34 unchanged, 0 unknown, 0 refused, 0 kept, 0 outside their
// group's limits"
std::string ReportSummary(const ImportReport& report);
