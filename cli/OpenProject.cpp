#include "cli/OpenProject.h"

#include <cstdio>
#include <filesystem>

#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ProjectFiles.h"

namespace {

// Whether anything of that name is there, a link to nothing included: what
// it is and whether it can be read is for the reader to say.
bool IsPresent(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

std::string OpenExistingProject(const std::string& projectPath, OpenedProject& project) {
    if (!IsPresent(projectPath))
        return projectPath + ": no such project file";
    RString problem;
    if (!StartLoadProject(projectPath.c_str(), project.textFolder, &problem))
        return problem.c_str();
    std::string reason;
    if (!IsFolder(project.textFolder))
        reason = project.textFolder + ": the project's text folder is missing";
    else if (!IsPresent(project.textFolder + "Languages.ini"))
        reason = project.textFolder + "Languages.ini: missing from the text folder";
    if (!reason.empty()) {
        CloseProjectLanguages();
        return reason;
    }
    project.store = std::make_unique<XTexts>(project.textFolder.c_str(), 1);
    // Said whatever the command: the files changed before it read them.
    if (!project.store->HealNotice().empty() &&
        project.store->HealNotice() != project.store->LoadProblem())
        std::fprintf(stderr, "%s\n", project.store->HealNotice().c_str());
    if (*project.store->LoadProblem() != 0) {
        reason = project.store->LoadProblem();
        project.store.reset();
    }
    return reason;
}
