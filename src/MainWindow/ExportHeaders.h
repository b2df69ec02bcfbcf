// The C header export: one header per language of ProjectLanguages, in which
// every text of the store is a #define of its translation. The editor runs it
// after each save of a loaded project, with its export folder; the
// command-line tool runs it with the folder it is given.
#pragma once

#include <string>

#include "Common/String/RString.h"

class XTexts;

// Writes the headers into folder ("" means the current folder). A store
// without groups and texts writes nothing. An export of the folder that was
// interrupted earlier is completed or undone first. The headers are replaced
// all at once or none: returns 1 when every header was written; otherwise 0,
// with *failed naming the first header that could not be (or the folder, when
// replacing them failed), and every header keeps its former content.
// *headerBreakers, when given, receives the number of texts whose header
// lines break (as CountHeaderBreakers counts them), taken while they are
// written; -1 when the headers were not all written.
int ExportHeaders(const XTexts* store, const char* folder, RString* failed = nullptr,
                  int* headerBreakers = nullptr);

// The path of a language's header: folder, a '/' unless folder is empty or
// ends in a separator, then the File value with its part from the last '.'
// replaced by ".h" (".h" appended when it has no '.').
std::string HeaderPath(const char* folder, const char* file);

// The whole text of one language's header, CR LF line ends included.
std::string HeaderText(const XTexts& store, int lang);
