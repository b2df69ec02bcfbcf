/*
 * Reads the project's word list into Windows-1252 words and appends new ones without disturbing
 * what the file already holds. Both public operations go through ReadListText, which loads the
 * bytes, settles the encoding and line end, and decodes them. ListFile carries the raw bytes next
 * to those findings, so that AddToWordList can extend the original bytes and need not encode the
 * whole list again. Errors travel as strings: "" means success, and anything else is the reason to
 * show.
 */
#include "src/Spelling/WordList.h"

#include <algorithm>

#include "Common/String/UnicodeDecode.h"
#include "PC/File/FileIO.h"
#include "src/Encoding.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/WordListFile.h"

namespace {

// A word list is a few thousand words; anything far larger is another file.
constexpr int kLargestWordList = 16 << 20;

// The defaults describe a list that does not exist yet: no bytes, UTF-8 without a mark, LF line
// ends.
struct ListFile {
    std::string bytes;  // as on disk
    TextEncoding encoding = TEXT_UTF8;
    size_t markLength = 0;
    std::string lineEnd = "\n";
};

// Is bytes valid UTF-8 with at least one character beyond ASCII?
bool IsUtf8BeyondAscii(const std::string& bytes) {
    bool beyond = false;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char lead = (unsigned char)bytes[i];
        // 99 marks a byte that cannot start a character: a stray continuation byte, 0xC0 and 0xC1
        // (overlong forms only), or anything above 0xF4.
        size_t extra = lead < 0x80                    ? 0
                       : lead >= 0xC2 && lead <= 0xDF ? 1
                       : lead >= 0xE0 && lead <= 0xEF ? 2
                       : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                      : 99;
        // The last continuation byte is at i + extra and must lie inside the text, so a sequence
        // cut off by the end of the file is refused.
        if (extra == 99 || (extra > 0 && i + extra >= bytes.size()))
            return false;
        for (size_t k = 1; k <= extra; k++) {
            if (((unsigned char)bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        beyond = beyond || extra > 0;
        i += extra + 1;
    }
    return beyond;
}

std::string ReadListFile(const std::string& path, ListFile* file) {
    RFile in;
    if (in.Open(path.c_str(), RFILE_READ) != 0) {
        // Missing and empty files succeed with the ListFile left at its defaults, which is how the
        // first added word creates the list.
        if (in.Fault() == RFILE_FAULT_EMPTY || in.Fault() == RFILE_FAULT_MISSING)
            return "";
        return FileFaultRefusal(path, in.Fault(), in.FaultErrno());
    }
    // Checked before the buffer is sized, so a huge file is refused without allocating memory for
    // it.
    if (in.Size() > kLargestWordList)
        return path + ": is too large for a word list (16 MB at most)";
    file->bytes.resize((size_t)in.Size());
    int got = in.Read(&file->bytes[0], in.Size());
    if (got != in.Size() || in.Fault() != RFILE_FAULT_NONE)
        return FileFaultRefusal(path, RFILE_FAULT_READ_ERROR, in.FaultErrno());
    file->encoding = DetectByteOrderMark(file->bytes.data(), file->bytes.size(), &file->markLength);
    // Without a UTF-8 reading the file stays Windows-1252: an é stored as C3 A9 makes it UTF-8, a
    // lone E9 before a line end does not. Pure ASCII fits both, and calling it UTF-8 decides how a
    // first accented word is written.
    if (file->encoding == TEXT_CP1252 &&
        (IsUtf8BeyondAscii(file->bytes) ||
         std::all_of(file->bytes.begin(), file->bytes.end(),
                     [](char c) { return (unsigned char)c < 0x80; })))
        file->encoding = TEXT_UTF8;  // plain ASCII is taken as UTF-8 too
    if (file->bytes.find("\r\n") != std::string::npos)
        file->lineEnd = "\r\n";
    return "";
}

// The file's text as Windows-1252 bytes, or the refusal.
std::string DecodeList(const std::string& path, const ListFile& file, std::string* text) {
    text->clear();
    const char* start = file.bytes.data() + file.markLength;
    size_t length = file.bytes.size() - file.markLength;
    if (file.encoding == TEXT_CP1252) {
        text->assign(start, length);
    } else {
        DecodeOutcome outcome = DecodeToCp1252(file.encoding, start, length, *text);
        std::string name = TextEncodingName(file.encoding);
        // Decoding starts after the byte-order mark, so its length is added back to give an offset
        // from the start of the file.
        if (outcome.invalid)
            return path + ": byte " + std::to_string(outcome.invalidOffset + file.markLength) +
                   " is not " + name + "; save the file again in UTF-8 or in Windows-1252";
        if (outcome.unmappable)
            return path + ": holds a character that the project's texts (Windows-1252) cannot " +
                   "hold; remove the word that has it";
    }
    if (text->find('\0') != std::string::npos)
        return path + ": holds a zero byte; it is no text file";
    return "";
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    // With "<=" the text after the last line break is also visited; when it is empty it is dropped
    // like any blank line.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Trimming '\r' lets CRLF and LF files give the same words. Spaces inside a line remain,
        // so one entry may hold several words.
        size_t first = line.find_first_not_of(" \t\r");
        size_t last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos)
            words.push_back(line.substr(first, last - first + 1));
        at = end + 1;
    }
    return words;
}

}  // namespace

std::string WordListPath(const std::string& textFolder) {
    return textFolder + WORD_LIST_FILE;
}

namespace {

// The list file read whole and decoded; "" or why it cannot be used.
std::string ReadListText(const std::string& path, ListFile* file, std::string* text) {
    std::string refusal = ReadListFile(path, file);
    if (refusal.empty())
        refusal = DecodeList(path, *file, text);
    return refusal;
}

}  // namespace

std::string ReadWordList(const std::string& textFolder, std::vector<std::string>* words) {
    words->clear();
    std::string path = WordListPath(textFolder);
    ListFile file;
    std::string text;
    std::string refusal = ReadListText(path, &file, &text);
    if (refusal.empty())
        *words = WordsOf(text);
    return refusal;
}

std::string AddToWordList(const std::string& textFolder, const std::string& word) {
    std::string path = WordListPath(textFolder);
    ListFile file;
    std::string text;
    std::string refusal = ReadListText(path, &file, &text);
    if (!refusal.empty())
        return refusal;
    std::vector<std::string> words = WordsOf(text);
    // The comparison is exact, capitals included. It comes before the encoding test, so a word
    // already listed succeeds even in a file that cannot be added to.
    if (std::find(words.begin(), words.end(), word) != words.end())
        return "";
    if (file.encoding != TEXT_CP1252 && file.encoding != TEXT_UTF8)
        return path + ": is written in " + TextEncodingName(file.encoding) +
               "; save it in UTF-8 to add words to it";
    std::string bytes = file.bytes;
    // Without this, adding "bar" to a file that ends in "foo" would make "foobar"; with it the
    // file ends "foo", line end, "bar", line end.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += file.lineEnd;
    bytes += (file.encoding == TEXT_UTF8 ? Cp1252ToUtf8(word) : word) + file.lineEnd;
    RFile out;
    // The steps stop at the first failure, and a failed Close is reported just like a failed
    // Write.
    if (out.Open(path.c_str(), RFILE_WRITE) != 0 || !out.Write(bytes.data(), (int)bytes.size()) ||
        !out.Close())
        return path + ": could not be written";
    return "";
}
