// A save for the crash tests to kill: opens a project as the tool does,
// renames one text's identifier and saves. Usage: PROJECT OLD_ID NEW_ID.
// Exit 0 when saved, 1 when the identifier is not there, 2 when the project
// cannot be opened or saved.
#include <cstdio>
#include <cstring>

#include "src/XTexts/ProjectFiles.h"
#include "src/XTexts/XTexts.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    std::string textFolder;
    RString problem;
    if (!StartLoadProject(argv[1], textFolder, &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    XTexts store(textFolder.c_str(), 0);
    if (store.LoadProblem()[0] != 0) {
        std::fprintf(stderr, "%s\n", store.LoadProblem());
        return 2;
    }
    int renamed = 0;
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        if (std::strcmp(node->data.id.c_str(), argv[2]) == 0) {
            node->data.id = argv[3];
            renamed++;
        }
    }
    if (renamed == 0)
        return 1;
    return store.Save() ? 0 : 2;
}
