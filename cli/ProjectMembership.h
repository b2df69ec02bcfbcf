// Which files a merge program called for every file of a working copy (as
// Subversion calls its diff3 program) takes as a project's: a Languages.ini,
// or a language file named by the language list of the project file beside
// its folder. Every other file keeps the line merge.
#pragma once

#include <string>

// Whether path is such a file of a project.
bool IsTextFolderMember(const std::string& path);

// The working file that Subversion's copy MINE was made from, when it is a
// project's file: the working copy that holds MINE's ".svn" folder is
// searched for a member of the same bytes. "" when there is none. A path
// outside a ".svn" folder is taken as the working file itself.
std::string WorkingProjectFile(const std::string& mine);
