// Before a save, and when the editor is asked to: the project's files that
// changed on disk since the store read or saved them (a pull, another editor)
// are merged into the store with the project's own three-way merge, base =
// what the store read, ours = the store, theirs = the disk. Texts changed on
// both sides are left for the user to choose; nothing is written here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/XTexts/DiskSnapshot.h"
#include "src/XTexts/FolderFile.h"

class XTexts;

// A translation changed differently on both sides; no value: the text is
// deleted on that side.
struct DiskConflict {
    std::string id;
    int language = 0;
    std::optional<std::string> ours;
    std::optional<std::string> theirs;
    bool takeTheirs = false;  // the user's choice; the editor's side by default
};

struct DiskMerge {
    // The files read from disk, with their stamps as read.
    std::vector<ProjectFile> files;
    std::vector<FileStamp> stamps;
    bool languagesRead = false;
    FolderFile theirsLanguages;  // Languages.ini on disk (the base when it was not read)
    FolderFile mergedLanguages;
    // Conflicts of Languages.ini (a group's limits, a text's group): the
    // store's side is kept, as the merge driver keeps OURS.
    std::vector<std::string> keptOurs;
    // Per language: the file on disk and the merged translations by
    // identifier, when the file was read.
    std::vector<FolderFile> theirsTexts;
    std::vector<std::unordered_map<std::string, std::string>> merged;
    std::vector<bool> languageRead;
    std::vector<DiskConflict> conflicts;

    bool HasChanges() const { return !files.empty(); }
};

// Reads the files that changed on disk since the store's snapshot and merges
// them with the store, which is left unchanged. "" with merge filled (no
// files when nothing changed), or why a file on disk cannot be merged.
std::string PrepareDiskMerge(XTexts& store, DiskMerge& merge);

// Puts a prepared merge into the store, each conflict on its chosen side; the
// files as read become the snapshot's base. Returns how many changes came
// from disk: groups and texts added, removed, moved or changed in
// Languages.ini, and translations that differ from the store's.
size_t ApplyDiskMerge(XTexts& store, const DiskMerge& merge);
