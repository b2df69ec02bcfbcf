// Before a project's files are read, a save of them that was interrupted (the
// process killed, the machine stopped) is completed or undone, and the
// temporary files such saves leave are removed. See PC/File/SaveJournal.h.
#pragma once

#include <string>
#include <vector>

#include "PC/File/SaveJournal.h"

// The names of the text folder's files: Languages.ini, then the file of every
// language of ProjectLanguages. Nothing else in the folder is the project's.
std::vector<std::string> TextFolderFileNames();

// Heals the text folder: Languages.ini and the file of every language of
// ProjectLanguages.
SaveHealing HealTextFolder(const std::string& textFolder);
