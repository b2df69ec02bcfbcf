// The tool's commands; each returns the process's exit status (CliExit).
#pragma once

#include <string>

#include "cli/Cli.h"
#include "src/XTexts/StrayContent.h"

class XTexts;

// How check and restore-kept say a line of no text: "FILE:LINE: what; the
// next save removes this line".
std::string StrayLineReport(const StrayFile& file, const StrayLine& stray);

// A command that saves refuses while a language file holds translations of
// texts that Languages.ini lacks (what a merge keeps when one side deleted a
// text the other edited): the save would remove them. "" when there are none,
// else the refusal, naming restore-kept.
std::string KeptTranslationsRefusal(const XTexts& store, const std::string& projectPath);

int CommandNew(const std::string& projectPath);
int CommandResave(const std::string& projectPath);
int CommandExport(const std::string& projectPath, const std::string& folder);
int CommandCheck(const std::string& projectPath);
int CommandStats(const std::string& projectPath);
// Makes the translations kept for texts that Languages.ini lacks texts again
// (--dry-run: only says which), then saves.
int CommandRestoreKept(const std::string& projectPath, const CliOptions& options);

// export-po, export-xliff, export-csv (format "po", "xliff" or "csv").
int CommandExportTranslation(const std::string& projectPath, const std::string& language,
                             const std::string& filePath, const std::string& format,
                             const CliOptions& options);
int CommandImport(const std::string& projectPath, const std::string& language,
                  const std::string& filePath, const CliOptions& options);
int CommandReplace(const std::string& projectPath, const std::string& language,
                   const std::string& find, const std::string& replacement,
                   const CliOptions& options);
int CommandPseudo(const std::string& projectPath, const std::string& language,
                  const CliOptions& options);
