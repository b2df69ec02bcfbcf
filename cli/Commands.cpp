/*
 * Carries out the new, resave, export, check and stats commands. All but the first go through
 * OpenExistingProject, which fills an OpenedProject or returns a reason; a non-empty reason ends
 * the command through Unusable with CLI_UNUSABLE. The language functions take no project argument:
 * they answer for the project that is open, so they are called only after opening. Refusals that
 * can be foreseen are tested before a command writes. Check is the one command here that returns
 * CLI_PROBLEMS.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/MainWindow/ExportHeaders.h"
#include "src/XTexts/Consistency.h"
#include "src/XTexts/KeptTranslations.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ProjectFiles.h"
#include "src/XTexts/StoreCheck.h"
#include "src/XTexts/StorePaths.h"

namespace {

// Reports and yields the exit status in one step, so that a command can refuse with a single
// return.
int Unusable(const std::string& reason) {
    ReportUnusable(reason);
    return CLI_UNUSABLE;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending. The comparison is case-sensitive: "Game.INI" does not end in ".ini".
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Only for words whose plural adds an "s": 1 gives "1 text", 0 gives "0 texts".
std::string Plural(size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A negative language stands for no single language and must not reach GetLanguageFile. Language
// -1, no identifier and text 7 give "* (text 7): " and then the problem.
std::string ProblemLine(const StoreProblem& problem) {
    std::string language = problem.language < 0 ? "*" : GetLanguageFile(problem.language);
    std::string id =
        problem.id.empty() ? "(text " + std::to_string(problem.text) + ")" : problem.id;
    return ToTerminal(language + " " + id + ": " + problem.what);
}

// The padding is counted before conversion, while a character is still one byte. In UTF-8 an
// accented letter takes more: "Français" is 8 bytes here and 9 converted, so counting afterwards
// would leave its column one blank short.
std::string Padded(const std::string& text, size_t width, bool right) {
    std::string padding(width > text.size() ? width - text.size() : 0, ' ');
    return right ? padding + ToTerminal(text) : ToTerminal(text) + padding;
}

// Creates the export folder (and its parents) when it is missing.
std::string PrepareExportFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path(folder);
    if (std::filesystem::is_directory(path, error))
        return "";
    // Something that is there but is no folder gets its own message, since creating the folder
    // could only fail with a vaguer one.
    if (std::filesystem::exists(path, error))
        return folder + ": exists and is not a folder";
    std::filesystem::create_directories(path, error);
    // The folder itself is looked at again, so success rests on what is on disk and not only on
    // the error code.
    if (error || !std::filesystem::is_directory(path, error))
        return folder + ": the export folder cannot be created";
    return "";
}

}  // namespace

std::string StrayLineReport(const StrayFile& file, const StrayLine& stray) {
    return ToTerminal(file.path + ":" + std::to_string(stray.line) + ": " + stray.what +
                      "; the next save removes this line");
}

int CommandNew(const std::string& projectPath) {
    // A name is needed before the ending. A bare ".ini" is caught by its size of 4, and
    // "games/.ini" because "games/" is left once the ending is cut off.
    if (!EndsWith(projectPath, ".ini") || projectPath.size() == 4 ||
        EndsWithSeparator(projectPath.substr(0, projectPath.size() - 4)))
        return Unusable(projectPath + ": a project file name must end in .ini");
    // The tool asks no question: a project that is there is never replaced.
    std::error_code exists;
    // The status is that of the link itself, so a symbolic link whose target is gone also counts
    // as an existing file.
    if (std::filesystem::exists(std::filesystem::symlink_status(projectPath, exists)))
        return Unusable(projectPath +
                        ": a project file of that name already exists; choose another name or "
                        "remove the file first");
    // Must come back ending in a separator, because "Languages.ini" is appended to it directly
    // below.
    std::string textFolder;
    RString problem;
    int started = StartNewProject(projectPath.c_str(), textFolder, &problem);
    // A stated problem is tested before the bare result, so the user sees the precise reason when
    // there is one.
    if (!problem.IsEmpty()) {
        CloseProjectLanguages();
        return Unusable(problem.c_str());
    }
    if (!started)
        return Unusable(projectPath + ": the project cannot be created");
    XTexts store(textFolder.c_str(), 0);
    if (*store.LoadProblem() != 0)
        return Unusable(store.LoadProblem());
    // Opening writes nothing: a new project's Languages.ini is its first save.
    std::error_code present;
    if (!std::filesystem::exists(textFolder + "Languages.ini", present))
        store.Save();
    std::error_code error;
    // Success is judged by the file on disk, which covers both a file that was already there and
    // one just saved.
    if (!std::filesystem::is_regular_file(textFolder + "Languages.ini", error))
        return Unusable(textFolder + "Languages.ini: could not be written");
    std::printf("created %s with %d languages, text folder %s\n", projectPath.c_str(),
                GetLanguageCount(), textFolder.c_str());
    return CLI_OK;
}

int CommandResave(const std::string& projectPath) {
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    if (!reason.empty())
        return Unusable(reason);
    std::string keptRefusal = KeptTranslationsRefusal(*project.store, projectPath);
    if (!keptRefusal.empty())
        return Unusable(keptRefusal);
    RString failed;
    // Save fails in two ways: a non-empty SaveRefusal is a reason not to save at all, otherwise
    // failed names the file that could not be written.
    if (!project.store->Save(&failed)) {
        if (*project.store->SaveRefusal() != 0)
            return Unusable(project.store->SaveRefusal());
        return Unusable(std::string(failed.c_str()) + ": could not be written");
    }
    std::printf("saved %s in %s and %s\n",
                Plural((size_t)project.store->m_entries.Count(), "text").c_str(),
                Plural((size_t)project.store->m_groups.Count(), "group").c_str(),
                Plural((size_t)GetLanguageCount(), "language").c_str());
    return CLI_OK;
}

int CommandExport(const std::string& projectPath, const std::string& folder) {
    if (folder.empty())
        return Unusable("export: the export folder must not be empty");
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    if (!reason.empty())
        return Unusable(reason);
    // Every language's header path is tested before the folder is made, so one path that is too
    // long stops the export with nothing created.
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        std::string header = HeaderPath(folder.c_str(), GetLanguageFile(lang));
        if (!IsUsablePath(header.c_str()))
            return Unusable(PathTooLongProblem(header.c_str()));
    }
    // Comes before PrepareExportFolder so that an empty project leaves no new folder behind. Both
    // counts must be zero: groups without texts are still exported.
    if (project.store->m_groups.Count() == 0 && project.store->m_entries.Count() == 0) {
        std::printf("nothing to export: %s has no groups and no texts\n", projectPath.c_str());
        return CLI_OK;
    }
    reason = PrepareExportFolder(folder);
    if (!reason.empty())
        return Unusable(reason);
    RString failed;
    if (!ExportHeaders(project.store.get(), folder.c_str(), &failed))
        return Unusable(std::string(failed.c_str()) + ": the header could not be written");
    std::printf("wrote %s into %s\n", Plural((size_t)GetLanguageCount(), "header").c_str(),
                folder.c_str());
    return CLI_OK;
}

int CommandCheck(const std::string& projectPath) {
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    if (!reason.empty())
        return Unusable(reason);
    std::vector<StoreProblem> problems = CheckStore(*project.store);
    std::vector<StoreProblem> fileProblems = CheckLanguageFiles(*project.store);
    problems.insert(problems.end(), fileProblems.begin(), fileProblems.end());
    std::vector<StoreProblem> inconsistent = CheckConsistency(*project.store);
    problems.insert(problems.end(), inconsistent.begin(), inconsistent.end());
    // Brings the problems of one text together. The sort must be stable to keep the order of the
    // three checks within a text: store, then language files, then consistency.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const StoreProblem& a, const StoreProblem& b) { return a.text < b.text; });
    for (const StoreProblem& problem : problems)
        std::printf("%s\n", ProblemLine(problem).c_str());
    size_t strayLines = 0;
    for (const StrayFile& file : project.store->StrayContent()) {
        for (const StrayLine& stray : file.lines)
            std::printf("%s\n", StrayLineReport(file, stray).c_str());
        strayLines += file.lines.size();
    }
    // This count only chooses the hint about restore-kept and is not added to the problems found.
    // One line reads "1 line names a text", two read "2 lines name a text".
    size_t kept = CountStrayKeys(*project.store);
    if (kept != 0)
        std::printf(
            "%zu line%s name%s a text that Languages.ini lacks (a text deleted on "
            "one side of a merge and edited on the other?): \"scrivane-cli restore-kept "
            "%s\" restores %s\n",
            kept, kept == 1 ? "" : "s", kept == 1 ? "s" : "", projectPath.c_str(),
            kept == 1 ? "it as a text" : "them as texts");
    // Not problems: the texts are all there, and the next save settles it.
    for (const std::string& notice : project.store->ConvertedFiles())
        std::printf("%s\n", notice.c_str());
    std::string counted = " in " + projectPath + " (" +
                          Plural((size_t)project.store->m_entries.Count(), "text") + ", " +
                          Plural((size_t)GetLanguageCount(), "language") + ")";
    // Each stray line counts as one problem: 3 store problems and 2 stray lines give "5 problems
    // found" and CLI_PROBLEMS.
    size_t found = problems.size() + strayLines;
    if (found == 0)
        std::printf("no problems found%s\n", counted.c_str());
    else
        std::printf("%s found%s\n", Plural(found, "problem").c_str(), counted.c_str());
    return found == 0 ? CLI_OK : CLI_PROBLEMS;
}

int CommandStats(const std::string& projectPath) {
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    if (!reason.empty())
        return Unusable(reason);
    const char* headings[] = {"Language", "File", "Translated", "Total", "Percent"};
    std::vector<std::vector<std::string>> rows;
    // The headings are an ordinary first row, so they take part in the column widths and are
    // padded like the rest.
    rows.push_back(std::vector<std::string>(headings, headings + 5));
    size_t total = (size_t)project.store->m_entries.Count();
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        size_t translated = 0;
        // A text counts as translated in a language when its first byte there is not the
        // terminator, that is, when it is not empty.
        for (auto* node = project.store->m_entries.Head(); node; node = node->next)
            translated += *node->data.Text(lang) != 0;
        // The dash stays for a project without texts, where the division would have a zero
        // divisor. With 1 of 3 texts translated the column shows "33.3%".
        char percent[16] = "-";
        if (total != 0)
            std::snprintf(percent, sizeof(percent), "%.1f%%", 100.0 * translated / total);
        rows.push_back({GetLanguageName(lang), GetLanguageFile(lang), std::to_string(translated),
                        std::to_string(total), percent});
    }
    // The widths need a full pass over the rows before the first line can be printed.
    std::vector<size_t> widths(5, 0);
    for (const auto& row : rows) {
        for (size_t c = 0; c < 5; c++)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < 5; c++) {
            // Columns 2 to 4 (Translated, Total, Percent) are aligned right so their digits line
            // up; the two names are aligned left.
            bool number = c >= 2;
            line += (c ? "  " : "") + Padded(row[c], widths[c], number);
        }
        std::printf("%s\n", line.substr(0, line.find_last_not_of(' ') + 1).c_str());
    }
    return CLI_OK;
}
