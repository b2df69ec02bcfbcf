// What a language file holds past its translations: lines the store reads
// past, and that the next save, which writes only the translations of the
// store's texts, removes. They are said, never dropped without a word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RDb;

struct StrayLine {
    uint32_t line;     // 1-based line of the file
    std::string what;  // one line, without line end
};

struct StrayFile {
    std::string path;
    std::vector<StrayLine> lines;  // by line
};

// The stray lines of a language file just read into db: lines without '=',
// keys of any section but the first "Texts" (a second "Texts" included, its
// header too) and FILE_INFO, and keys of the first "Texts" that used does not
// mark (one flag per key: the key a text of the store was read from).
std::vector<StrayLine> FindStrayLines(RDb& db, const std::vector<bool>& used);
