// Fuzzes the settings-file reader and writer: any bytes must read without a
// crash, a failed check or a sanitizer report; every getter must be safe on
// whatever was read; and the text written for a database must settle: once a
// file has been normalised by one read and write, reading and writing it again
// gives the same bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/File/RDb.h"

namespace {

// A scratch folder outside the repository, removed at exit. Held on the heap
// so that it outlives the exit handler that removes it.
const std::string& ScratchDir() {
    static const std::string* dir = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/rdbfuzz_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return new std::string(pattern);
    }();
    return *dir;
}

std::string Path(const char* name) {
    return ScratchDir() + "/" + name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads base.ini into db and writes it to next.ini; returns what was written.
std::string Normalise(RDb& db, const char* base, const char* next) {
    std::remove(Path(next).append(".ini").c_str());
    db.Read(Path(base).c_str(), RDB_INI);
    if (db.Write(Path(next).c_str(), RDB_INI) != 1)
        abort();
    return ReadBytes(Path(next) + ".ini");
}

void QueryEveryKey(RDb& db) {
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        std::string section = db.Section(s).Name();
        for (uint32_t k = 0; k < db.Section(s).KeyCount(); k++) {
            std::string key = db.Section(s).Key(k).Name();
            const char* text = db.GetString(key.c_str(), section.c_str(), "");
            volatile size_t length = std::char_traits<char>::length(text);
            (void)length;
            db.GetU8(key.c_str(), section.c_str());
            db.GetS8(key.c_str(), section.c_str());
            db.GetU32(key.c_str(), section.c_str());
            db.GetS32(key.c_str(), section.c_str());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream in(Path("in.ini"), std::ios::binary | std::ios::trunc);
        in.write((const char*)data, (std::streamsize)size);
    }
    RDb first;
    Normalise(first, "in", "out1");
    QueryEveryKey(first);
    RDb second;
    std::string twice = Normalise(second, "out1", "out2");
    RDb third;
    std::string thrice = Normalise(third, "out2", "out3");
    if (twice != thrice) {
        std::fprintf(stderr, "written text did not settle:\n--- second\n%s\n--- third\n%s\n",
                     twice.c_str(), thrice.c_str());
        abort();
    }
    return 0;
}
