// The tool's exchange commands: export for translation, import of translated
// files, pseudo-localisation and find and replace in one language.
#include <cstdio>
#include <cstdlib>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/Exchange/Exchange.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/Import.h"
#include "src/Exchange/Pseudo.h"
#include "src/Exchange/Replace.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/LanguageList.h"

namespace {

int Unusable(const std::string& reason) {
    ReportUnusable(reason);
    return CLI_UNUSABLE;
}

// The project's name as written into the files: its file name without
// folder and extension.
std::string ProjectName(const std::string& projectPath) {
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept. Only the last extension goes: maps/Game.v2.ini gives Game.v2.
    std::string name = projectPath.substr(projectPath.find_last_of("/\\") + 1);
    return name.substr(0, name.find_last_of('.'));
}

// The index of the language named on the command line, or -1 with *reason.
int LanguageArgument(const std::string& name, std::string* reason) {
    int lang = FindLanguage(name);
    if (lang < 0)
        *reason = "'" + name + "' names no language of the project";
    return lang;
}

// The source language: --source, else the project's first language.
int SourceLanguage(const CliOptions& options, std::string* reason) {
    auto given = options.find("--source");
    if (given == options.end())
        return 0;
    // An unknown --source gives -1 with *reason set; it does not fall back to language 0.
    return LanguageArgument(given->second, reason);
}

// The project opened and the languages found, or the reason they were not.
struct LanguageRun {
    // Owns the open project for the length of the command. The language indexes hold only while it
    // is open, since the store's destructor empties the language list.
    OpenedProject project;
    int lang = -1;
    int source = 0;
};

// Opens the project, then looks up the two languages by name; the order matters because the names
// are searched in the list that opening fills. An empty return means that both indexes can be
// used. After any other return they must not be, as either may be -1.
std::string Prepare(const std::string& projectPath, const std::string& language,
                    const CliOptions& options, LanguageRun& run) {
    std::string reason = OpenExistingProject(projectPath, run.project);
    if (!reason.empty())
        return reason;
    if (GetLanguageCount() == 0)
        return projectPath + ": the project has no languages";
    run.lang = LanguageArgument(language, &reason);
    // Skipped after a bad target language, so that the first reason is the one reported.
    if (run.lang >= 0)
        run.source = SourceLanguage(options, &reason);
    return reason;
}

// Names other than po and xliff give CSV; no error is raised here.
ExchangeFormat FormatNamed(const std::string& format) {
    if (format == "po")
        return ExchangeFormat::Po;
    if (format == "xliff")
        return ExchangeFormat::Xliff;
    return ExchangeFormat::Csv;
}

// The percentage of --percent: a whole number from 0 to 1000.
bool PercentOption(const CliOptions& options, int* percent) {
    auto given = options.find("--percent");
    if (given == options.end())
        return true;
    const std::string& text = given->second;
    // Four digits at most keep atoi far from overflow: 9999 is the largest value it can meet, and
    // the limit below then refuses 1001 to 9999. A sign or a space fails the digit test.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *percent = std::atoi(text.c_str());
    return *percent <= 1000;
}

// A translation on one line of the terminal, quoted, line breaks as \n.
std::string Quoted(const std::string& text) {
    // Escaping comes before ToTerminal, so line breaks are already the two characters \n when it
    // runs.
    return "\"" + ToTerminal(EscapeText(text.c_str())) + "\"";
}

// A command-line argument (UTF-8) as store bytes, or false with *reason.
bool ArgumentBytes(const std::string& what, const std::string& utf8, std::string& bytes,
                   std::string* reason) {
    // Texts are matched as Windows-1252 bytes, so a character outside that code page can be
    // neither searched for nor written.
    std::string why;
    if (Utf8ToCp1252(utf8, bytes, &why))
        return true;
    *reason = "replace: the " + what + " text cannot be used: " + why;
    return false;
}

// The last step of the commands here that change texts. KeptTranslationsRefusal is asked before
// Save, so after a refusal nothing is saved, and the changes made in memory go with the store when
// the command returns.
int SaveStore(XTexts& store, const std::string& projectPath) {
    std::string keptRefusal = KeptTranslationsRefusal(store, projectPath);
    if (!keptRefusal.empty())
        return Unusable(keptRefusal);
    RString failed;
    if (!store.Save(&failed))
        return Unusable(std::string(failed.c_str()) + ": could not be written");
    return CLI_OK;
}

}  // namespace

int CommandExportTranslation(const std::string& projectPath, const std::string& language,
                             const std::string& filePath, const std::string& format,
                             const CliOptions& options) {
    LanguageRun run;
    std::string reason = Prepare(projectPath, language, options, run);
    if (!reason.empty())
        return Unusable(reason);
    std::vector<std::string> notes;
    if (!ExportTranslation(*run.project.store, run.lang, run.source, FormatNamed(format), filePath,
                           ProjectName(projectPath), &reason, &notes))
        return Unusable(reason);
    for (const std::string& note : notes)
        std::printf("%s\n", note.c_str());
    // The count is the store's number of entries, not a figure returned by the export.
    std::printf("wrote %d texts of %s (source %s) into %s\n", run.project.store->m_entries.Count(),
                ToTerminal(GetLanguageFile(run.lang)).c_str(),
                ToTerminal(GetLanguageFile(run.source)).c_str(), filePath.c_str());
    return CLI_OK;
}

