// The one reader of Languages.ini, shared by the store and by the merge and
// diff of single files: the same counts, the same refusals, the same texts.
#pragma once

#include <cstdint>
#include <string>

class RDb;

// Receives the file's groups, then its texts, each in list order.
class LanguagesReceiver {
public:
    virtual ~LanguagesReceiver() = default;
    virtual void Group(const char* name, uint32_t min, uint32_t max) = 0;
    virtual void Text(const char* id, int32_t group) = 0;
};

// Hands the groups and texts of db, just read from path and accepted as
// read whole, to receiver. "" or the refusal naming the file, before
// anything is handed over: a count out of range (below 0 or above the
// file's lines), or a list cut short (keys without their Num, which the
// store writes after them).
std::string ReadLanguagesDb(const std::string& path, RDb& db, LanguagesReceiver& receiver);
