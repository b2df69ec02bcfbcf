// The tool's merge and diff commands on single files of a text folder, and
// the diff3-compatible call that Subversion makes of its merge program.
#pragma once

#include <string>
#include <vector>

// output "" writes the result to stdout.
int CommandMergeFile(const std::string& base, const std::string& ours, const std::string& theirs,
                     const std::string& output);
int CommandDiff(const std::string& oldPath, const std::string& newPath);

// Removes "-o FILE" from operands into output. False when -o has no file.
bool TakeOutputOption(std::vector<std::string>& operands, std::string& output);

// Whether args are a diff3 call (Subversion's diff3-cmd): diff3 options first.
bool IsDiff3Call(const std::vector<std::string>& args);
// "-E -m [-L LABEL]... MINE OLDER YOURS": the merge of MINE (ours) and YOURS
// (theirs) from OLDER (base) on stdout. Files that are not of a text folder
// are left to the system's diff3, with the same arguments.
int RunDiff3(const std::vector<std::string>& args);
