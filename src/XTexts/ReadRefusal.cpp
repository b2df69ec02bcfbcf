/*
 * Turns the report that RDb keeps of its last read into a one-line refusal or notice, with an
 * empty string meaning there is nothing to say. ReadRefusal looks at faults of opening and reading
 * first and at the content only when there are none. UnderstoodRefusal then judges the sections of
 * a file that passed, and ConversionNotice refuses nothing but tells of a change of encoding.
 */
#include "src/XTexts/ReadRefusal.h"

#include <cstdio>
#include <cstring>

#include "Common/File/RDb.h"

namespace {

std::string SystemError(int err) {
    return err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string();
}

// At least four hex digits, more when needed: 0x3B1 gives "U+03B1" and 0x1F600 gives "U+1F600".
std::string CodePoint(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", (unsigned)c);
    return text;
}

}  // namespace

std::string FileFaultRefusal(const std::string& path, int fault, int faultErrno) {
    switch (fault) {
        case RFILE_FAULT_NOT_FILE:
            return path +
                   ": is not a regular file (a folder, FIFO, socket or device); put the "
                   "file itself in its place";
        case RFILE_FAULT_BROKEN_LINK:
            return path +
                   ": is a link to a file that does not exist; restore the file or "
                   "remove the link";
        case RFILE_FAULT_UNREADABLE:
            return path + ": cannot be read" + SystemError(faultErrno) +
                   "; give the program permission to read it";
        case RFILE_FAULT_TOO_LARGE:
            return path + ": is too large to be read (2 GB at most)";
        case RFILE_FAULT_READ_ERROR:
            return path + ": could not be read to its end" + SystemError(faultErrno) +
                   "; check the disk and open the project again";
        // No fault, and each code not listed above, counts as no refusal.
        default:
            return "";
    }
}

namespace {

std::string FaultRefusal(const std::string& path, const RDbReadReport& read) {
    return FileFaultRefusal(path, read.fault, read.faultErrno);
}

// Only the first finding is told, so a file with several needs several rounds. The encoding comes
// first. For the line numbers tested below, 0 means that nothing was found.
std::string ContentRefusal(const std::string& path, const RDbReadReport& read) {
    std::string encoding = TextEncodingName(read.encoding);
    if (read.invalidEncoding)
        return path + ": starts with a " + encoding + " byte-order mark, but byte " +
               std::to_string(read.invalidOffset) + " is not " + encoding +
               "; save the file again in " + encoding + " or in Windows-1252";
    if (read.unmappable) {
        // The key is named when the report has one; otherwise the line number alone has to locate
        // the character.
        std::string where = read.badCharKey.empty()
                                ? "line " + std::to_string(read.badCharLine)
                                : "the text \"" + read.badCharKey + "\" (line " +
                                      std::to_string(read.badCharLine) + ")";
        return path + ": " + where + " holds the character " + CodePoint(read.badChar) +
               ", which has no place in Windows-1252; replace it and open the project again";
    }
    if (read.conflictMarkerLine != 0)
        return path + ": unresolved merge conflict at line " +
               std::to_string(read.conflictMarkerLine) + "; resolve it and open the project again";
    if (read.zeroByteLine != 0)
        return path + ": line " + std::to_string(read.zeroByteLine) +
               " holds a zero byte, so this is not a text file the editor can read; save it "
               "as text in Windows-1252, or as UTF-8 or UTF-16 with a byte-order mark";
    if (read.joinedHeaderLine != 0)
        return path + ": line " + std::to_string(read.joinedHeaderLine) +
               " holds a section header and a key together (lines broken by lone carriage "
               "returns?); save the file with CR LF or LF line breaks";
    return "";
}

}  // namespace

std::string ReadRefusal(const std::string& path, const RDb& db) {
    const RDbReadReport& read = db.LastRead();
    std::string refusal = FaultRefusal(path, read);
    return refusal.empty() ? ContentRefusal(path, read) : refusal;
}

std::string UnderstoodRefusal(const std::string& path, const RDb& db,
                              std::initializer_list<const char*> sections) {
    // Starts from the keys that stand outside any section, so a file whose only header is damaged
    // still counts as holding something.
    uint32_t keyLines = db.LastRead().keysOutsideSections;
    bool readable = false;
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        const RDbSection& section = db.Section(s);
        // Names must match exactly, including case. One wanted section is enough, even if it holds
        // no keys.
        for (const char* name : sections)
            readable = readable || std::strcmp(section.Name(), name) == 0;
        // FILE_INFO keys do not count as content. With 1 key outside sections, 3 in FILE_INFO and
        // 2 in an unknown section, keyLines ends at 3.
        if (std::strcmp(section.Name(), "FILE_INFO") != 0)
            keyLines += section.KeyCount();
    }
    // A file without countable keys passes too, since nothing would be lost by ignoring it.
    if (readable || keyLines == 0)
        return "";
    // Two wanted sections A and B are joined as "[A] or [B]".
    std::string names;
    for (const char* name : sections)
        names += std::string(names.empty() ? "" : " or ") + "[" + name + "]";
    return path + ": was not understood: it holds " + std::to_string(keyLines) +
           (keyLines == 1 ? " key line" : " key lines") + " but no " + names +
           " section; mend the file's section header and open the project again";
}

std::string ConversionNotice(const std::string& path, const RDb& db) {
    TextEncoding encoding = db.LastRead().encoding;
    if (encoding == TEXT_CP1252)
        return "";
    return path + ": read as " + TextEncodingName(encoding) +
           " (byte-order mark); the next save writes it in Windows-1252";
}
