/*
 * Guards and restores translations whose text is no longer listed. The refusal stops a command
 * that would save over such lines, and the restore command turns them into texts in the open
 * store, reports what it did and what is left, then saves. Both start from CountStrayKeys, so they
 * agree on whether there is anything to restore.
 */
#include <cstdio>
#include <set>
#include <utility>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/XTexts/KeptTranslations.h"

std::string KeptTranslationsRefusal(const XTexts& store, const std::string& projectPath) {
    size_t kept = CountStrayKeys(store);
    // A save that refuses anyway says its own reason, the first to mend.
    if (kept == 0 || !store.IdentifierRefusal().empty())
        return "";
    return projectPath + ": " + std::to_string(kept) + (kept == 1 ? " line names" : " lines name") +
           " a text that Languages.ini lacks (a text deleted on one side of a merge and edited "
           "on the other?), which a save would remove; restore " +
           (kept == 1 ? "it" : "them") + " first with \"scrivane-cli restore-kept " + projectPath +
           "\", or open the project in the editor (\"scrivane-cli check\" lists the lines); "
           "nothing was written";
}

int CommandRestoreKept(const std::string& projectPath, const CliOptions& options) {
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    if (!reason.empty()) {
        ReportUnusable(reason);
        return CLI_UNUSABLE;
    }
    XTexts& store = *project.store;
    if (CountStrayKeys(store) == 0) {
        std::printf("nothing to restore: every translation in %s belongs to a text\n",
                    projectPath.c_str());
        return CLI_OK;
    }
    // Changes only the store in memory; the files stay as they are until Save below.
    RestoreReport report = store.RestoreKeptTranslations();
    for (const std::string& line : RestoreLines(store, report))
        std::printf("%s\n", ToTerminal(line).c_str());
    // Repeated keys and the like stay lines of no text too: said before the
    // save removes them (the keys not restored were said above).
    std::set<std::pair<std::string, uint32_t>> said;
    // Path and line together identify a key, as the same line number can occur in several files.
    for (const UnrestoredKey& key : report.unrestored)
        said.emplace(key.path, key.line);
    for (const StrayFile& file : store.StrayContent()) {
        for (const StrayLine& stray : file.lines) {
            if (said.count({file.path, stray.line}) == 0)
                std::printf("%s\n", StrayLineReport(file, stray).c_str());
        }
    }
    // Keys that could not be restored give CLI_PROBLEMS even when the others are restored and
    // saved.
    int status = report.unrestored.empty() ? CLI_OK : CLI_PROBLEMS;
    // Tested after the restore and its report, so a dry run prints the same lines and returns the
    // same status as a real run that saves successfully.
    if (options.count("--dry-run") != 0) {
        std::printf("dry run: nothing written\n");
        return status;
    }
    // With nothing restored there is no save, so the lines just listed stay in their files.
    if (report.restored.empty())
        return status;
    RString failed;
    if (!store.Save(&failed)) {
        ReportUnusable(*store.SaveRefusal() != 0
                           ? std::string(store.SaveRefusal())
                           : std::string(failed.c_str()) + ": could not be written");
        return CLI_UNUSABLE;
    }
    std::printf("restored %zu text%s and saved %s\n", report.restored.size(),
                report.restored.size() == 1 ? "" : "s", projectPath.c_str());
    return status;
}
