// Helpers shared by the settings database tests: a scratch folder, whole-file
// reads and writes, and a one-line picture of a database's content.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Debug/Assert.h"
#include "Common/File/RDb.h"

namespace rdbtest {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/rdbtest_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// "rev 1 [S] a,13=5 b,35=x [T]": sections in order, each key as name, type and
// the text its value is written as ("-" when the key holds no value).
inline std::string Dump(RDb& db) {
    std::string out = "rev " + std::to_string(db.Revision());
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        RDbSection& section = db.Section(s);
        out += std::string(" [") + section.Name() + "]";
        for (uint32_t k = 0; k < section.KeyCount(); k++) {
            RDbKey& key = section.Key(k);
            out += std::string(" ") + key.Name() + "," + std::to_string(key.Type()) + "=";
            out += key.Value() ? key.ValueText() : "-";
        }
    }
    return out;
}

// Reads bytes through a file in dir and returns the database's picture.
inline std::string ReadDump(const TempDir& dir, const std::string& bytes, RDb& db) {
    WriteBytes(dir / "in.ini", bytes);
    EXPECT_EQ(1, db.Read((dir / "in").c_str(), RDB_INI));
    return Dump(db);
}

// Collects failed checks instead of ending the process, for the duration of
// a scope.
class CheckRecorder {
public:
    CheckRecorder() : saved(AssertHook) {
        reports().clear();
        AssertHook = &Record;
    }
    ~CheckRecorder() { AssertHook = saved; }
    const std::vector<std::string>& Reports() const { return reports(); }

private:
    static std::vector<std::string>& reports() {
        static std::vector<std::string> list;
        return list;
    }
    static int Record(const char* file, int, const char* expr, const char*, va_list) {
        reports().push_back(std::string(file) + ": " + expr);
        return 0;
    }
    AssertHookFn saved;
};

}  // namespace rdbtest