// Reads the file, checks that it is for the chosen language, plans the import, prints the plan and
// only then applies and saves it. Rejected texts do not hold back the others: the updated ones are
// saved, and the exit status is still CLI_PROBLEMS.
int CommandImport(const std::string& projectPath, const std::string& language,
                  const std::string& filePath, const CliOptions& options) {
    LanguageRun run;
    std::string reason = Prepare(projectPath, language, options, run);
    if (!reason.empty())
        return Unusable(reason);
    ImportFile file;
    if (!ReadTranslationFile(filePath, file, &reason))
        return Unusable(reason);
    if (file.units.empty()) {
        std::fprintf(stderr, "scrivane-cli: %s: nothing to import (the file holds no texts)\n",
                     filePath.c_str());
        return CLI_PROBLEMS;
    }
    std::string languageName = ToTerminal(GetLanguageFile(run.lang));
    LanguageMatch match = MatchLanguage(file, run.lang);
    if (match == LanguageMatch::Other)
        return Unusable(filePath + ": the file is for language '" + file.language + "', not " +
                        languageName);
    // --language-unchecked helps only a file that names no language; one that names another
    // language is refused above whatever the options.
    if (match == LanguageMatch::None && options.count("--language-unchecked") == 0)
        return Unusable(filePath + ": the file names no language; export it again, or give " +
                        "--language-unchecked to import it into " + languageName + " all the same");
    ImportReport report = PlanImport(*run.project.store, run.lang, file);
    // The summary first: a long report must not hide it.
    std::printf("%s\n", ReportSummary(report).c_str());
    for (const std::string& line : ReportLines(report))
        std::printf("%s\n", line.c_str());
    // The exit status below comes from the report, so a dry run returns what the real import would
    // when its save succeeds.
    bool dryRun = options.count("--dry-run") != 0;
    if (dryRun) {
        std::printf("dry run: nothing written\n");
    } else if (report.Count(ImportOutcome::Updated) != 0) {
        ApplyImport(*run.project.store, run.lang, report);
        int saved = SaveStore(*run.project.store, projectPath);
        if (saved != CLI_OK)
            return saved;
        std::printf("saved %s\n", projectPath.c_str());
    }
    return report.HasRejects() ? CLI_PROBLEMS : CLI_OK;
}

int CommandPseudo(const std::string& projectPath, const std::string& language,
                  const CliOptions& options) {
    int percent = PSEUDO_DEFAULT_PERCENT;
    if (!PercentOption(options, &percent))
        return Unusable("pseudo: --percent takes a whole number from 0 to 1000");
    LanguageRun run;
    std::string reason = Prepare(projectPath, language, options, run);
    if (!reason.empty())
        return Unusable(reason);
    // The source defaults to language 0, so naming the first language without --source ends here
    // too.
    if (run.lang == run.source)
        return Unusable("pseudo: " + ToTerminal(GetLanguageFile(run.lang)) +
                        " is the source language; it would replace its own texts");
    int filled = PseudoLocalise(*run.project.store, run.lang, run.source, percent);
    int saved = SaveStore(*run.project.store, projectPath);
    if (saved != CLI_OK)
        return saved;
    std::printf("filled %d texts of %s from %s, %d%% longer, and saved %s\n", filled,
                ToTerminal(GetLanguageFile(run.lang)).c_str(),
                ToTerminal(GetLanguageFile(run.source)).c_str(), percent, projectPath.c_str());
    return CLI_OK;
}

// Plans all replacements, prints each with its text before and after, then applies them unless it
// is a dry run. A refused change does not stop the others from being saved, but makes the exit
// status CLI_PROBLEMS.
int CommandReplace(const std::string& projectPath, const std::string& language,
                   const std::string& find, const std::string& replacement,
                   const CliOptions& options) {
    std::string findBytes, replacementBytes, reason;
    if (find.empty())
        return Unusable("replace: the find text is empty");
    if (!ArgumentBytes("find", find, findBytes, &reason) ||
        !ArgumentBytes("replace", replacement, replacementBytes, &reason))
        return Unusable(reason);
    LanguageRun run;
    reason = Prepare(projectPath, language, options, run);
    if (!reason.empty())
        return Unusable(reason);
    ReplaceOptions how;
    how.matchCase = options.count("--case") != 0;
    how.wholeWord = options.count("--whole-word") != 0;
    std::vector<PlannedChange> changes =
        PlanReplace(*run.project.store, run.lang, findBytes, replacementBytes, how);
    size_t refused = 0;
    for (const PlannedChange& change : changes) {
        std::string line =
            ToTerminal(change.id) + ": " + Quoted(change.before) + " -> " + Quoted(change.after);
        // A flagged change is either refused or carries a warning; one with a warning still counts
        // as applicable.
        if (change.Flagged())
            line += (change.refused ? "  [refused: " : "  [warning: ") +
                    ToTerminal(change.problem) + "]";
        // The bool adds 0 or 1. Five changes with two refused are summed up as 3 changes, 2
        // refused.
        refused += change.refused;
        std::printf("%s\n", line.c_str());
    }
    std::string languageName = ToTerminal(GetLanguageFile(run.lang));
    size_t applicable = changes.size() - refused;
    // The temporary string behind c_str() lives until the whole printf call has ended, so the
    // pointer holds long enough.
    std::printf("%zu %s in %s%s\n", applicable, applicable == 1 ? "change" : "changes",
                languageName.c_str(),
                refused == 0 ? "" : (", " + std::to_string(refused) + " refused").c_str());
    if (options.count("--dry-run") != 0) {
        std::printf("dry run: nothing written\n");
    } else if (applicable != 0) {
        ApplyReplace(changes, run.lang);
        int saved = SaveStore(*run.project.store, projectPath);
        if (saved != CLI_OK)
            return saved;
        std::printf("saved %s\n", projectPath.c_str());
    }
    return refused == 0 ? CLI_OK : CLI_PROBLEMS;
}
