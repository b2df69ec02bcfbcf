// Opening an existing project for the tool's commands. Unlike the editor, the
// tool never creates defaults: a project whose text folder or Languages.ini is
// missing is refused before anything is written.
#pragma once

#include <memory>
#include <string>

#include "src/XTexts/XTexts.h"

struct OpenedProject {
    std::string textFolder;
    std::unique_ptr<XTexts> store;  // its destructor empties ProjectLanguages
};

// "" with project filled, or the one-line reason the project is unusable.
std::string OpenExistingProject(const std::string& projectPath, OpenedProject& project);
