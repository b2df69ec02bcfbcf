// The text form of the settings database: reading and writing kinds RDB_CFG
// and RDB_INI.
//
//   [Section]
//   Name,13=42          typed line: name ',' type code '=' value
//   Name=42             untyped line (older files): the database becomes revision 0
//   # comment
//
// Lines end with CR LF when written; reading also accepts a bare LF.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "Common/Core/Prefetch.h"
#include "Common/Debug/Log.h"
#include "Common/File/ConflictMarkers.h"
#include "Common/File/RDb.h"
#include "Common/File/RDbTextWriter.h"
#include "Common/File/RDbValue.h"
#include "Common/String/RFileName.h"
#include "PC/File/ContentHash.h"
#include "PC/File/FileIO.h"

namespace {

// Output is assembled in blocks of this size and handed to the file in one
// call each, so a file of 100,000 lines costs a handful of writes.
constexpr size_t kWriteBlock = 256 * 1024;

const char kFileInfo[] = "FILE_INFO";

bool IsTextKind(int kind) {
    return kind == RDB_CFG || kind == RDB_INI;
}

// A key line split into its parts; text points at the line as read, or at
// its trimmed copy when a comment was cut off.
struct KeyLine {
    std::string trimmed;
    const char* text;
    const char* equals;
    const char* comma;  // the first ',' before the '=', or null

    const char* end;  // the line's terminator

    // Only a ',' before the '=' matters (it separates name and type code), so
    // the value, the longest part, is scanned once.
    void Locate(const char* line, size_t len) {
        text = line;
        end = line + len;
        equals = (const char*)std::memchr(line, '=', len);
        comma = equals ? (const char*)std::memchr(line, ',', (size_t)(equals - line)) : nullptr;
    }

    // '#' more than one byte after the '=' starts a comment: the line is cut
    // there and trimmed of spaces, tabs, CR and LF at both ends.
    void CutComment(size_t len) {
        const char* hash = (const char*)std::memchr(text, '#', len);
        if (hash == nullptr || hash <= equals + 1)
            return;
        const char* start = text;
        const char* end = hash;
        const char* blanks = " \t\r\n";
        while (end > start && std::strchr(blanks, end[-1]))
            end--;
        while (start < end && std::strchr(blanks, *start))
            start++;
        trimmed.assign(start, end);
        Locate(trimmed.c_str(), trimmed.size());
    }
};

// Hands out a file's lines a block at a time, each terminated in place: a
// line ends at a line feed, and a carriage return right before it (or as the
// file's last byte) is dropped; any other carriage return belongs to the line.
// Reading in large blocks into one reused buffer and splitting with memchr
// costs no allocation or call per byte or per line, and never holds the whole
// file. A file decoded beforehand is handed over whole instead.
}  // namespace

class RDbLineReader {
public:
    explicit RDbLineReader(RFile& file) : file(&file), total((size_t)file.Size()) {}
    explicit RDbLineReader(const std::string& content) : total(content.size()), atEnd(true) {
        Reserve(content.size() + 1);
        std::memcpy(data.get(), content.data(), content.size());
        size = content.size();
        NoteZeroByte(0);
    }

    // The next line, or null at the end. length is the count of its bytes
    // before the first zero byte, if any (heldZero tells), or all of them.
    char* Next(size_t* length, bool* heldZero) {
        for (;;) {
            char* feed = (char*)std::memchr(data.get() + start, '\n', size - start);
            if (feed == nullptr && !atEnd) {
                ReadBlock();
                continue;
            }
            if (feed == nullptr && start >= size)
                return nullptr;
            char* line = data.get() + start;
            char* end = feed ? feed : data.get() + size;
            start = (size_t)(end - data.get()) + (feed ? 1 : 0);
            if (end > line && end[-1] == '\r')
                end--;
            *heldZero = zeroAt < (size_t)(end - data.get());
            *length = *heldZero ? std::strlen(line) : (size_t)(end - line);
            *end = 0;
            if (*heldZero && zeroAt < start)
                NoteZeroByte(start);
            return line;
        }
    }

