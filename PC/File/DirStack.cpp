// The process-wide stack of working directories. Callers wrap their file work
// in PushDir, ChangeDir(path, 0), ..., PopDir; the pop must bring back the
// directory that was current before the push. So a push records the current
// directory both in the slot it leaves and in the slot it enters, and
// ChangeDir keeps the slot of the current level up to date: every slot always
// holds the working directory of its level.
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "Common/Debug/Assert.h"
#include "PC/File/FileIO.h"

namespace {

struct DirStack {
    // Full paths of any length: a deep working directory is no programming
    // error and must not trip a fixed-size buffer.
    std::string slots[RFILE_STACK_LEVEL];
    uint8_t level = 0;
    // Prefix of paths that begin with a separator; nothing sets it, so such
    // paths are taken as they are.
    std::string baseDirectory;
};

DirStack& Stack() {
    static DirStack stack;
    return stack;
}

std::string CurrentDirectory() {
    char path[PATH_MAX];
    return ::getcwd(path, sizeof path) ? std::string(path) : std::string();
}

}  // namespace

int PushDir(int /*lock*/) {
    DirStack& dirs = Stack();
    int stackLevel = dirs.level;
    if (!R_CHECK(kFileIOSource, (stackLevel<RFILE_STACK_LEVEL-1)&&"PushDir(): stack full!"))
        return 0;
    std::string current = CurrentDirectory();
    dirs.slots[dirs.level] = current;
    dirs.level++;
    dirs.slots[dirs.level] = current;
    return 1;
}

int PopDir(int /*lock*/) {
    DirStack& dirs = Stack();
    int stackLevel = dirs.level;
    if (!R_CHECK(kFileIOSource, stackLevel>0&&"PopDir(): stack empty!"))
        return 0;
    dirs.level--;
    const std::string& previous = dirs.slots[dirs.level];
    // A folder removed meanwhile leaves the process where it is; the level
    // still goes down so pushes and pops stay paired.
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) {
        // nothing to restore to
    }
    return 1;
}

int ChangeDir(const char* path, int push) {
    DirStack& dirs = Stack();
    bool pushed = push && PushDir(1);
    std::string target;
    if (path != nullptr && (path[0] == '\\' || path[0] == '/'))
        target = dirs.baseDirectory + path;
    else if (path != nullptr)
        target = path;
    if (!target.empty() && target.back() != '/' && target.back() != '\\')
        target += '/';

    if (target.empty() || ::chdir(target.c_str()) != 0) {
        if (pushed)
            PopDir(1);
        return 0;
    }
    dirs.slots[dirs.level] = CurrentDirectory();
    return 1;
}

int DirStackLevel() {
    return Stack().level;
}
