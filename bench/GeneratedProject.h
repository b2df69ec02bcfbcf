// A project of a benchmark: made by make_project.py (six languages, 20 groups)
// in a fresh folder of the temporary folder, its languages set as the
// project's. Needs python3 and BENCH_SOURCE_DIR.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "src/XTexts/LanguageList.h"

// The folder holding Bench.ini and its text folder Bench/; "" when the
// project could not be made or read. The caller removes the folder.
inline std::filesystem::path GenerateBenchProject(const char* name, int count) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string projectPath = (folder / "Bench.ini").string();
    std::string generate = std::string("python3 '") + BENCH_SOURCE_DIR + "/make_project.py' " +
                           std::to_string(count) + " '" + projectPath + "'";
    if (std::system(generate.c_str()) != 0)
        return fs::path();
    LanguageList list;
    RString problem;
    if (!list.Load(projectPath.c_str(), &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return fs::path();
    }
    SetProjectLanguages(list);
    return folder;
}