    // How many more lines to expect, judged by the lines and bytes passed so
    // far (the file's size is known from the start).
    size_t LinesAhead(size_t linesPassed) const {
        size_t passed = consumed + start;
        if (passed == 0 || passed >= total)
            return 0;
        return (size_t)((double)linesPassed * (double)(total - passed) / (double)passed);
    }

    // The bytes read from the file so far (none for a reader of content).
    const ContentHash& ReadHash() const { return hash; }

private:
    // Room for n bytes; what the buffer holds is kept.
    void Reserve(size_t n) {
        if (n <= capacity)
            return;
        size_t grown = std::max(n, capacity * 2);
        std::unique_ptr<char[]> larger(new char[grown]);
        if (size > 0)
            std::memcpy(larger.get(), data.get(), size);
        data = std::move(larger);
        capacity = grown;
    }

    // Keeps the unfinished line and appends the next block of the file.
    void ReadBlock() {
        size_t moved = start;
        size_t kept = size - start;
        if (kept > 0 && start > 0)
            std::memmove(data.get(), data.get() + start, kept);
        consumed += start;
        size = kept;
        start = 0;
        Reserve(kept + kReadBlock + 1);  // one byte more for the last line's terminator
        int got = file->Read(data.get() + kept, (int)kReadBlock);
        if (got > 0)
            hash.Add(data.get() + kept, (size_t)got);  // while the block is in the cache
        size = kept + (size_t)(got > 0 ? got : 0);
        atEnd = got <= 0;
        if (zeroAt != kNone)
            zeroAt -= moved;  // it lies in the kept line: every earlier one was passed
        else
            NoteZeroByte(kept);
    }

    // Where the first zero byte at or after from lies: one scan of a whole
    // block, so that lines without one need no scan of their own.
    void NoteZeroByte(size_t from) {
        const void* zero = std::memchr(data.get() + from, 0, size - from);
        zeroAt = zero ? (size_t)((const char*)zero - data.get()) : kNone;
    }

    static constexpr size_t kReadBlock = 1 << 20;
    static constexpr size_t kNone = (size_t)-1;
    RFile* file = nullptr;
    ContentHash hash;
    size_t zeroAt = kNone;  // offset of the next zero byte in data, or kNone
    std::unique_ptr<char[]> data{new char[1]};
    size_t capacity = 1;
    size_t size = 0;
    size_t start = 0;
    size_t total = 0;     // bytes of the whole file
    size_t consumed = 0;  // bytes of the file moved out of data before start
    bool atEnd = false;
};

