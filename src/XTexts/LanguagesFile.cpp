#include "src/XTexts/LanguagesFile.h"

#include "Common/File/RDb.h"
#include "src/XTexts/SavedLayout.h"

namespace {

// Key names of Languages.ini: "%d", "%dGRP", "Min_%d", "Max_%d".
FastString<128> Key(const char* format, int index) {
    FastString<128> key;
    key.Format(format, index);
    return key;
}

// A count that no file could hold: below 0, or above the number of lines of
// the file (a key takes a line).
std::string CountRefusal(const std::string& path, const char* section, int32_t count,
                         uint32_t lines) {
    if (count >= 0 && (uint32_t)count <= lines)
        return "";
    return path + ": [" + section + "] Num is " + std::to_string(count) +
           ", out of range: the file has " + std::to_string(lines) +
           " lines; mend the count and open the project again";
}

// The store writes each list from its last item to its first and Num last:
// a file cut short in a list has its keys but not their Num, and reading it
// would give an empty list. Its count, or the refusal.
std::string ListCount(const std::string& path, RDb& db, const char* section, int32_t& count) {
    count = 0;
    RDbSection* list = db.FindSection(section);
    if (list == nullptr)
        return "";
    if (list->FindKey("Num") == nullptr) {
        if (list->KeyCount() == 0)
            return "";
        return path + ": [" + section + "] holds " + std::to_string(list->KeyCount()) +
               " keys but no Num: the file is cut short or damaged; mend it and open the "
               "project again";
    }
    count = db.GetS32("Num", section, 0);
    return CountRefusal(path, section, count, db.LastRead().lines);
}

}  // namespace

std::string ReadLanguagesDb(const std::string& path, RDb& db, LanguagesReceiver& receiver) {
    int32_t nGroups = 0, nTexts = 0;
    std::string refusal = ListCount(path, db, "Groups", nGroups);
    RDbSection* list = db.FindSection("ID_List");
    // A list in the layout the editor writes is read by place; any other by
    // name, a missing name giving an empty identifier as specified.
    bool byPosition = list != nullptr && SavedIdListCount(*list, &nTexts);
    if (refusal.empty() && !byPosition)
        refusal = ListCount(path, db, "ID_List", nTexts);
    if (!refusal.empty())
        return refusal;
    for (int32_t i = 0; i < nGroups; i++)
        receiver.Group(db.GetString(Key("%d", i), "Groups", ""),
                       db.GetU32(Key("Min_%d", i), "Groups", 0),
                       db.GetU32(Key("Max_%d", i), "Groups", 0));
    for (int32_t i = 0; i < nTexts; i++) {
        if (byPosition) {
            uint32_t at = 2 * (uint32_t)(nTexts - 1 - i);
            int32_t group = list->Key(at).S32Value(0);
            receiver.Text(list->Key(at + 1).StringValue(""), group);
        } else {
            receiver.Text(db.GetString(Key("%d", i), "ID_List", ""),
                          db.GetS32(Key("%dGRP", i), "ID_List", 0));
        }
    }
    return "";
}
