// scrivane-cli setup-merge git|svn: names the tool as the merge program of
// the version-control system, and says what it wrote.
#pragma once

#include <string>

// git: the merge driver and diff command in the repository's configuration
// (run in the working copy). svn: the diff3 program in the [helpers] section
// of Subversion's configuration (configFolder, default ~/.subversion).
int CommandSetupMerge(const std::string& system, const std::string& configFolder);
