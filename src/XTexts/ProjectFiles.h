// The file work of the editor's "New Project" and "Load Project" commands,
// shared with the command-line tool so that both create and read exactly the
// same files.
#pragma once

#include <string>

#include "Common/String/RString.h"

class LanguageList;

// "New Project" after its file dialog: writes the project file (projectPath
// with its file name's extension replaced by ".ini") with the five preset
// languages, creates the text folder beside it (one level; an existing folder
// and its files are kept), and hands the languages over to ProjectLanguages.
// textFolder receives the text folder, for the store to be created on.
// Returns 0 when a path is too long for the library (nothing is written and
// ProjectLanguages stays empty). Returns 1 otherwise; *problem then tells when
// the project file could not be written (the editor opens the project
// anyway, with the languages in memory).
int StartNewProject(const char* projectPath, std::string& textFolder, RString* problem);

// "Load Project" after its file dialog: loads ProjectLanguages from the
// project file and gives its text folder. Returns 0 with *problem set when the
// project file is refused (a text longer than its field, too many languages, a
// File value that is not a plain file name, a path too long) or when a path of
// the store would be too long; ProjectLanguages is then empty. A project file
// that cannot be read or holds no language is not refused: it opens without
// languages, as the editor always did.
int StartLoadProject(const char* projectPath, std::string& textFolder, RString* problem);

// The first path of the store under textFolder, with the languages of
// ProjectLanguages, that is too long for the library; "" when there is none.
std::string StorePathProblem(const std::string& textFolder);
std::string StorePathProblem(const std::string& textFolder, const LanguageList& languages);
