#include "src/Exchange/PoFormat.h"

#include <gettext-po.h>

#include <cctype>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "PC/File/MemoryFile.h"

namespace {

// The library reports problems through a handler that must not return on a
// fatal one; the handler leaves through longjmp back to the one call that
// set it up. Only plain C frames lie between the two.
std::jmp_buf gFatalJump;
char gFirstError[512];
int gErrorCount;

void Record(int severity, const char* filename, size_t lineno, const char* text) {
    if (severity == PO_SEVERITY_WARNING)
        return;
    if (gErrorCount++ == 0) {
        if (filename != nullptr && lineno != (size_t)-1)
            std::snprintf(gFirstError, sizeof(gFirstError), "line %zu: %s", lineno,
                          text ? text : "");
        else
            std::snprintf(gFirstError, sizeof(gFirstError), "%s", text ? text : "");
        // Keep the message to one line.
        gFirstError[std::strcspn(gFirstError, "\n")] = 0;
    }
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::longjmp(gFatalJump, 1);
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int,
            const char* text) {
    Record(severity, filename, lineno, text);
}

void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
             const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
    Record(severity, filename1, lineno1, text1);
}

const struct po_xerror_handler kHandler = {XError, XError2};

void StartErrors() {
    gErrorCount = 0;
    gFirstError[0] = 0;
}

// Only trivially destructible locals here: a fatal error jumps back into
// this frame.
po_file_t GuardedRead(const char* path) {
    StartErrors();
    if (setjmp(gFatalJump) != 0)
        return nullptr;
    return po_file_read(path, &kHandler);
}

bool GuardedWrite(po_file_t file, const char* path) {
    StartErrors();
    if (setjmp(gFatalJump) != 0)
        return false;
    po_file_write(file, path, &kHandler);
    return gErrorCount == 0;
}

// The export's time, as PO files give it.
std::string RevisionDate() {
    char text[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc;
    if (gmtime_r(&now, &utc) != nullptr)
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

std::string HeaderText(const ExchangeDocument& document) {
    return "Project-Id-Version: " + document.project +
           "\n"
           "PO-Revision-Date: " +
           RevisionDate() +
           "\n"
           "Last-Translator: \n"
           "Language-Team: " +
           document.languageName +
           "\n"
           "Language: " +
           document.language +
           "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Source-Language: " +
           document.sourceLanguage +
           "\n"
           "X-Generator: Scrivane\n";
}

// gettext refuses a translated message unless msgid and msgstr both begin,
// and both end, with a line break or neither does.
bool LineBreakEndsDiffer(const std::string& source, const std::string& translation) {
    if (translation.empty())
        return false;
    bool sourceBegins = !source.empty() && source.front() == '\n';
    bool sourceEnds = !source.empty() && source.back() == '\n';
    return sourceBegins != (translation.front() == '\n') ||
           sourceEnds != (translation.back() == '\n');
}

po_message_t Insert(po_message_iterator_t iterator, const char* context, const std::string& msgid,
                    const std::string& msgstr, const std::string& comment) {
    po_message_t message = po_message_create();
    if (context != nullptr)
        po_message_set_msgctxt(message, context);
    po_message_set_msgid(message, msgid.c_str());
    po_message_set_msgstr(message, msgstr.c_str());
    if (!comment.empty())
        po_message_set_extracted_comments(message, comment.c_str());
    po_message_insert(iterator, message);
    return message;
}

std::string Field(const char* header, const char* name) {
    if (header == nullptr)
        return "";
    char* value = po_header_field(header, name);
    std::string text = value ? value : "";
    std::free(value);
    return text;
}

// The charset of the header's Content-Type; "" when there is none.
std::string Charset(const char* header) {
    std::string type = Field(header, "Content-Type");
    size_t at = type.find("charset=");
    if (at == std::string::npos)
        return "";
    std::string charset = type.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of("; \t"));
    for (char& c : charset)
        c = (char)std::toupper((unsigned char)c);
    return charset;
}

bool ReadableCharset(const std::string& charset) {
    // "CHARSET" is the placeholder of a template nobody has filled in.
    return charset.empty() || charset == "UTF-8" || charset == "UTF8" || charset == "ASCII" ||
           charset == "US-ASCII" || charset == "CHARSET";
}

// The library's message_free (gettext 0.21) forgets msgctxt, while setting a
// new one frees the old: every context is cleared before the file is freed.
void FreeFile(po_file_t po) {
    po_message_iterator_t iterator = po_message_iterator(po, nullptr);
    while (po_message_t message = po_next_message(iterator))
        po_message_set_msgctxt(message, nullptr);
    po_message_iterator_free(iterator);
    po_file_free(po);
}

void ReadMessages(po_file_t po, ImportFile& file) {
    po_message_iterator_t iterator = po_message_iterator(po, nullptr);
    while (po_message_t message = po_next_message(iterator)) {
        const char* context = po_message_msgctxt(message);
        const char* msgid = po_message_msgid(message);
        if (po_message_is_obsolete(message) || (context == nullptr && *msgid == 0))
            continue;
        ImportUnit unit;
        // A message without context came from elsewhere: its msgid names it.
        unit.id = context != nullptr ? context : msgid;
        unit.text = po_message_msgstr(message);
        if (po_message_msgid_plural(message) != nullptr)
            unit.skipped = "plural entry";
        else if (po_message_is_fuzzy(message))
            unit.skipped = "marked fuzzy";
        file.units.push_back(unit);
    }
    po_message_iterator_free(iterator);
}

}  // namespace

