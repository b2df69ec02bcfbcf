// The tool's merge and diff commands on single files of a text folder, and
// the diff3-compatible call that Subversion makes of its merge program.
#pragma once

#include <string>
#include <vector>

// output "" writes the result to stdout. name is the file's path in the
// project, for the conflict lines (Git gives it as %P); "" names OURS.
int CommandMergeFile(const std::string& base, const std::string& ours, const std::string& theirs,
                     const std::string& output, const std::string& name);
int CommandDiff(const std::string& oldPath, const std::string& newPath);
// The diff as Git's external diff command: "PATH OLD-FILE OLD-HEX OLD-MODE
// NEW-FILE NEW-HEX NEW-MODE" (/dev/null for a file added or removed). A
// heading line with the path, then the changes; exit 0 with or without them,
// since Git stops at an external diff that fails.
int CommandGitDiff(const std::vector<std::string>& operands);

// Removes "-o FILE" from operands into output. False when -o has no file.
bool TakeOutputOption(std::vector<std::string>& operands, std::string& output);

// Whether args are a diff3 merge call (Subversion's diff3-cmd): options
// first, -m (or --merge) among them.
bool IsDiff3Call(const std::vector<std::string>& args);
// "-E -m [-L LABEL]... MINE OLDER YOURS": the merge of MINE (ours) and YOURS
// (theirs) from OLDER (base) on stdout, when MINE is the copy of a project's
// file (WorkingProjectFile). Every other file is left to the system's diff3,
// with the same arguments.
int RunDiff3(const std::vector<std::string>& args);
