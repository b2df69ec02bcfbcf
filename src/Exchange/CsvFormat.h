// CSV files (RFC 4180) for spreadsheets: UTF-8 with a byte-order mark, a
// heading row, then one row per text: identifier, group, min, max, source,
// translation and the translation's language code. Every field is quoted; a
// quote inside a field is doubled. The language goes into every row rather
// than into a heading, so that the column names stay those spreadsheets and
// translation tools know, and a row sorted or pasted elsewhere keeps it.
#pragma once

#include <string>

#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/ImportFile.h"

// The heading names: the translation column is "target", the name
// translation tools look for; the reader also takes "translation".
extern const char* const kCsvHeadings[7];

std::string CsvText(const ExchangeDocument& document);
// Reads a CSV file from its bytes. The heading row names the columns; the
// identifier ("id" or "identifier") and the translation ("target" or
// "translation") columns are the ones read, and the "language" column gives
// the file's language. False with *problem set when the text is not valid
// CSV, lacks those columns, or its rows name different languages.
bool ReadCsv(const std::string& bytes, ImportFile& file, std::string* problem);
