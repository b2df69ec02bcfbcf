// What the fuzz targets share: a scratch folder outside the repository, and
// whole-file reads.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A folder of its own, in memory where the system offers it, removed at exit.
// Held on the heap so that it outlives the exit handler that removes it.
inline const std::string& ScratchDir() {
    static const std::string* dir = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/scrivanefuzz_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return new std::string(pattern);
    }();
    return *dir;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
