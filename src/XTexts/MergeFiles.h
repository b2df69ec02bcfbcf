// Three-way merge of one file of a text folder by meaning: translations by
// identifier, Languages.ini by identifier and group name. Used by the
// command-line tool as the merge driver of version-control systems.
#pragma once

#include <string>
#include <vector>

#include "src/XTexts/FolderFile.h"

struct MergeOutcome {
    FolderFile merged;
    // One line per conflicting item, "ID: ours ... / theirs ..."; the merged
    // file holds OURS for each of them.
    std::vector<std::string> conflicts;
    // For a language file, the identifier of each of those conflicts, in the
    // same order, for a caller that lets the user choose a side.
    std::vector<std::string> conflictIds;
    // For a language file, the conflicts (indices into conflicts) in which
    // one side deleted a translation the other changed: the result keeps the
    // change, and the text may be gone from the merged Languages.ini.
    std::vector<size_t> keptAgainstDeletion;
};

// "" with outcome filled, or why the three cannot be merged (they are files
// of different kinds). Empty files take the kind of the others.
std::string MergeFolderFiles(const FolderFile& base, const FolderFile& ours,
                             const FolderFile& theirs, MergeOutcome& outcome);

// How a text and a group are named in conflict and diff lines: the bytes as
// the files hold them, a translation quoted and escaped to one line.
std::string QuotedText(const std::string& text);
