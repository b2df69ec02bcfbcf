// RDb: the keyed settings database. An ordered list of named sections, each an
// ordered list of named keys, each key holding one typed value. Every file the
// editor reads or writes is one of these, in the line-oriented text form of
// RDbText.cpp ("[Section]" headers, "Name,Type=Value" lines, CR LF ends).
//
// Names may repeat; every lookup finds the first in insertion order, through
// hash indexes so that a lookup costs O(1) on average.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/Core/RList.h"
#include "Common/File/RDbArena.h"
#include "Common/File/RDbNameIndex.h"
#include "Common/String/RString.h"
#include "Common/String/UnicodeDecode.h"
#include "PC/File/FileIO.h"

extern const char* const kRDbSource;  // "Common/File/RDb"

// Type codes 0 to 37 of a value. Codes that are not named here are used only by
// files written elsewhere: floats (1-6), 8- to 32-bit integers and hexadecimal
// numbers (8, 10, 12, 14-18), multi-part values (19-33) and hashed names
// (34, 36, 37). Codes 38 and above carry no value.
enum RDbType : uint8_t {
    RDB_UNTYPED = 0,
    RDB_U8 = 7,
    RDB_U32 = 9,
    RDB_S8 = 11,
    RDB_S32 = 13,
    RDB_STRING = 35,
    RDB_LAST_TYPE = 37
};

// File kinds: the extension and the form. Only the text kinds (4, 5) are read
// and written; the binary kinds belong to game platforms.
enum RDbFileKind : int {
    RDB_BIN_PC = 0,
    RDB_BIN_PSP = 1,
    RDB_BIN_DS = 2,
    RDB_BIN_WII = 3,
    RDB_CFG = 4,
    RDB_INI = 5
};

// The extension of a kind, with its dot (".ini"); "" for an unknown kind.
const char* RDbFileExt(int kind);

// Case-blind hash that does not tell '\\' from '/': GetNameHash("Data\\Level")
// equals GetNameHash("data/level"). 0 for null and for the empty text.
uint32_t GetNameHash(const char* text);

// A name with its hash, as held by the hashed-name values (codes 34, 36, 37).
struct RHashName {
    FastString<32> name;
    uint32_t hash = 0;

    RHashName() = default;
    // Hash of the whole text; a text of 32 bytes or more is reported and
    // leaves the name empty.
    explicit RHashName(const char* text);
};

// The text of a float with exactly four decimals (1.5 gives "1.5000").
FastString<64> FloatToText(float x);
// The reader's number parses (no exponent, no prefix, digits unchecked).
float TextToFloat(const char* text);
uint32_t HexToInt(const char* text);

// One key. Its value is held as text (codes 0 and 35: a zero-terminated
// string) or in the memory form of its type code (little-endian numbers,
// single floats). A numeric getter on an untyped key records its code and
// converts the text as a typed line of that code would be read.
class RDbKey {
public:
    RDbKey() = default;
    RDbKey(const RDbKey&) = delete;
    RDbKey& operator=(const RDbKey&) = delete;
    // Takes over the other key's blocks (Array empties its stand-in element
    // this way).
    RDbKey& operator=(RDbKey&& other) noexcept;
    ~RDbKey();

    const char* Name() const { return name; }
    // The value bytes (size of them, followed by a zero byte), or null.
    const uint8_t* Value() const { return m_value; }
    uint32_t Size() const { return size; }
    uint8_t Type() const { return type; }
    bool HoldsText() const;

    // Replaces value and type. Codes 0 and 35 hold text. Size 0 leaves no value.
    void SetData(const void* i_data, uint32_t nBytes, uint8_t code);
    // Gives a new key its name and first value (SetData's rules), in one block
    // of the arena, which must outlive the key.
    void Create(RDbArena& arena, const char* keyName, size_t nameLength, const void* i_data,
                uint32_t nBytes, uint8_t code);
    // An untyped key takes a getter's code; its text becomes a value of it.
    void LearnType(uint8_t code);
    // The value as it is written to a file; kept until the key changes.
    const char* ValueText();
    // The value as RDb::GetString gives it: an untyped key becomes a text,
    // a key without value gives def.
    const char* StringValue(const char* def);
    // The value as RDb::GetS32 gives it: an untyped key becomes a number.
    int32_t S32Value(int32_t def);

private:
    friend class RDbSection;
    void FreeValue();
    void FreeName();

