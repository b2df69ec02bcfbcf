// XLIFF 1.2 files, written and read through pugixml: one trans-unit per text
// (id and resname the identifier, maxwidth from the group's maximum, the
// minimum as a note), the groups as <group> elements.
#pragma once

#include <string>

#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/ImportFile.h"

std::string XliffText(const ExchangeDocument& document);
// Reads an XLIFF document from its bytes; false with *problem set when it is
// not well-formed XML or not XLIFF.
bool ReadXliff(const std::string& bytes, ImportFile& file, std::string* problem);
