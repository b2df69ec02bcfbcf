// Find and replace in one language, without windows: the plan of every change
// (so that the user sees it before anything is changed), and the application
// of the changes the user kept. Shared by the editor's dialog and the tool.
#pragma once

#include <string>
#include <vector>

#include "src/XTexts/XTexts.h"

struct ReplaceOptions {
    bool matchCase = false;  // else letters match as the library's search folds them
    bool wholeWord = false;  // a match may not continue a word on either side
};

struct PlannedChange {
    TextEntry* entry = nullptr;
    std::string id;
    std::string before;  // Windows-1252 bytes
    std::string after;
    int matches = 0;
    // What is wrong with after, "" when nothing: out of the group's limits,
    // other placeholders or line breaks than before, or a text the store
    // cannot keep as it is.
    std::string problem;
    // after cannot be stored as it is (it would read back as something
    // else): the change is shown but never applied.
    bool refused = false;
    bool Flagged() const { return !problem.empty(); }
};

// text with every match of find replaced, left to right, matches never
// overlapping; *matches (when given) receives their number. An empty find
// matches nothing.
std::string ReplaceMatches(const std::string& text, const std::string& find,
                           const std::string& replacement, const ReplaceOptions& options,
                           int* matches = nullptr);

// One change per text of store (in store order) whose translation in lang
// holds a match of find. Texts without a match are not listed, and are never
// changed by ApplyReplace.
std::vector<PlannedChange> PlanReplace(XTexts& store, int lang, const std::string& find,
                                       const std::string& replacement,
                                       const ReplaceOptions& options);

// Sets translation lang of each change's text to its after text, skipping
// refused changes and texts whose translation is no longer the before text
// (changed since the plan was made). Returns the changes applied.
std::vector<const PlannedChange*> ApplyReplace(const std::vector<PlannedChange>& changes, int lang);