    char* name = nullptr;        // block sized exactly, terminator included
    uint8_t* m_value = nullptr;  // heap block: size bytes plus a zero byte
    uint32_t size = 0;           // 32-bit: a long translation is never cut
    uint8_t type = RDB_UNTYPED;
    bool valueInNameBlock = false;  // m_value lies in name's block (not freed alone)
    bool nameInArena = false;       // name's block belongs to an arena (never freed alone)
    char* valueText = nullptr;      // ValueText() of a value not held as text
};

class RDbSection {
public:
    RDbSection() = default;
    RDbSection(const RDbSection&) = delete;
    RDbSection& operator=(const RDbSection&) = delete;
    // Takes over the other section's content, which is left empty.
    RDbSection& operator=(RDbSection&& other) noexcept;

    const char* Name() const { return name.c_str(); }
    uint32_t KeyCount() const { return keys.Count(); }
    // Out of range is reported (a stand-in empty key is returned).
    RDbKey& Key(uint32_t i) { return keys[i]; }
    const RDbKey& Key(uint32_t i) const { return keys[i]; }
    // The first key of that name, or null.
    RDbKey* FindKey(const char* keyName);
    // Whether some name is carried by more than one key.
    bool HasRepeatedNames() {
        EnsureIndex();
        return index.Count() != keys.Count();
    }
    // Appends a key even when one of that name exists (lookups find the first),
    // holding the given value (none when nBytes is 0). Nothing is looked up:
    // the index is made again when a lookup next needs it, so a reader
    // appends a whole file this way, and a file read only key by key in
    // order never needs an index at all.
    RDbKey& AddKey(const char* keyName, size_t nameLength, const void* i_data = nullptr,
                   uint32_t nBytes = 0, uint8_t code = RDB_UNTYPED);
    // Room for n keys in all, so that a writer that knows how many it is
    // about to append moves the keys once instead of at every doubling.
    void ReserveKeys(uint32_t n) {
        if (n > keys.Capacity())
            keys.SetCapacity(n);
    }

private:
    friend class RDb;
    // The first key of that name when keepFirst is set and there is one;
    // otherwise a key appended with the value. One probe of the index either way.
    RDbKey* FindOrAddKey(const char* keyName, size_t nameLength, const void* i_data,
                         uint32_t nBytes, uint8_t code, bool keepFirst);
    // Indexes every key, the first of each name, unless the index is current.
    void EnsureIndex();
    RString name;
    RDbArena arena;  // the keys' names and first values; outlives the keys
    Array<RDbKey> keys;
    RDbNameIndex index;
    bool indexed = false;  // whether index knows every key
};

// What the last Read found besides the keys: whether the file was read to its
// end, in which encoding, and which of its lines the text form could not
// take in. Readers that must never drop content refuse a file on it.
struct RDbReadReport {
    RFileFault fault = RFILE_FAULT_NONE;  // why it was not opened or not read whole
    int faultErrno = 0;                   // the system's error number with it
    TextEncoding encoding = TEXT_CP1252;  // as announced by a byte-order mark
    // Bytes that are not the encoding of the mark, from invalidOffset on.
    bool invalidEncoding = false;
    size_t invalidOffset = 0;
    // The first character without a place in Windows-1252: the line it is
    // on and the name of the key of that line ("" for a line without key).
    bool unmappable = false;
    uint32_t badChar = 0;
    uint32_t badCharLine = 0;
    std::string badCharKey;
    // The save journal's content hash of the bytes read from the file, and
    // their count: whoever must know later whether the file still holds what
    // was read (DiskSnapshot) takes it from here instead of reading it again.
    uint64_t contentHash = 0;
    uint64_t contentBytes = 0;
    uint32_t lines = 0;                // lines read
    uint32_t zeroByteLine = 0;         // the first line holding a zero byte; 0: none
    uint32_t joinedHeaderLine = 0;     // the first "[..]" line with '=' after ']'; 0: none
    uint32_t keysOutsideSections = 0;  // key lines before the first header
    uint32_t conflictMarkerLine = 0;   // the first line a line merge left; 0: none
    // Lines that are neither blank, comment, header nor key (no '='): what
    // a translation broken over two lines leaves.
    std::vector<uint32_t> linesWithoutKey;
    // The line of every section's header, and of every key in the order
    // read (a section's keys follow each other: see RDb::LineOfKey).
    std::vector<uint32_t> sectionLines;
    std::vector<uint32_t> keyLines;
};

