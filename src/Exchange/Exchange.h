// Export of one language for translation and reading a translated file back,
// in the format its extension names: .po, .xlf/.xliff or .csv.
#pragma once

#include <string>
#include <vector>

#include "src/Exchange/ImportFile.h"

class XTexts;

enum class ExchangeFormat { Unknown, Po, Xliff, Csv };

// From the file name's extension, without regard to case.
ExchangeFormat FormatOfPath(const std::string& path);

// The export text of language lang with source language source ("project"
// is the name written into the file). False with *problem set when it could
// not be made; *notes gets a line per text written otherwise than as it is
// (a PO message marked fuzzy).
bool ExportText(const XTexts& store, int lang, int source, ExchangeFormat format,
                const std::string& project, std::string& out, std::string* problem,
                std::vector<std::string>* notes = nullptr);
// ExportText written to path with the crash-safe writer (the old file is kept
// when the write fails).
bool ExportTranslation(const XTexts& store, int lang, int source, ExchangeFormat format,
                       const std::string& path, const std::string& project, std::string* problem,
                       std::vector<std::string>* notes = nullptr);

// Reads a translated file in the format of its extension. False with
// *problem (naming the file) when it cannot be read or understood.
bool ReadTranslationFile(const std::string& path, ImportFile& file, std::string* problem);

// Whether the language a read file declares is lang.
enum class LanguageMatch { Matches, Other, None };
LanguageMatch MatchLanguage(const ImportFile& file, int lang);
