// The project's languages: the records of the project file, the list that
// reads and writes them, and the one global table of the open project. A
// language is identified everywhere by its index in ProjectLanguages.
#pragma once

#include <cstdint>
#include <string>

#include "Common/File/RDb.h"
#include "Common/String/RString.h"

// Language indexes are passed as signed 8-bit values elsewhere in the editor.
constexpr int LANGUAGE_MAX = 128;

struct LanguageInfo {
    FastString<16> Name;   // shown on the text browser's tabs
    FastString<16> File;   // base name of the language's text file and header
    FastString<8> Folder;  // carried for the game, unused by the editor
    FastString<7> Prefix;  // carried for the game, unused by the editor
    int8_t DSLang = -1;    // carried for the game, unused by the editor
    uint8_t ASRLang = 0;   // carried for the game, unused by the editor
};

class LanguageList {
public:
    LanguageList() = default;
    LanguageList(const LanguageList&) = delete;
    LanguageList& operator=(const LanguageList&) = delete;
    ~LanguageList() { Clear(); }

    // Appends one language; the capacity grows by 4 when it is full.
    void Add(const char* name, const char* file, const char* prefix, const char* folder,
             int8_t dsLang, uint8_t asrLang);
    // Reads a project file (".ini" is added when path has no extension).
    // Returns 1 when it was read and holds at least one language, else 0 with
    // the list empty. A file this editor cannot use safely (a text longer than
    // its field, more than LANGUAGE_MAX languages, a File value that is not a
    // plain file name, two File values that are equal without case or would
    // write the same header) is refused: 0, the list empty, and *problem
    // says why.
    // *problem is emptied otherwise.
    int Load(const char* path, RString* problem = nullptr);
    // Writes the list to path plus the kind's extension; RDb::Write's result.
    int Save(const char* path, RDbFileKind kind) const;
    void Clear();
    // This list takes over the storage of other, which is left empty.
    void TakeOver(LanguageList& other);

    int Count() const { return count; }
    // Index checked: "idx<cnt", "Array::[] index out of bounds!".
    const LanguageInfo& operator[](int idx) const;

private:
    void Reserve(uint16_t n);

    LanguageInfo* items = nullptr;
    uint16_t count = 0;
    uint16_t capacity = 0;
};

// The open project's languages; empty while no project is open.
extern LanguageList ProjectLanguages;

// Loads ProjectLanguages from a project file, as LanguageList::Load.
int OpenProjectLanguages(const char* path, RString* problem = nullptr);
// ProjectLanguages takes over list's storage; list is left empty.
void SetProjectLanguages(LanguageList& list);
void CloseProjectLanguages();
int GetLanguageCount();
// An index not below the count is reported; the result is then "".
const char* GetLanguageName(int idx);
const char* GetLanguageFile(int idx);

// The five languages of a new project, in their order.
void AddPresetLanguages(LanguageList& list);

// The name of a language's header without ".h": its File value without the
// last extension ("French.v2" writes "French.h").
std::string HeaderBaseName(const char* file);

// Whether a File value names a file inside the folder it is used in: no
// separator, no "..", no drive or stream colon. The empty name is accepted.
bool IsPlainFileName(const char* name);
