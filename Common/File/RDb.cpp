// The database model: sections, keys, typed getters and setters.
#include "Common/File/RDb.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Common/File/RDbValue.h"

const char* const kRDbSource = "Common/File/RDb";

const char* RDbFileExt(int kind) {
    static const char* const kExtensions[] = {".bin.pc",  ".bin.psp", ".bin.ds",
                                              ".bin.wii", ".cfg+",    ".ini"};
    return kind >= RDB_BIN_PC && kind <= RDB_INI ? kExtensions[kind] : "";
}

// Upper and lower case ASCII letters hash alike, as do backslash and slash; null and empty text
// both give 0. "Ab" is taken as 97 and 98, so its hash is 97 * 131 + 98 = 12805.
uint32_t GetNameHash(const char* text) {
    if (text == nullptr)
        return 0;
    uint32_t hash = 0;
    for (const char* p = text; *p; p++) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + 32);
        if (c == '\\')
            c = '/';
        // The cast through int8_t widens a byte with its sign whether or not char is signed here:
        // 0xE9 adds 0xFFFFFFE9, that is -23, on every platform.
        hash = hash * 131u + (uint32_t)(int32_t)(int8_t)c;
    }
    return hash;
}

RHashName::RHashName(const char* text) : hash(GetNameHash(text)) {
    name = text;
}

// ---------------------------------------------------------------------------
RDbKey& RDbKey::operator=(RDbKey&& other) noexcept {
    if (this == &other)
        return *this;
    FreeValue();
    FreeName();
    name = other.name;
    m_value = other.m_value;
    size = other.size;
    type = other.type;
    valueText = other.valueText;
    valueInNameBlock = other.valueInNameBlock;
    nameInArena = other.nameInArena;
    // Both keys now hold the same pointers; clearing the other's leaves one owner, so its
    // destructor frees nothing.
    other.name = nullptr;
    other.m_value = nullptr;
    other.valueText = nullptr;
    other.size = 0;
    return *this;
}

RDbKey::~RDbKey() {
    FreeValue();
    FreeName();
}

void RDbKey::FreeName() {
    if (!nameInArena)
        std::free(name);
    name = nullptr;
    nameInArena = false;
}

// Drops the value and its cached text form but keeps the type, which SetData then sets. The text
// form is a heap block even when the value lies in the arena.
void RDbKey::FreeValue() {
    if (!valueInNameBlock)
        std::free(m_value);
    std::free(valueText);
    m_value = nullptr;
    valueText = nullptr;
    valueInNameBlock = false;
    size = 0;
}

void RDbKey::SetData(const void* i_data, uint32_t nBytes, uint8_t code) {
    // The new value may lie in the old one or in its text form, both freed
    // below: it is copied first.
    bool inValue = RPointsInto(i_data, m_value, (size_t)size + 1);
    bool inText =
        valueText != nullptr && RPointsInto(i_data, valueText, std::strlen(valueText) + 1);
    if (inValue || inText) {
        std::string copy(static_cast<const char*>(i_data), nBytes);
        SetData(copy.data(), nBytes, code);
        return;
    }
    FreeValue();
    // Set before the empty case returns: zero bytes leave a key that has a type but no value, and
    // getters then answer with their default.
    type = code;
    if (nBytes == 0)
        return;
    // One spare zero byte: a text value is always terminated, whatever the
    // caller handed in, so GetString never reads past the value.
    m_value = static_cast<uint8_t*>(std::malloc((size_t)nBytes + 1));
    if (m_value == nullptr)
        throw std::bad_alloc();
    if (!R_MEMCOPY(kRDbSource, m_value, i_data, nBytes)) {
        FreeValue();
        return;
    }
    m_value[nBytes] = 0;
    size = nBytes;
}

void RDbKey::Create(RDbArena& arena, const char* keyName, size_t nameLength, const void* i_data,
                    uint32_t nBytes, uint8_t code) {
    // Name and first value share one block of the section's arena: a database
    // of 100,000 keys costs a few dozen allocations. A later SetData gives the
    // value a heap block of its own.
    size_t valueBytes = nBytes == 0 || i_data == nullptr ? 0 : (size_t)nBytes + 1;
    // Meant for a key that holds no value yet: only an earlier name is released here, and m_value
    // is overwritten.
    FreeName();
    name = static_cast<char*>(arena.Allocate(nameLength + 1 + valueBytes));
    nameInArena = true;
    std::memcpy(name, keyName, nameLength);
    name[nameLength] = 0;
    type = code;
    if (valueBytes == 0)
        return;
    // For the name "Speed" and 4 value bytes the block has 6 + 5 = 11 bytes and the value starts
    // at offset 6. It need not be aligned, so numbers are read byte by byte.
    m_value = reinterpret_cast<uint8_t*>(name + nameLength + 1);
    std::memcpy(m_value, i_data, nBytes);
    m_value[nBytes] = 0;
    size = nBytes;
    valueInNameBlock = true;
}