void RDb::ParseText(RDbLineReader& lines) {
    int64_t target = -1;  // the section that receives the keys that follow
    size_t len = 0;       // a zero byte ends the line's content
    bool heldZero = false;
    while (const char* text = lines.Next(&len, &heldZero)) {
        lastRead.lines++;
        if (heldZero && lastRead.zeroByteLine == 0)
            lastRead.zeroByteLine = lastRead.lines;
        if (len == 0 || text[0] == '#')
            continue;
        if (lastRead.conflictMarkerLine == 0 && IsConflictMarkerLine(text, len))
            lastRead.conflictMarkerLine = lastRead.lines;
        if (text[0] == '[') {
            const char* close = (const char*)std::memchr(text, ']', len);
            if (close != nullptr) {
                // A header line is only a header: a key taken from it would be
                // written back as a second header and never found again. One
                // that goes on with a key (lines broken by lone CRs) is noted.
                if (std::memchr(close, '=', len - (size_t)(close - text)) != nullptr &&
                    lastRead.joinedHeaderLine == 0)
                    lastRead.joinedHeaderLine = lastRead.lines;
                AddSection(text + 1, (size_t)(close - text - 1));
                target = sections.Count() - 1;
                lastRead.sectionLines.push_back(lastRead.lines);
                continue;
            }
        }
        KeyLine key;
        key.Locate(text, len);
        if (key.equals == nullptr) {
            lastRead.linesWithoutKey.push_back(lastRead.lines);
            continue;
        }
        bool commaFirst = key.comma != nullptr;
        if (!commaFirst)
            revision = 0;
        // The type is read from the line as it stands: the decimal between the
        // first ',' and the first '=', low 8 bits (so "K,035=" is code 35).
        bool typed = commaFirst && key.comma != text;
        uint8_t code = typed ? (uint8_t)ParseDecimal32(key.comma + 1) : (uint8_t)RDB_UNTYPED;
        // A text of code 35 is kept whole: "Player #1" survives a save.
        if (!(typed && code == RDB_STRING))
            key.CutComment(len);
        if (target < 0) {
            lastRead.keysOutsideSections++;
            LogError(LOG_CAT_LIBRARY, "Null section, skipping key!!\n");
            continue;
        }
        const char* nameEnd = typed ? key.comma : key.equals;
        if (nameEnd < key.text)  // the cut moved the comma to the line's start
            nameEnd = key.text;
        RDbSection& section = Section((uint32_t)target);
        // A section of a hundred thousand keys would otherwise grow by
        // doubling, copying its keys again at every step: once it is large,
        // it takes room for the rest of the file at once.
        if (section.keys.Count() == section.keys.Capacity() && section.keys.Count() >= 1024)
            section.keys.SetCapacity((uint32_t)std::min<size_t>(
                UINT32_MAX / 2, section.keys.Count() + lines.LinesAhead(lastRead.lines) +
                                    section.keys.Count() / 8 + 64));
        lastRead.keyLines.push_back(lastRead.lines);
        size_t nameLength = (size_t)(nameEnd - key.text);
        const char* value = key.equals + 1;
        if (FormOfType(code) == RDbForm::Text) {
            // The common case, a text: name and value go into the key at once.
            section.AddKey(key.text, nameLength, value, (uint32_t)(key.end - value) + 1, code);
        } else {
            StoreValueFromText(section.AddKey(key.text, nameLength, nullptr, 0, 0), code, value);
        }
    }
}

namespace {

// 1-based number of the line that holds offset: lines end at LF.
uint32_t LineAt(const std::string& text, size_t offset) {
    size_t end = offset < text.size() ? offset : text.size();
    return 1 + (uint32_t)std::count(text.begin(), text.begin() + (std::ptrdiff_t)end, '\n');
}

// The key name of the line that holds offset: the text before its first ','
// or '='; "" for a header, a comment or a line without '='.
std::string KeyNameAt(const std::string& text, size_t offset) {
    size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    start = start == std::string::npos || offset == 0 ? 0 : start + 1;
    size_t end = text.find('\n', offset);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    size_t equals = line.find('=');
    if (line.empty() || line[0] == '[' || line[0] == '#' || equals == std::string::npos)
        return "";
    return line.substr(0, std::min(equals, line.find(',')));
}

}  // namespace

// The encoding a byte-order mark at the file's start announces, and the mark's
// length; the file is left at its start.
TextEncoding RDb::PeekEncoding(RFile& file, size_t* markLength) {
    char first[4];
    int got = file.Read(first, (int)sizeof first);
    file.Seek(0, SEEKSTART);
    return DetectByteOrderMark(first, got > 0 ? (size_t)got : 0, markLength);
}