bool PoText(const ExchangeDocument& document, std::string& out, std::string* problem,
            std::vector<std::string>* notes) {
    po_file_t po = po_file_create();
    po_message_iterator_t iterator = po_message_iterator(po, nullptr);
    Insert(iterator, nullptr, "", HeaderText(document), "");
    for (const ExchangeRow& row : document.rows) {
        po_message_t message = Insert(iterator, row.id.c_str(), row.source, row.translation,
                                      row.inGroup ? GroupComment(row) : "");
        // A fuzzy message is not held to that rule: the translator sees it
        // to review, and the import keeps it out until it is.
        if (LineBreakEndsDiffer(row.source, row.translation)) {
            po_message_set_fuzzy(message, 1);
            if (notes)
                notes->push_back(row.id +
                                 ": marked fuzzy (a line break begins or ends only one of source "
                                 "and translation, which gettext refuses in a final entry)");
        }
    }
    po_message_iterator_free(iterator);
    // The library writes only to a named file: a file in memory, so that no
    // temporary folder is needed.
    MemoryFile memory;
    bool written = memory.IsOpen() && GuardedWrite(po, memory.Path().c_str());
    FreeFile(po);
    written = written && memory.ReadAll(out);
    if (!written && problem)
        *problem = gFirstError[0] ? gFirstError : "the PO text could not be made";
    return written;
}

bool ReadPo(const std::string& bytes, ImportFile& file, std::string* problem) {
    file = ImportFile();
    // The library reads only from a named file: it is given the bytes already
    // read and checked, through a file in memory.
    MemoryFile memory;
    if (!memory.Assign(bytes)) {
        if (problem)
            *problem = "could not be handed to the PO reader";
        return false;
    }
    po_file_t po = GuardedRead(memory.Path().c_str());
    if (po == nullptr || gErrorCount != 0) {
        // After a fatal error the library's state is not safe to free; after
        // a plain error it is.
        if (po != nullptr)
            FreeFile(po);
        if (problem)
            *problem = std::string("not a readable PO file (") + gFirstError + ")";
        return false;
    }
    // The library hands out a copy of the header, ours to free.
    char* header = const_cast<char*>(po_file_domain_header(po, nullptr));
    std::string charset = Charset(header);
    file.language = Field(header, "Language");
    std::free(header);
    if (!ReadableCharset(charset)) {
        FreeFile(po);
        if (problem)
            *problem = "the PO file is in " + charset + "; only UTF-8 is read";
        return false;
    }
    ReadMessages(po, file);
    FreeFile(po);
    return true;
}