bool RDbKey::HoldsText() const {
    return FormOfType(type) == RDbForm::Text;
}

void RDbKey::LearnType(uint8_t code) {
    if (FormOfType(code) == RDbForm::Text || m_value == nullptr) {
        type = code;
        return;
    }
    // So that the key is written back typed and reads back as the same value.
    std::string text((const char*)m_value);
    StoreValueFromText(*this, code, text.c_str());
}

const char* RDbKey::ValueText() {
    if (HoldsText())
        return m_value ? (const char*)m_value : "";
    // Built on first request and kept until FreeValue, so the returned pointer is good only until
    // the value is replaced or the key destroyed. A failed allocation gives empty text and is
    // tried again on the next call.
    if (valueText == nullptr) {
        std::string text;
        AppendValueText(text, *this);
        valueText = static_cast<char*>(std::malloc(text.size() + 1));
        if (valueText == nullptr)
            return "";
        std::memcpy(valueText, text.c_str(), text.size() + 1);
    }
    return valueText;
}

const char* RDbKey::StringValue(const char* def) {
    if (type == RDB_UNTYPED)
        LearnType(RDB_STRING);
    return m_value == nullptr ? def : ValueText();
}

// ---------------------------------------------------------------------------
RDbSection& RDbSection::operator=(RDbSection&& other) noexcept {
    if (this == &other)
        return *this;
    // A section is relocatable by byte copy (Array moves its elements that
    // way), so taking over the other's content is exactly such a move.
    this->~RDbSection();
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(RDbSection));
    // After the byte copy both records own the same blocks. Building an empty section over the
    // other, without destroying it first, leaves this one as sole owner.
    new (&other) RDbSection();
    return *this;
}

RDbKey* RDbSection::FindKey(const char* keyName) {
    EnsureIndex();
    RDbKey* first = keys.begin();
    int64_t i = index.Find(keyName, [first](uint32_t pos) { return first[pos].name; });
    return i < 0 ? nullptr : first + i;
}

RDbKey* RDbSection::FindOrAddKey(const char* keyName, size_t nameLength, const void* i_data,
                                 uint32_t nBytes, uint8_t code, bool keepFirst) {
    EnsureIndex();
    // The index is given the position the new key will have, before the key exists. With keepFirst
    // false a key of the same name is appended as well, so duplicates can stand in the array.
    uint32_t position = keys.Count();
    RDbKey* first = keys.begin();
    int64_t found = index.FindOrAdd(keyName, nameLength, position,
                                    [first](uint32_t pos) { return first[pos].name; });
    if (found >= 0 && keepFirst)
        return first + found;
    // Add may move the array, so first must not be used from here on.
    RDbKey& added = keys.Add();
    if (keys.Count() == position) {
        // Out of memory (reported by the array): the index must not keep the
        // position of a key that does not exist.
        indexed = false;
        return &added;  // the array's stand-in element
    }
    added.Create(arena, keyName, nameLength, i_data, nBytes, code);
    return &added;
}

// Rebuilds the name index when AddKey or a failed append has made it stale. A run of 1,000 AddKey
// calls followed by lookups costs one rebuild, while adding and looking up in turn costs one for
// each lookup.
void RDbSection::EnsureIndex() {
    if (indexed)
        return;
    indexed = true;
    index.Clear();
    index.Reserve(keys.Count());
    RDbKey* first = keys.begin();
    for (uint32_t i = 0; i < keys.Count(); i++)
        index.FindOrAdd(first[i].name, std::strlen(first[i].name), i,
                        [first](uint32_t pos) { return first[pos].name; });
}

RDbKey& RDbSection::AddKey(const char* keyName, size_t nameLength, const void* i_data,
                           uint32_t nBytes, uint8_t code) {
    uint32_t position = keys.Count();
    RDbKey& added = keys.Add();
    if (keys.Count() != position)
        added.Create(arena, keyName, nameLength, i_data, nBytes, code);
    indexed = false;
    return added;
}

