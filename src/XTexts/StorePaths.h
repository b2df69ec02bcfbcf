// Path rules shared by the project file, the text store, the header export and
// the command-line tool. Paths are byte strings passed to the file system as
// they are (no conversion), at most PATH_MAX_CHARS characters: the library's
// path buffers hold 260 bytes, and a longer path is refused with a message
// before it could reach one of them.
#pragma once

#include <string>

constexpr int PATH_MAX_CHARS = 259;

bool IsUsablePath(const char* path);
// "PATH: the path is N characters long; at most 259 are supported"
std::string PathTooLongProblem(const char* path);

// Whether the path ends in a separator ('/' or '\\').
bool EndsWithSeparator(const std::string& path);
// path followed by '/' unless it is empty or already ends in a separator.
std::string WithSlash(const std::string& path);
// The project path without its file name's extension (from the last '.' of
// the file name on; a '.' in a folder name is left alone).
std::string ProjectBasePath(const char* projectPath);
// The text folder of a project file: its folder, its name without extension,
// then '/'. For /loc/Game.ini it is /loc/Game/.
std::string TextFolderOf(const char* projectPath);
