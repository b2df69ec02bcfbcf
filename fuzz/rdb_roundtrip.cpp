// Fuzzes the settings-file reader and writer: any bytes must read without a
// crash, a failed check or a sanitizer report; every getter must be safe on
// whatever was read; and the text written for a database must settle: reading
// and writing it again soon gives the same bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/File/RDb.h"
#include "fuzz/FuzzScratch.h"

namespace {

std::string Path(const char* name) {
    return ScratchDir() + "/" + name;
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
    std::string previous = Normalise(first, "in", "out0");
    QueryEveryKey(first);
    // One read and write drops what the text form cannot hold (comments,
    // empty key names, header-like key names). Floats may take a few more
    // rounds: their four-decimal text is cut after rounding in single
    // precision, so a text such as 1272.1198 reads as a float that is written
    // as 1272.1197. Every file must reach a fixed point soon.
    const char* names[] = {"out0", "out1"};
    for (int round = 1; round <= 8; round++) {
        RDb db;
        std::string next = Normalise(db, names[(round + 1) % 2], names[round % 2]);
        if (next == previous)
            return 0;
        previous = next;
    }
    std::fprintf(stderr, "written text did not settle:\n%s\n", previous.c_str());
    abort();
}
