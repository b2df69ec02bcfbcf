#include <cstdio>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/XTexts/KeptTranslations.h"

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
    RestoreReport report = store.RestoreKeptTranslations();
    for (const std::string& line : RestoreLines(store, report))
        std::printf("%s\n", ToTerminal(line).c_str());
    size_t stray = 0;
    for (const StrayFile& file : store.StrayContent())
        stray += file.lines.size();
    int status = report.unrestored.empty() ? CLI_OK : CLI_PROBLEMS;
    if (options.count("--dry-run") != 0) {
        std::printf("dry run: nothing written\n");
        return status;
    }
    if (report.restored.empty())
        return status;
    RString failed;
    if (!store.Save(&failed)) {
        ReportUnusable(*store.SaveRefusal() != 0
                           ? std::string(store.SaveRefusal())
                           : std::string(failed.c_str()) + ": could not be written");
        return CLI_UNUSABLE;
    }
    std::printf("restored %zu text%s and saved %s", report.restored.size(),
                report.restored.size() == 1 ? "" : "s", projectPath.c_str());
    if (stray != 0)
        std::printf("; the %zu other line%s of no text (\"check\" listed them) %s removed", stray,
                    stray == 1 ? "" : "s", stray == 1 ? "was" : "were");
    std::printf("\n");
    return status;
}
