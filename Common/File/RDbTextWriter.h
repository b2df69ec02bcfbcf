// Writes a settings file in the text form key by key, without a database that
// holds every key: the language files of a store of a million texts would
// otherwise keep each translation a second time, in a key of its own, only to
// write it out. The lines are those RDb::Write gives for the same sections and
// keys, the FILE_INFO section of a revision 1 database included.
#pragma once

#include <string>
#include <string_view>

#include "PC/File/FileIO.h"

class RDbTextWriter {
public:
    // Opens path plus the kind's extension (".ini"): a temporary file that
    // Finish puts in its place. false when it cannot be opened.
    bool Open(const char* path, int kind);
    void AddSection(const char* name);
    // A key holding a text (RDB_STRING).
    void AddString(std::string_view name, std::string_view text);
    // Adds FILE_INFO and replaces the file: true when every byte was
    // written. Otherwise, and when a writer goes unfinished, the file keeps
    // its old content.
    bool Finish();

private:
    void Flush();

    RFile m_file;
    std::string m_out;
    int m_kind = 0;
    unsigned m_sections = 0;
    bool m_failed = true;
};
