// What changed between two versions of one file of a text folder, by meaning:
// for reviews and commit messages.
#pragma once

#include <string>
#include <vector>

#include "src/XTexts/FolderFile.h"

// One line per change, in this order: groups added, removed and changed;
// texts added, removed and moved to another group (Languages.ini); texts
// added, removed and changed (a language file). Empty when the two mean the
// same. "" with lines filled, or why the two cannot be compared.
std::string DiffFolderFiles(const FolderFile& before, const FolderFile& after,
                            std::vector<std::string>& lines);
