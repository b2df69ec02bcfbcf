/*
 * Decides from names, the neighbouring project file and file contents whether a path belongs to a
 * project's text folder. WorkingProjectFile maps a copy kept under .svn back to its working file
 * by walking the working copy, and accepts a candidate only when IsTextFolderMember agrees and the
 * bytes match. Nothing is written.
 */
#include "cli/ProjectMembership.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "src/XTexts/LanguageList.h"

namespace fs = std::filesystem;

namespace {

// The status is taken of the link itself, so a symbolic link does not count as regular even when
// it points to a regular file.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool IsTextFolderMember(const std::string& path) {
    fs::path file(path);
    if (!IsRegularFile(file) || file.extension() != ".ini")
        return false;
    if (file.filename() == "Languages.ini")
        return true;
    fs::path folder = file.parent_path();
    // P/Game/English.ini leads to the project file P/Game.ini, whose language list must then hold
    // English.
    fs::path project = folder.parent_path() / (folder.filename().string() + ".ini");
    if (folder.filename().empty() || !IsRegularFile(project))
        return false;
    LanguageList languages;
    if (!languages.Load(project.string().c_str()))
        return false;
    std::string name = file.stem().string();
    for (int lang = 0; lang < languages.Count(); lang++) {
        if (name == languages[lang].File.Data())
            return true;
    }
    return false;
}

std::string WorkingProjectFile(const std::string& mine) {
    std::error_code error;
    std::string absolute = fs::absolute(fs::path(mine), error).string();
    // For /w/.svn/tmp/x the search starts at /w.
    size_t admin = absolute.find("/.svn/");
    if (admin == std::string::npos)
        return IsTextFolderMember(mine) ? mine : "";
    uintmax_t size = fs::file_size(fs::path(mine), error);
    if (error)
        return "";
    std::string bytes;
    // Only regular files of the right size and name are opened: never a FIFO,
    // a device or a file of another kind.
    fs::recursive_directory_iterator walk(fs::path(absolute.substr(0, admin)),
                                          fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        const fs::path& path = walk->path();
        if (path.filename() == ".svn") {
            walk.disable_recursion_pending();
            continue;
        }
        if (!IsRegularFile(path) || path.extension() != ".ini")
            continue;
        // A separate error variable, because a failure stored in error would end the whole walk
        // for one file. Size comes first as the cheapest test; bytes are compared last.
        std::error_code sizeError;
        if (fs::file_size(path, sizeError) != size || sizeError ||
            !IsTextFolderMember(path.string()))
            continue;
        if (bytes.empty())
            bytes = Bytes(fs::path(mine));
        if (Bytes(path) == bytes)
            return path.string();
    }
    return "";
}
