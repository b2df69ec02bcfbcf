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

// A key of the first "Texts" whose identifier is no text's, the first of its
// name in the file: a translation whose text is gone from Languages.ini. A
// merge leaves one behind when one side deleted a text and the other edited
// its translation; it can be restored as a text (see KeptTranslations.h).
struct StrayKey {
    uint32_t line;
    std::string id;
    std::string text;  // the translation as the store holds it (unescaped)
    // The identifiers of the nearest keys above and below it in the file that
    // are texts ("" for none). A save writes the file from the last text to
    // the first: above is the text after it, below the one before it.
    std::string textAbove;
    std::string textBelow;
};

struct StrayFile {
    std::string path;
    int language = -1;             // index in ProjectLanguages
    std::vector<StrayLine> lines;  // by line
    std::vector<StrayKey> keys;    // by line; each has its line in lines too
};

// The stray lines of a language file just read into db: lines without '=',
// keys of any section but the first "Texts" (a second "Texts" included, its
// header too) and FILE_INFO, and keys of the first "Texts" that used does not
// mark (one flag per key: the key a text of the store was read from).
std::vector<StrayLine> FindStrayLines(RDb& db, const std::vector<bool>& used);

// The keys of the first "Texts" that FindStrayLines calls "the identifier of
// no text", with their translation and their neighbours that are texts.
std::vector<StrayKey> FindStrayKeys(RDb& db, const std::vector<bool>& used);
