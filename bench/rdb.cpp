// Settings database at language-file scale: one section of N keys with
// translation-like values of about 40 bytes. For each size, prints the time to
// fill the database with setters, write it, read it back and look up every
// key, and the cost per key of each; the per-key cost should stay flat as N
// grows (lookups are hashed, writes are buffered).
#include "Common/File/RDb.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Translation(int i) {
    // ~40 bytes, varied like real texts.
    static const char* words[] = {"Press", "start", "to",     "continue", "the", "quest",
                                  "and",   "find",  "golden", "key",      "#1",  "door"};
    std::string text;
    for (int w = 0; text.size() < 36; w++)
        text += std::string(words[(i * 7 + w * 3) % 12]) + " ";
    return text + std::to_string(i % 1000);
}

void Measure(int n, const std::string& dir) {
    std::vector<std::string> ids(n), texts(n);
    for (int i = 0; i < n; i++) {
        ids[i] = "TXT_" + std::to_string(i * 7919 % 1000003);
        texts[i] = Translation(i);
    }
    std::string path = dir + "/Lang" + std::to_string(n);

    auto start = std::chrono::steady_clock::now();
    RDb db;
    for (int i = 0; i < n; i++)
        db.SetString(ids[i].c_str(), texts[i].c_str(), "Texts");
    double set = Seconds(start);

    start = std::chrono::steady_clock::now();
    if (db.Write(path.c_str(), RDB_INI) != 1)
        std::abort();
    double write = Seconds(start);

    start = std::chrono::steady_clock::now();
    RDb back;
    if (back.Read(path.c_str(), RDB_INI) != 1)
        std::abort();
    double read = Seconds(start);

    start = std::chrono::steady_clock::now();
    size_t total = 0;
    for (int i = 0; i < n; i++)
        total += std::char_traits<char>::length(back.GetString(ids[i].c_str(), "Texts", ""));
    double lookup = Seconds(start);
    if (total == 0)
        std::abort();

    auto perKey = [n](double s) { return s * 1e9 / n; };
    std::printf(
        "%8d keys  %6.1f MB | set %7.1f ms %5.0f ns/key | write %7.1f ms %5.0f ns/key"
        " | read %7.1f ms %5.0f ns/key | lookup %7.1f ms %5.0f ns/key\n",
        n, std::filesystem::file_size(path + ".ini") / 1e6, set * 1e3, perKey(set), write * 1e3,
        perKey(write), read * 1e3, perKey(read), lookup * 1e3, perKey(lookup));
}

}  // namespace

int main() {
    char pattern[] = "/tmp/rdbbench_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    for (int n : {50000, 100000, 200000})
        Measure(n, pattern);
    std::filesystem::remove_all(pattern);
    return 0;
}
