// The text store: a project's groups and texts in memory, with their reader
// and writer. The text folder holds Languages.ini (groups and identifiers) and
// one file per language of ProjectLanguages (translations, keyed by
// identifier). The text browser reads and edits the lists directly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Common/Core/RList.h"
#include "Common/String/RString.h"
#include "src/XTexts/DiskSnapshot.h"
#include "src/XTexts/StrayContent.h"

class RDb;
struct RestoreReport;

struct TextGroup {
    RString name;
    uint32_t min = 0;  // minimum characters of a translation; 0: none
    uint32_t max = 0;  // maximum characters of a translation; 0: none
};

struct TextEntry {
    // One empty translation per language of ProjectLanguages.
    TextEntry();

    // Index of the text's group in m_groups. A value that names no group (a
    // hand-edited file, or a store edited without keeping it in range) is kept
    // as it is: such a text is saved and exported after every group.
    int32_t groupID = 0;
    RString id;
    // One per language, in the order of ProjectLanguages; a string without
    // block counts as the empty text.
    std::vector<RString> texts;

    // Translation lang, or "" when there is none.
    const char* Text(int lang) const;
};

// The folder, base name and extension of the file being read or written. Held
// as bytes and handed to the file system unchanged.
struct StoreFileName {
    std::string folder;  // the text folder, ending in a separator unless empty
    std::string base;
    std::string ext;  // without dot; empty for none
    std::string FullPath() const;
};

class XTexts {
public:
    // Runs Open. With watchDisk, every complete load remembers what it read
    // (m_disk) from the first on, hashing each translation as it is read.
    XTexts(const char* textFolder, int createDefaults, bool watchDisk = false);
    // CloseProjectLanguages, then drops every text and group.
    ~XTexts();
    XTexts(const XTexts&) = delete;
    XTexts& operator=(const XTexts&) = delete;

    // Takes the folder (a trailing separator is allowed), then Load.
    void Open(const char* textFolder, int createDefaults);
    // Replaces the whole store by what the files hold; writes nothing. When
    // Languages.ini is missing, the store is empty (with the six default
    // groups when createDefaults is set) unless a language file holds
    // translations: the project is then refused (LoadProblem).
    void Load(int createDefaults);
    // Writes Languages.ini and one file per language, making the text
    // folder (one level) when it is missing. Returns 1 when every
    // file was written, else 0 with *failed naming the first one that was not
    // (the store itself is never changed). A save that would lose texts is
    // refused before any file is touched: 0, *failed empty, and SaveRefusal
    // says why (the last Load could not read every file, or an identifier
    // cannot be held by the file form). hashes, when given, receives one
    // hash per text and language in store order, taken while each text was
    // written (left empty where the save cannot take them so).
    int Save(RString* failed = nullptr, std::vector<std::vector<uint64_t>>* hashes = nullptr);
    // Why the last Save was refused before it wrote anything; "" otherwise.
    const char* SaveRefusal() const { return m_saveRefusal.c_str(); }
    // Appends a text with an empty identifier and one empty translation per
    // language (in front of before, when given); the caller sets its
    // groupID. Null when out of memory.
    TextEntry* AddText(DLIST<TextEntry>::Node* before = nullptr);
    // Renames entry (ID, ID_00, ID_01, ...) while another text has its id.
    void MakeUniqueId(TextEntry* entry);

    // The group at index, or null when index names no group. Walks the list.
    TextGroup* GetGroup(int index);
    const TextGroup* GetGroup(int index) const;
    // The text folder, ending in a separator unless empty.
    const char* GetFolder() const { return m_fileName.folder.c_str(); }
    // Why the last Open or Load could not use every file ("" when it could),
    // one line naming the file: a path too long for the library, a file that
    // is not a regular file or cannot be read to its end, a character without
    // a place in Windows-1252, a file that was not understood, a count in
    // Languages.ini out of range. The editor and the tool refuse to go on
    // with such a store, and Save refuses to write it, since saving would drop
    // what could not be read. The store is then empty.
    const char* LoadProblem() const { return m_loadProblem.c_str(); }
    // One line per file the last Load read through a Unicode byte-order mark
    // (see ConversionNotice): its texts are kept and the next save writes the
    // file in Windows-1252.
    const std::vector<std::string>& ConvertedFiles() const { return m_convertedFiles; }
    // What the last Load did about an interrupted save of the text folder
    // before reading it (completed, undone, leftovers removed); "" when
    // there was none.
    const std::string& HealNotice() const { return m_healNotice; }
    // The language files the last Load read with lines past their
    // translations (keys of no text, repeated keys, a second [Texts], lines
    // without '='): the store keeps its specified reading, and the next save
    // removes those lines, so they are said first.
    const std::vector<StrayFile>& StrayContent() const { return m_strayContent; }
    // Restores the stray keys of StrayContent as texts, and takes their lines
    // out of it (KeptTranslations.cpp). The store changes; nothing is written.
    RestoreReport RestoreKeptTranslations();

    StoreFileName m_fileName;
    DLIST<TextGroup> m_groups;
    DLIST<TextEntry> m_entries;
    int32_t m_enableGroupProperties = 0;
    // What the last complete Load or save read or wrote, for telling the
    // files changed on disk since (see DiskMerge.h).
    DiskSnapshot m_disk;

    // Why a save would be refused for an identifier the files cannot hold
    // as typed ("" when none).
    std::string IdentifierRefusal() const;

private:
    void AppendDefaultGroups();
    void ReadLanguagesFile(const std::string& path);
    // hashes: when given, one hash per text and language, in store order.
    void ReadTranslations(std::vector<std::vector<uint64_t>>* hashes);
    // The refusal of a file just read into db ("" when it yielded all it
    // holds); records a conversion notice.
    std::string CheckRead(const std::string& path, const RDb& db,
                          std::initializer_list<const char*> sections);
    // Why a project without Languages.ini cannot be opened: a language file
    // holds translations, or cannot be read. "" when it can.
    std::string MissingLanguagesProblem(const std::string& languagesPath);
    void NoteStrayLines(const std::string& path, int lang, RDb& db, const std::vector<bool>& used);
    // Replaces every written file at once when all were written; 1 then.
    int Finish(class RFileBatch& batch, int allWritten, RString* failed);

    std::string m_loadProblem;
    std::string m_saveRefusal;
    std::string m_healNotice;
    std::vector<std::string> m_convertedFiles;
    std::vector<StrayFile> m_strayContent;
};

// The content of Languages.ini as Save writes it (into an emptied db):
// groups, then texts, each from the last to the first.
void FillLanguagesDb(RDb& db, const std::vector<const TextGroup*>& groups,
                     const std::vector<const TextEntry*>& entries);
// The content of one language file as Save writes it: translation lang of
// every text, lists given group by group as GroupTexts gives them, written
// from the last list and text to the first.
void FillLanguageFileDb(RDb& db, const std::vector<std::vector<const TextEntry*>>& lists, int lang);
// The same from the texts in the order they are set (SaveOrder); returns, for
// each of them, the position of its key in the "Texts" section, so that the
// other languages can replace the values without a lookup.
std::vector<uint32_t> FillLanguageKeys(RDb& db, const std::vector<const TextEntry*>& order,
                                       int lang);
