#include "cli/OpenProject.h"

#include <filesystem>
#include <fstream>

#include "src/XTexts/LanguageList.h"
#include "src/XTexts/ProjectFiles.h"

namespace {

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

std::string OpenExistingProject(const std::string& projectPath, OpenedProject& project) {
    if (!IsFile(projectPath))
        return projectPath + ": no such project file";
    if (!std::ifstream(projectPath, std::ios::binary))
        return projectPath + ": the project file cannot be read";
    RString problem;
    if (!StartLoadProject(projectPath.c_str(), project.textFolder, &problem))
        return problem.c_str();
    std::string reason;
    if (!IsFolder(project.textFolder))
        reason = project.textFolder + ": the project's text folder is missing";
    else if (!IsFile(project.textFolder + "Languages.ini"))
        reason = project.textFolder + "Languages.ini: missing from the text folder";
    if (!reason.empty()) {
        CloseProjectLanguages();
        return reason;
    }
    project.store = std::make_unique<XTexts>(project.textFolder.c_str(), 1);
    if (*project.store->LoadProblem() != 0) {
        reason = project.store->LoadProblem();
        project.store.reset();
    }
    return reason;
}
