/*
 * Keeps the table of languages and moves it between memory and a project file with a [Languages]
 * count and one [Lang_N] section per language. Loading checks every section first and then
 * compares the sections with each other; a refusal leaves the list empty with a message in the
 * caller's string. The free functions work on the single global table, whose array can be swapped
 * in whole from another list. A language's position in that array is its identity, so the order
 * read, added and saved is the same order.
 */
#include "src/XTexts/LanguageList.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Common/String/RFileName.h"
#include "PC/File/FileIO.h"
#include "src/XTexts/FitBoxesFile.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/WordListFile.h"

namespace {

const char* const kLanguageListSource = "src/XTexts/LanguageList";

// A text of the project file and the field it must fit into.
struct FieldText {
    const char* key;
    const char* text;
    int capacity;  // characters, terminator not counted
};

// Callers may pass no string when they only want the result, so a null problem drops the message.
void SetProblem(RString* problem, const std::string& text) {
    if (problem)
        *problem = text.c_str();
}

// Checks every text of one "Lang_%d" section against its field; returns the
// problem or "".
std::string SectionProblem(const char* path, const char* section, const FieldText* fields,
                           int nFields) {
    for (int f = 0; f < nFields; f++) {
        // Counted in bytes, as strlen does, so a name in a multi-byte encoding uses up its field
        // faster than its visible letters suggest.
        int length = (int)std::strlen(fields[f].text);
        if (length > fields[f].capacity)
            return std::string(path) + ": [" + section + "] " + fields[f].key + " is " +
                   std::to_string(length) + " characters long; at most " +
                   std::to_string(fields[f].capacity) + " fit";
    }
    // The File entry must stay last in the array the caller builds, because it is found by
    // position and not by its key.
    const char* file = fields[nFields - 1].text;
    if (!IsPlainFileName(file))
        return std::string(path) + ": [" + section + "] File \"" + file +
               "\" is not a plain file name (no '/', '\\', '..' or ':' allowed)";
    // Compared without case: the same project is used where file names are
    // not told apart by case.
    if (strcasecmp(file, "Languages") == 0)
        return std::string(path) + ": [" + section + "] File \"" + file +
               "\" names the store's own Languages.ini; give the language another File value";
    if (strcasecmp(file, FIT_BOXES_BASE) == 0)
        return std::string(path) + ": [" + section + "] File \"" + file + "\" names the " +
               FIT_BOXES_BASE + ".ini of the fit boxes; give the language another File value";
    if (strcasecmp(file, WORD_LIST_BASE) == 0 || strcasecmp(file, WORD_LIST_FILE) == 0)
        return std::string(path) + ": [" + section + "] File \"" + file + "\" names the " +
               WORD_LIST_FILE + " of the spell checking; give the language another File value";
    return "";
}

// Two languages that would write one text file or one header (names
// compared without case: the same project is used where file names are not
// told apart by case) each overwrite the other's: "" or the refusal naming
// both.
std::string SharedFileProblem(const std::string& path, const LanguageList& list) {
    // Each pair is compared once, since b starts after a; with at most LANGUAGE_MAX languages the
    // quadratic cost stays small.
    for (int a = 0; a < list.Count(); a++) {
        for (int b = a + 1; b < list.Count(); b++) {
            const char* fileA = list[a].File.Data();
            const char* fileB = list[b].File.Data();
            // A language without a File value has no file of its own to lose.
            if (*fileA == 0 || *fileB == 0)
                continue;
            std::string both = path + ": [Lang_" + std::to_string(a) + "] File \"" + fileA +
                               "\" and [Lang_" + std::to_string(b) + "] File \"" + fileB + "\"";
            if (strcasecmp(fileA, fileB) == 0)
                return both +
                       " name the same text file; each would overwrite the other's "
                       "translations: give one of them another File value";
            // Different text files can still share a header: "French.v2" and "French.v3" both
            // reduce to "French". That is why this second comparison follows the one on the full
            // names.
            std::string header = HeaderBaseName(fileA);
            if (strcasecmp(header.c_str(), HeaderBaseName(fileB).c_str()) == 0)
                return both + " would both write the header \"" + header +
                       ".h\"; give one of them another File value";
        }
    }
    return "";
}

}  // namespace