// Reads the whole of a file that starts with a byte-order mark of markLength
// bytes and decodes it into Windows-1252, noting what could not be decoded.
std::string RDb::DecodeContent(RFile& file, size_t markLength) {
    std::string raw((size_t)file.Size(), '\0');
    raw.resize((size_t)file.Read(raw.data(), file.Size()));
    ContentHash hash;
    hash.Add(raw.data(), raw.size());
    lastRead.contentHash = hash.Value();
    lastRead.contentBytes = hash.Length();
    markLength = std::min(markLength, raw.size());  // a file cut short since the peek
    std::string content;
    DecodeOutcome outcome = DecodeToCp1252(lastRead.encoding, raw.data() + markLength,
                                           raw.size() - markLength, content);
    lastRead.invalidEncoding = outcome.invalid;
    lastRead.invalidOffset = outcome.invalidOffset + markLength;
    if (outcome.unmappable) {
        lastRead.unmappable = true;
        lastRead.badChar = outcome.badChar;
        lastRead.badCharLine = LineAt(content, outcome.badOffset);
        lastRead.badCharKey = KeyNameAt(content, outcome.badOffset);
    }
    return content;
}

void RDb::LoadContent(RFile& file) {
    size_t markLength = 0;
    lastRead.encoding = PeekEncoding(file, &markLength);
    if (lastRead.encoding == TEXT_CP1252) {
        RDbLineReader lines(file);
        ParseText(lines);
        lastRead.contentHash = lines.ReadHash().Value();
        lastRead.contentBytes = lines.ReadHash().Length();
    } else {
        RDbLineReader lines(DecodeContent(file, markLength));
        ParseText(lines);
    }
    if (file.Fault() != RFILE_FAULT_NONE) {
        lastRead.fault = file.Fault();
        lastRead.faultErrno = file.FaultErrno();
    }
}

int RDb::Read(const char* path, int kind) {
    if (path == nullptr)
        return ReadExactly(path, kind);  // reported there
    std::string fileName = path;
    if (fileName.size() < (size_t)PathString::Capacity() && *RFileName::GetFileExt(path) == 0)
        fileName += RDbFileExt(kind);
    return ReadExactly(fileName.c_str(), kind);
}

int RDb::ReadExactly(const char* path, int kind) {
    if (!R_CHECK(kRDbSource, path!=NULL&&kind>=RDB_BIN_PC&&kind<=RDB_INI))
        return 0;
    Clear();
    lastRead = RDbReadReport();
    if (!IsTextKind(kind))
        return 0;  // the binary forms belong to game platforms
    std::string fileName = path;
    if (fileName.size() >= (size_t)PathString::Capacity())
        return 0;
    RFile file;
    if (file.Open(fileName.c_str(), RFILE_READ) != 0) {
        lastRead.fault = file.Fault();
        lastRead.faultErrno = file.FaultErrno();
        return 0;
    }
    name = fileName.c_str();
    LoadContent(file);
    // Lookups after a read start from the first section of each name.
    current = -1;
    if (revision > 0)
        revision = GetS32("__rev", kFileInfo, 0);
    file.Close();
    return 1;
}

uint32_t RDb::LineOfKey(uint32_t s, uint32_t k) const {
    if (s >= lastRead.sectionLines.size() || s >= sections.Count())
        return 0;
    size_t at = k;
    for (uint32_t before = 0; before < s; before++)
        at += sections[before].KeyCount();
    return at < lastRead.keyLines.size() ? lastRead.keyLines[at] : 0;
}