// ---------------------------------------------------------------------------
void RDb::DestroySections() {
    sections.Clear();
    sectionIndex.Clear();
    // A position kept past the clearing would make ResolveSection index an empty array.
    current = -1;
}

void RDb::Reset() {
    DestroySections();
    name = "";
}

void RDb::Clear() {
    DestroySections();
    revision = 1;
}

RDbSection* RDb::FindSection(const char* sectionName) {
    RDbSection* first = sections.begin();
    int64_t i = sectionIndex.Find(sectionName, [first](uint32_t pos) { return first[pos].Name(); });
    return i < 0 ? nullptr : first + i;
}

RDbSection& RDb::FindOrAddSection(const char* sectionName) {
    RDbSection* found = FindSection(sectionName);
    return found ? *found : AddSection(sectionName, std::strlen(sectionName));
}

RDbSection& RDb::AddSection(const char* sectionName, size_t nameLength) {
    uint32_t position = sections.Count();
    RDbSection& section = sections.Add();
    if (sections.Count() == position)
        return section;  // out of memory: the array's stand-in element
    // The name is given by length and may lack a terminator, so a terminated copy is made for the
    // assignment.
    section.name = std::string(sectionName, nameLength).c_str();
    RDbSection* first = sections.begin();
    sectionIndex.FindOrAdd(sectionName, nameLength, position,
                           [first](uint32_t pos) { return first[pos].Name(); });
    return section;
}

int64_t RDb::ResolveSection(const char* sectionName) {
    // Repeated access to one section costs a single comparison. The cache holds a position rather
    // than a pointer, so it outlives a move of the array; a miss resets it to -1.
    if (current >= 0 && std::strcmp(Section((uint32_t)current).Name(), sectionName) == 0)
        return current;
    RDbSection* section = FindSection(sectionName);
    current = section ? section - sections.begin() : -1;
    return current;
}

// ---------------------------------------------------------------------------
// Getters.

RDbKey* RDb::FindKeyForGet(const char* keyName, const char* sectionName, uint8_t code) {
    if (!R_CHECK(kRDbSource, keyName!=NULL&&sectionName!=NULL))
        return nullptr;
    int64_t s = ResolveSection(sectionName);
    if (s < 0)
        return nullptr;
    RDbKey* key = Section((uint32_t)s).FindKey(keyName);
    // The first typed read settles an untyped key: for a numeric code its text is converted, and
    // later reads find the converted value.
    if (key != nullptr && key->Type() == RDB_UNTYPED)
        key->LearnType(code);
    return key;
}

const char* RDb::GetString(const char* keyName, const char* sectionName, const char* def) {
    RDbKey* key = FindKeyForGet(keyName, sectionName, RDB_STRING);
    return key == nullptr ? def : key->StringValue(def);
}

namespace {

// The first width bytes of a value in memory form, little-endian. A shorter
// value gives what it holds, widened with its sign for the signed 8- and
// 16-bit codes.
uint32_t MemoryBits(const RDbKey& key, uint32_t width) {
    // Extra bytes are ignored: a 4-byte 300 (0x12C) read with width 1 gives 0x2C, which is 44.
    uint32_t n = key.Size() < width ? key.Size() : width;
    uint32_t bits = 0;
    for (uint32_t i = 0; i < n; i++)
        bits |= (uint32_t)key.Value()[i] << (8 * i);
    bool isSigned = key.Type() == RDB_S8 || key.Type() == 12;
    // A one-byte -2 read as 32 bits is 0xFE and becomes 0xFFFFFFFE. With n below width, which is
    // at most 4, the shift stays under 32, where it would be undefined.
    if (n < width && n > 0 && isSigned && (key.Value()[n - 1] & 0x80))
        bits |= ~0u << (8 * n);
    return bits;
}

// An integer getter on a value held as text parses it: 64-bit for the
// unsigned getters, 32-bit for the signed ones.
uint32_t TextBits(const RDbKey& key, uint8_t code) {
    const char* text = (const char*)key.Value();
    // 4000000000 is above the signed 32-bit limit of 2147483647, so it is parsed in 64 bits and
    // then cut to 32 without loss.
    if (code == RDB_U8 || code == RDB_U32)
        return (uint32_t)ParseDecimal64(text);
    return (uint32_t)ParseDecimal32(text);
}

// A numeric getter's reading of a key (after an untyped key took its code).
template <class T>
T NumberOf(const RDbKey* key, T def, uint8_t code) {
    if (key == nullptr || key->Value() == nullptr)
        return def;
    // A key with the string code is parsed anew at each read; the cast then keeps the low bits, so
    // "300" read as 8-bit gives 44.
    uint32_t bits = key->HoldsText() ? TextBits(*key, code) : MemoryBits(*key, sizeof(T));
    return (T)bits;
}

}  // namespace

