// gettext PO files, written and read through gettext's own library: one
// message per text, msgctxt the identifier, msgid the source text, msgstr the
// translation, the group and its limits as an extracted comment.
#pragma once

#include <string>
#include <vector>

#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/ImportFile.h"

// The whole PO file; false with *problem set when the library failed. A
// message gettext would refuse as translated (a line break at the start or
// end of only one of source and translation) is marked fuzzy, with a line
// in *notes.
bool PoText(const ExchangeDocument& document, std::string& out, std::string* problem,
            std::vector<std::string>* notes);
// Reads a PO file from its bytes; false with *problem set when it is not a
// PO file or is in another charset than UTF-8.
bool ReadPo(const std::string& bytes, ImportFile& file, std::string* problem);