namespace {

void AppendDecimal(std::string& out, unsigned value) {
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A key's line: its name, its type code and its value's text, which
// appendValue adds. Names that the typed line could not give back are written
// as comments, empty lines or untyped lines, as they were read.
template <class AppendValue>
void AppendLine(std::string& out, std::string_view keyName, uint8_t type,
                const AppendValue& appendValue) {
    if (keyName.empty() || keyName[0] == '#') {
        // A comment line set by a program, or an empty line.
        out += keyName;
    } else if (keyName[0] == ',') {
        // The typed form would be read back under another name ("," + name +
        // ",13"); the untyped form keeps the name and the value's text.
        out += keyName;
        out += '=';
        appendValue();
    } else {
        out += keyName;
        out += ',';
        AppendDecimal(out, type);
        out += '=';
        appendValue();
    }
    out += "\r\n";
}

void AppendKeyLine(std::string& out, const RDbKey& key) {
    AppendLine(out, key.Name(), key.Type(), [&] { AppendValueText(out, key); });
}

void AppendSectionLine(std::string& out, const char* name, bool first) {
    if (!first)
        out += "\r\n";
    out += '[';
    out += name;
    out += "]\r\n";
}

}  // namespace

bool RDb::WriteText(RFile& file) {
    std::string out;
    out.reserve(kWriteBlock + 4096);
    auto flush = [&file, &out]() {
        bool ok = out.empty() || file.Write(out.data(), (int)out.size());
        out.clear();
        return ok;
    };
    for (uint32_t s = 0; s < sections.Count(); s++) {
        const RDbSection& section = Section(s);
        AppendSectionLine(out, section.Name(), s == 0);
        for (uint32_t k = 0; k < section.KeyCount(); k++) {
            // Values set one by one lie scattered in the heap: the one a few
            // keys ahead is asked for while this one is written.
            if (k + 8 < section.KeyCount())
                PrefetchForRead(section.Key(k + 8).Value());
            AppendKeyLine(out, section.Key(k));
            if (out.size() >= kWriteBlock && !flush())
                return false;
        }
    }
    return flush();
}

int RDb::Write(const char* path, int kind) {
    if (!R_CHECK(kRDbSource, path!=NULL&&kind>=RDB_BIN_PC&&kind<=RDB_INI))
        return 0;
    if (sections.Count() == 0)
        return 1;
    if (!IsTextKind(kind))
        return 0;  // the binary forms belong to game platforms
    std::string fileName = std::string(path) + RDbFileExt(kind);
    if (fileName.size() >= (size_t)PathString::Capacity())
        return 0;
    RFile file;
    if (file.Open(fileName.c_str(), RFILE_WRITE) != 0)
        return 0;
    if (std::strcmp(Section(sections.Count() - 1).Name(), kFileInfo) != 0) {
        SetS32("__rev", revision, kFileInfo);
        SetS32("TargetPlatform", kind, kFileInfo);
    }
    bool written = WriteText(file);
    // The target is replaced only when every byte reached the temporary file.
    bool closed = file.Close();
    return written && closed ? 1 : 0;
}

// ---------------------------------------------------------------------------
// RDbTextWriter

bool RDbTextWriter::Open(const char* path, int kind) {
    m_failed = true;
    if (path == nullptr || !IsTextKind(kind))
        return false;
    std::string fileName = std::string(path) + RDbFileExt(kind);
    if (fileName.size() >= (size_t)PathString::Capacity() ||
        m_file.Open(fileName.c_str(), RFILE_WRITE) != 0)
        return false;
    m_kind = kind;
    m_sections = 0;
    m_failed = false;
    m_out.clear();
    m_out.reserve(kWriteBlock + 4096);
    return true;
}

void RDbTextWriter::AddSection(const char* name) {
    AppendSectionLine(m_out, name, m_sections++ == 0);
}

void RDbTextWriter::AddString(std::string_view name, std::string_view text) {
    AppendLine(m_out, name, RDB_STRING, [&] { m_out += text; });
    if (m_out.size() >= kWriteBlock)
        Flush();
}

void RDbTextWriter::Flush() {
    if (!m_failed && !m_out.empty() && !m_file.Write(m_out.data(), (int)m_out.size()))
        m_failed = true;
    m_out.clear();
}

bool RDbTextWriter::Finish() {
    if (!m_file.IsOpen())
        return false;
    // The closing section RDb::Write adds to a database of revision 1.
    RDb info;
    info.SetS32("__rev", 1, kFileInfo);
    info.SetS32("TargetPlatform", m_kind, kFileInfo);
    const RDbSection& section = info.Section(0);
    AppendSectionLine(m_out, section.Name(), m_sections++ == 0);
    for (uint32_t k = 0; k < section.KeyCount(); k++)
        AppendKeyLine(m_out, section.Key(k));
    Flush();
    // A write that fell short has doomed the replacement already.
    bool closed = m_file.Close();
    return closed && !m_failed;
}