LanguageList ProjectLanguages;

// Only the part from the last dot on is cut, so "a.b.c" gives "a.b"; a name without a dot comes
// back whole, and null gives "".
std::string HeaderBaseName(const char* file) {
    std::string name = file ? file : "";
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Moves the languages into a new array of n slots. n must not be below count, or the copy would
// run past the new array. References to elements taken earlier dangle afterwards.
void LanguageList::Reserve(uint16_t n) {
    LanguageInfo* grown = new LanguageInfo[n];
    for (uint16_t i = 0; i < count; i++)
        grown[i] = items[i];
    delete[] items;
    items = grown;
    capacity = n;
}

void LanguageList::Add(const char* name, const char* file, const char* prefix, const char* folder,
                       int8_t dsLang, uint8_t asrLang) {
    int cnt = count;
    if (!R_CHECK(kLanguageListSource, cnt<LANGUAGE_MAX, "too many languages"))
        return;
    // The list is full exactly when both numbers are equal, which includes the empty list (0 and
    // 0): the first Add allocates 4 slots, the fifth grows them to 8.
    if (count == capacity)
        Reserve(capacity + 4);
    LanguageInfo& info = items[count++];
    info.Name = name;
    info.File = file;
    info.Prefix = prefix;
    info.Folder = folder;
    info.DSLang = dsLang;
    info.ASRLang = asrLang;
}

void LanguageList::Clear() {
    delete[] items;
    items = nullptr;
    count = 0;
    capacity = 0;
}

void LanguageList::TakeOver(LanguageList& other) {
    // Without this check Clear would free the very array that is about to be taken over.
    if (&other == this)
        return;
    Clear();
    items = other.items;
    count = other.count;
    capacity = other.capacity;
    // Emptying other leaves one owner for the array; otherwise both destructors would delete it.
    other.items = nullptr;
    other.count = 0;
    other.capacity = 0;
}

const LanguageInfo& LanguageList::operator[](int index) const {
    // Compared as unsigned, so a negative index is out of bounds too.
    unsigned idx = (unsigned)index;
    unsigned cnt = count;
    if (!R_CHECK(kLanguageListSource, idx<cnt, "Array::[] index out of bounds!")) {
        // Static, so the returned reference outlives the call. It is reset on each failure, and
        // all bad indexes share the one record.
        static LanguageInfo scratch;
        scratch = LanguageInfo();
        return scratch;
    }
    return items[idx];
}

int LanguageList::Load(const char* path, RString* problem) {
    // Emptied before anything can fail, so every early return below leaves no languages from an
    // earlier project.
    Clear();
    SetProblem(problem, "");
    std::string fullPath = path ? path : "";
    if (RFileName::GetFileExt(fullPath.c_str())[0] == 0)
        fullPath += ".ini";
    if (!IsUsablePath(fullPath.c_str())) {
        SetProblem(problem, PathTooLongProblem(fullPath.c_str()));
        return 0;
    }
    RDb db;
    int read = db.Read(fullPath.c_str(), RDB_INI);
    // A missing or empty project file holds nothing to lose: it opens with no
    // languages. One that exists but cannot be read whole is refused.
    std::string refusal = ReadRefusal(fullPath, db);
    if (!refusal.empty()) {
        SetProblem(problem, refusal);
        return 0;
    }
    if (!read)
        return 0;
    int num = db.GetS32("Num", "Languages", 0);
    if (num <= 0)
        return 0;
    // Tested before the cast to uint16_t below, which would wrap a large count: 65537 would become
    // 1.
    if (num > LANGUAGE_MAX) {
        SetProblem(problem, fullPath + ": [Languages] Num is " + std::to_string(num) +
                                "; at most " + std::to_string(LANGUAGE_MAX) +
                                " languages are supported");
        return 0;
    }
    // Allocates all the slots at once; the loop below fills them directly and relies on this room.
    Reserve((uint16_t)num);
    for (int i = 0; i < num; i++) {
        FastString<16> section;
        section.Format("Lang_%d", i);
        FieldText fields[] = {
            {"Name", db.GetString("Name", section, ""), 15},
            {"Prefix", db.GetString("Prefix", section, ""), 6},
            {"Folder", db.GetString("Folder", section, ""), 7},
            {"File", db.GetString("File", section, ""), 15},
        };
        std::string sectionProblem = SectionProblem(fullPath.c_str(), section, fields, 4);
        if (!sectionProblem.empty()) {
            // Sections before this one are already in the list; they are dropped so that a refused
            // file never leaves part of its languages.
            Clear();
            SetProblem(problem, sectionProblem);
            return 0;
        }
        // Reached only after the section passed its checks, so each text fits its field with the
        // terminator.
        LanguageInfo& info = items[count++];
        info.Name = fields[0].text;
        info.Prefix = fields[1].text;
        info.Folder = fields[2].text;
        info.File = fields[3].text;
        info.DSLang = db.GetS8("DSLang", section, -1);
        info.ASRLang = db.GetU8("ASRLang", section, 0);
    }
    // Needs the whole list, so it runs after the loop, when every File value is known.
    std::string shared = SharedFileProblem(fullPath, *this);
    if (!shared.empty()) {
        Clear();
        SetProblem(problem, shared);
        return 0;
    }
    return 1;
}

int LanguageList::Save(const char* path, RDbFileKind kind) const {
    RDb db;
    db.SetS32("Num", count, "Languages");
    for (int i = 0; i < count; i++) {
        FastString<16> section;
        section.Format("Lang_%d", i);
        const LanguageInfo& info = items[i];
        db.SetU8("ASRLang", info.ASRLang, section);
        db.SetS8("DSLang", info.DSLang, section);
        db.SetString("Folder", info.Folder, section);
        db.SetString("Prefix", info.Prefix, section);
        db.SetString("Name", info.Name, section);
        db.SetString("File", info.File, section);
    }
    // The check covers the name with its extension, the longer form, before anything is written.
    if (!IsUsablePath((std::string(path ? path : "") + RDbFileExt(kind)).c_str()))
        return 0;
    return db.Write(path, kind);
}

int OpenProjectLanguages(const char* path, RString* problem) {
    // The table is read with the root as working folder; a relative path is
    // made absolute first so that it still names the file the user meant.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path ? path : "", error);
    // If the absolute path cannot be found, the path is used as given.
    std::string absolutePath = error ? std::string(path ? path : "") : absolute.string();
    PushDir(1);
    ChangeDir("/", 0);
    int result = ProjectLanguages.Load(absolutePath.c_str(), problem);
    // Load reports failure through its result, so this is reached on refusals too and the caller's
    // working folder is restored.
    PopDir(1);
    return result;
}

void SetProjectLanguages(LanguageList& list) {
    ProjectLanguages.TakeOver(list);
}

void CloseProjectLanguages() {
    ProjectLanguages.Clear();
}

int GetLanguageCount() {
    return ProjectLanguages.Count();
}

const char* GetLanguageName(int idx) {
    return ProjectLanguages[idx].Name;
}

const char* GetLanguageFile(int idx) {
    return ProjectLanguages[idx].File;
}

void AddPresetLanguages(LanguageList& list) {
    list.Add("English", "English", "eng", "", 1, 2);
    // The literal is split because a hex escape takes every hex digit after it: "\xE7ais" would
    // read the "a" as part of the number. "\xF1ol" below needs no split, as "o" is no hex digit.
    list.Add(
        "Fran\xE7"
        "ais",
        "French", "fre", "/fre", 2, 4);
    list.Add("Italiano", "Italian", "ita", "/ita", 4, 7);
    list.Add("Deutsch", "German", "ger", "/ger", 3, 6);
    list.Add("Espa\xF1ol", "Spanish", "spa", "/spa", 5, 5);
}

bool IsPlainFileName(const char* name) {
    if (name == nullptr)
        return true;
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..", while a single
    // dot as in "French.v2" passes.
    return std::strpbrk(name, "/\\:") == nullptr && std::strstr(name, "..") == nullptr;
}
