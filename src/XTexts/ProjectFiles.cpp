/*
 * Starts a project, new or loaded, by settling its text folder and language list and testing the
 * store's paths. Both entry points clear the caller's problem text first, then return 0 on a
 * refusal and 1 otherwise. A new project tests its paths before it writes anything; a loaded one
 * must read its languages first, because the paths to test are built from them.
 */
#include "src/XTexts/ProjectFiles.h"

#include <filesystem>

#include "src/XTexts/LanguageList.h"
#include "src/XTexts/StorePaths.h"

namespace {

void SetProblem(RString* problem, const std::string& text) {
    if (problem)
        *problem = text.c_str();
}

}  // namespace

std::string StorePathProblem(const std::string& textFolder) {
    return StorePathProblem(textFolder, ProjectLanguages);
}

std::string StorePathProblem(const std::string& textFolder, const LanguageList& languages) {
    std::string languagesFile = textFolder + "Languages.ini";
    if (!IsUsablePath(languagesFile.c_str()))
        return PathTooLongProblem(languagesFile.c_str());
    // One file per language: a File value of "German" under "C:/p/" gives "C:/p/German.ini". The
    // first path that fails ends the search.
    for (int lang = 0; lang < languages.Count(); lang++) {
        std::string path = textFolder + languages[lang].File.Data() + ".ini";
        if (!IsUsablePath(path.c_str()))
            return PathTooLongProblem(path.c_str());
    }
    return "";
}

int StartNewProject(const char* projectPath, std::string& textFolder, RString* problem) {
    SetProblem(problem, "");
    std::string base = ProjectBasePath(projectPath);
    textFolder = TextFolderOf(projectPath);
    // Filled locally and handed over only at the end, so a refused path leaves ProjectLanguages
    // untouched.
    LanguageList languages;
    AddPresetLanguages(languages);
    std::string projectFile = base + ".ini";
    std::string pathProblem = IsUsablePath(projectFile.c_str())
                                  ? StorePathProblem(textFolder, languages)
                                  : PathTooLongProblem(projectFile.c_str());
    if (!pathProblem.empty()) {
        SetProblem(problem, pathProblem);
        return 0;
    }
    if (!languages.Save(base.c_str(), RDB_INI))
        SetProblem(problem, projectFile + ": the project file could not be written");
    std::error_code error;
    // With an error code passed in, a failure here throws nothing and the project still starts.
    std::filesystem::create_directory(std::filesystem::path(base), error);
    SetProjectLanguages(languages);
    return 1;
}

int StartLoadProject(const char* projectPath, std::string& textFolder, RString* problem) {
    SetProblem(problem, "");
    textFolder = TextFolderOf(projectPath);
    RString refused;
    OpenProjectLanguages(projectPath, &refused);
    if (!refused.IsEmpty()) {
        SetProblem(problem, refused.c_str());
        return 0;
    }
    std::string pathProblem = StorePathProblem(textFolder);
    if (!pathProblem.empty()) {
        // The languages are already loaded at this point, so they are dropped again before the
        // refusal.
        CloseProjectLanguages();
        SetProblem(problem, pathProblem);
        return 0;
    }
    return 1;
}
