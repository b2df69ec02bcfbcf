// The text folder's files that are not the store's: FitBoxes.ini. The diff
// and merge commands take them as plain text files, line by line, rather
// than refusing them as damaged language files.
#pragma once

#include <string>
#include <vector>

// Whether the file, by its name in the project (a path), is such a file.
bool IsPlainTextFile(const std::string& name);

// The lines removed ("- ...") and added ("+ ...") from the old file to the
// new one, in file order (line ends left out); "" or the reason a file could
// not be read. A missing path (or /dev/null) is an empty file.
std::string DiffPlainText(const std::string& oldPath, const std::string& newPath,
                          std::vector<std::string>& lines);

// The line merge of the system's diff3: ours and theirs from base into
// output (stdout when ""). Where both sides changed the same lines, the
// result holds both between conflict markers and the exit status is 1.
int MergePlainText(const std::string& base, const std::string& ours, const std::string& theirs,
                   const std::string& output, const std::string& name);
