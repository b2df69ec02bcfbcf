/*
 * Measures, joins and cuts paths as plain strings, without asking the file system. Both '/' and
 * '\\' count as separators when read, but '/' is the one added.
 */
#include "src/XTexts/StorePaths.h"

#include <cstring>

bool IsUsablePath(const char* path) {
    // 259 characters and the closing zero fill a buffer of 260 bytes exactly.
    return path != nullptr && std::strlen(path) <= (size_t)PATH_MAX_CHARS;
}

std::string PathTooLongProblem(const char* path) {
    std::string text = path ? path : "";
    return text + ": the path is " + std::to_string(text.size()) + " characters long; at most " +
           std::to_string(PATH_MAX_CHARS) + " are supported";
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string WithSlash(const std::string& path) {
    // An empty path stays empty: with a '/' added it would name the root folder.
    if (path.empty() || EndsWithSeparator(path))
        return path;
    return path + "/";
}

namespace {

size_t FileNameStart(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string ProjectBasePath(const char* projectPath) {
    std::string path = projectPath ? projectPath : "";
    size_t dot = path.find_last_of('.');
    // In "/loc.v2/Game" the last dot is at 4 and the file name starts at 8, so nothing is cut.
    if (dot != std::string::npos && dot >= FileNameStart(path))
        path.erase(dot);
    return path;
}

std::string TextFolderOf(const char* projectPath) {
    return ProjectBasePath(projectPath) + "/";
}