class RDb {
public:
    RDb() = default;
    RDb(const RDb&) = delete;
    RDb& operator=(const RDb&) = delete;
    ~RDb() { Reset(); }

    // Destroys every section and empties the name (the revision is kept).
    void Reset();
    // Destroys every section; revision 1; the name is kept.
    void Clear();
    // The first section of that name, byte for byte, or null.
    RDbSection* FindSection(const char* sectionName);
    // The first section of that name; one is appended when there is none.
    RDbSection& FindOrAddSection(const char* sectionName);

    // Text form, kinds RDB_CFG and RDB_INI (RDbText.cpp). Read appends the
    // kind's extension only when path has none, Write always does.
    // Read: 1 when the file was opened, 0 otherwise (the database stays empty).
    // A file that starts with a Unicode byte-order mark is decoded into
    // Windows-1252 first; LastRead tells what else the read found.
    int Read(const char* path, int kind);
    // The same for exactly path, whatever its extension (the temporary
    // files of version-control systems often have none).
    int ReadExactly(const char* path, int kind);
    const RDbReadReport& LastRead() const { return lastRead; }
    // The line the last Read took key k of section s from; 0 for a key that
    // was added since.
    uint32_t LineOfKey(uint32_t s, uint32_t k) const;
    // Write: 1 when the file was written or the database holds no section (no
    // file is touched then), 0 when it could not be written; the old file is
    // then left as it was.
    int Write(const char* path, int kind);

    // Getters: the default when the section or key is absent (nothing is
    // created) or when the key holds no value. An untyped key takes the
    // getter's code. GetString points into the key (valid until it changes).
    const char* GetString(const char* keyName, const char* sectionName, const char* def = "");
    uint8_t GetU8(const char* keyName, const char* sectionName, uint8_t def = 0);
    uint32_t GetU32(const char* keyName, const char* sectionName, uint32_t def = 0);
    int8_t GetS8(const char* keyName, const char* sectionName, int8_t def = 0);
    int32_t GetS32(const char* keyName, const char* sectionName, int32_t def = 0);

    // Setters: create the section (appended last) and the key (appended last)
    // when absent; an existing key keeps its place and takes value and type.
    void SetU8(const char* keyName, uint8_t value, const char* sectionName);
    void SetU32(const char* keyName, uint32_t value, const char* sectionName);
    void SetS8(const char* keyName, int8_t value, const char* sectionName);
    void SetS32(const char* keyName, int32_t value, const char* sectionName);
    // A null text stores the empty text.
    void SetString(const char* keyName, const char* value, const char* sectionName);
    RDbKey* SetValue(const char* keyName, const void* i_data, uint8_t code, uint32_t nBytes,
                     const char* sectionName);

    // The path of the last file read successfully, extension included.
    const char* Name() const { return name.Data(); }
    int32_t Revision() const { return revision; }
    uint32_t SectionCount() const { return sections.Count(); }
    // Out of range is reported (a stand-in empty section is returned).
    RDbSection& Section(uint32_t i) { return sections[i]; }
    const RDbSection& Section(uint32_t i) const { return sections[i]; }
    // The section the last get or set resolved, or null.
    RDbSection* CurrentSection() { return current < 0 ? nullptr : &Section((uint32_t)current); }

private:
    void DestroySections();
    // The current-section rule: keep the current section when its name is the
    // one asked for, else look the name up (the first of that name, or -1).
    int64_t ResolveSection(const char* sectionName);
    RDbSection& AddSection(const char* sectionName, size_t nameLength);
    RDbKey* FindKeyForGet(const char* keyName, const char* sectionName, uint8_t code);
    template <class T>
    T GetNumber(const char* keyName, const char* sectionName, T def, uint8_t code);
    // Reads the file's lines into sections and keys, noting in lastRead what
    // the text form could not take in (RDbText.cpp).
    void LoadContent(RFile& file);
    TextEncoding PeekEncoding(RFile& file, size_t* markLength);
    std::string DecodeContent(RFile& file, size_t markLength);
    void ParseText(class RDbLineReader& lines);
    bool WriteText(class RFile& file);

    PathString name;
    int32_t revision = 1;
    // The current section as a position: sections move when the array grows.
    int64_t current = -1;
    Array<RDbSection> sections;
    RDbNameIndex sectionIndex;
    RDbReadReport lastRead;
};