// T and code go together: sizeof(T) tells MemoryBits how many bytes to read, while code decides
// what an untyped key becomes and how text is parsed. The key has taken its code before NumberOf
// looks at it.
template <class T>
T RDb::GetNumber(const char* keyName, const char* sectionName, T def, uint8_t code) {
    return NumberOf(FindKeyForGet(keyName, sectionName, code), def, code);
}

int32_t RDbKey::S32Value(int32_t def) {
    if (type == RDB_UNTYPED)
        LearnType(RDB_S32);
    return NumberOf(this, def, RDB_S32);
}

uint8_t RDb::GetU8(const char* keyName, const char* sectionName, uint8_t def) {
    return GetNumber<uint8_t>(keyName, sectionName, def, RDB_U8);
}

uint32_t RDb::GetU32(const char* keyName, const char* sectionName, uint32_t def) {
    return GetNumber<uint32_t>(keyName, sectionName, def, RDB_U32);
}

int8_t RDb::GetS8(const char* keyName, const char* sectionName, int8_t def) {
    return GetNumber<int8_t>(keyName, sectionName, def, RDB_S8);
}

int32_t RDb::GetS32(const char* keyName, const char* sectionName, int32_t def) {
    return GetNumber<int32_t>(keyName, sectionName, def, RDB_S32);
}

// ---------------------------------------------------------------------------
// Setters.

RDbKey* RDb::SetValue(const char* keyName, const void* i_data, uint8_t code, uint32_t nBytes,
                      const char* sectionName) {
    if (!R_CHECK(kRDbSource, keyName!=NULL&&sectionName!=NULL))
        return nullptr;
    int64_t s = ResolveSection(sectionName);
    if (s < 0) {
        AddSection(sectionName, std::strlen(sectionName));
        current = sections.Count() - 1;
        s = current;
    }
    RDbSection& section = Section((uint32_t)s);
    size_t length = std::strlen(keyName);
    // FindOrAddKey does not say whether it added. A higher count means Create has stored the
    // value; an unchanged one means a key was found and still needs SetData.
    uint32_t before = section.KeyCount();
    RDbKey* key = section.FindOrAddKey(keyName, length, i_data, nBytes, code, true);
    if (section.KeyCount() == before)
        key->SetData(i_data, nBytes, code);  // an existing key keeps its place
    return key;
}

void RDb::SetU8(const char* keyName, uint8_t value, const char* sectionName) {
    SetValue(keyName, &value, RDB_U8, 1, sectionName);
}

void RDb::SetS8(const char* keyName, int8_t value, const char* sectionName) {
    SetValue(keyName, &value, RDB_S8, 1, sectionName);
}

void RDb::SetU32(const char* keyName, uint32_t value, const char* sectionName) {
    // Lowest byte first on every machine, as MemoryBits reads it: 0x12345678 is stored as 78 56 34
    // 12.
    uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                        (uint8_t)(value >> 24)};
    SetValue(keyName, bytes, RDB_U32, 4, sectionName);
}

void RDb::SetS32(const char* keyName, int32_t value, const char* sectionName) {
    uint32_t bits = (uint32_t)value;
    uint8_t bytes[4] = {(uint8_t)bits, (uint8_t)(bits >> 8), (uint8_t)(bits >> 16),
                        (uint8_t)(bits >> 24)};
    SetValue(keyName, bytes, RDB_S32, 4, sectionName);
}

void RDb::SetString(const char* keyName, const char* value, const char* sectionName) {
    if (value == nullptr)
        value = "";
    // The terminating zero counts as part of the value, so "abc" takes 4 bytes and "" takes one. A
    // size of zero would leave the key without a value, and GetString would return its default
    // instead of the empty string.
    SetValue(keyName, value, RDB_STRING, (uint32_t)std::strlen(value) + 1, sectionName);
}
