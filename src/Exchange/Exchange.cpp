/*
 * Exports one language of the store to a PO, XLIFF or CSV file and reads such a file back into
 * units for the import. On export the store becomes a document of UTF-8 rows, which is checked for
 * repeated identifiers and control characters, rendered to one string and only then written to
 * disk. On reading, the path's extension picks the parser, the file is loaded whole, and the
 * parser fills an ImportFile that has not yet been compared with the store. Failures return false,
 * with the reason in *problem when the caller passed one.
 */
#include "src/Exchange/Exchange.h"

#include "PC/File/FileIO.h"
#include "src/Exchange/CsvFormat.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/PoFormat.h"
#include "src/Exchange/XliffFormat.h"
#include "src/XTexts/ReadRefusal.h"
#include "src/XTexts/StorePaths.h"

namespace {

// A dot counts only after the last slash of either kind: in "out.v2/texts" the dot is at 3 and the
// slash at 6, so the result is "", while "a/Menu.PO" gives "po".
std::string Extension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return AsciiLower(path.substr(dot + 1));
}

// A translation file is a few megabytes even for a large game; a file far
// beyond that is not one, and reading it would only exhaust memory.
constexpr int kLargestTranslationFile = 256 << 20;

// Reads path whole through the platform's file object, which looks at the
// file's kind before opening it: a folder, FIFO, socket or device (a link to
// /dev/zero included) is refused without being opened, so nothing blocks or
// grows without end. An empty file gives no bytes. "" when read, else the
// refusal naming the file.
std::string ReadWhole(const std::string& path, std::string& bytes) {
    bytes.clear();
    RFile file;
    if (file.Open(path.c_str(), RFILE_READ) != 0) {
        // The file object reports an empty file as a fault of Open, but here it is a successful
        // read of no bytes.
        if (file.Fault() == RFILE_FAULT_EMPTY)
            return "";
        if (file.Fault() == RFILE_FAULT_MISSING)
            return path + ": cannot be read (no such file)";
        return FileFaultRefusal(path, file.Fault(), file.FaultErrno());
    }
    if (file.Size() > kLargestTranslationFile)
        return path + ": is too large for a translation file (" +
               std::to_string(file.Size() >> 20) + " MB; " +
               std::to_string(kLargestTranslationFile >> 20) + " MB at most)";
    bytes.resize((size_t)file.Size());
    int got = file.Read(&bytes[0], file.Size());
    // A short read is a failure too, so a file cut off while it is being read never reaches a
    // parser as if it were complete.
    if (got != file.Size() || file.Fault() != RFILE_FAULT_NONE)
        return FileFaultRefusal(path, RFILE_FAULT_READ_ERROR, file.FaultErrno());
    return "";
}

}  // namespace

ExchangeFormat FormatOfPath(const std::string& path) {
    std::string ext = Extension(path);
    if (ext == "po")
        return ExchangeFormat::Po;
    if (ext == "xlf" || ext == "xliff")
        return ExchangeFormat::Xliff;
    if (ext == "csv")
        return ExchangeFormat::Csv;
    return ExchangeFormat::Unknown;
}

bool ExportText(const XTexts& store, int lang, int source, ExchangeFormat format,
                const std::string& project, std::string& out, std::string* problem,
                std::vector<std::string>* notes) {
    ExchangeDocument document = BuildExchangeDocument(store, lang, source, project);
    std::string refusal = ExportProblem(document);
    // An unknown format skips this refusal, so the caller hears about the file name first and not
    // about the project's texts.
    if (!refusal.empty() && format != ExchangeFormat::Unknown) {
        if (problem)
            *problem = refusal;
        return false;
    }
    switch (format) {
        case ExchangeFormat::Po:
            // Only the PO writer can fail at this point or add notes; the other two return their
            // text directly.
            return PoText(document, out, problem, notes);
        case ExchangeFormat::Xliff:
            out = XliffText(document);
            return true;
        case ExchangeFormat::Csv:
            out = CsvText(document);
            return true;
        case ExchangeFormat::Unknown:
            break;
    }
    if (problem)
        *problem = "unknown format: the file name must end in .po, .xlf, .xliff or .csv";
    return false;
}

bool ExportTranslation(const XTexts& store, int lang, int source, ExchangeFormat format,
                       const std::string& path, const std::string& project, std::string* problem,
                       std::vector<std::string>* notes) {
    if (!IsUsablePath(path.c_str())) {
        if (problem)
            *problem = PathTooLongProblem(path.c_str());
        return false;
    }
    // The whole text is made in memory before the file is opened, so an export that is refused
    // leaves an existing file as it was.
    std::string text;
    if (!ExportText(store, lang, source, format, project, text, problem, notes)) {
        // This relies on ExportText setting *problem on each path that returns false; the path is
        // put in front of that message.
        if (problem)
            *problem = path + ": " + *problem;
        return false;
    }
    RFile file;
    bool written = file.Open(path.c_str(), RFILE_WRITE) == 0;
    if (written) {
        bool complete = file.Write(text.data(), (int)text.size());
        // Close stands first so that it runs even after a failed Write; the other way round, &&
        // would skip it. Both must succeed.
        written = file.Close() && complete;
    }
    if (!written && problem)
        *problem = path + ": could not be written";
    return written;
}

bool ReadTranslationFile(const std::string& path, ImportFile& file, std::string* problem) {
    ExchangeFormat format = FormatOfPath(path);
    if (format == ExchangeFormat::Unknown) {
        if (problem)
            *problem =
                path + ": unknown format: the file name must end in .po, .xlf, .xliff or .csv";
        return false;
    }
    std::string bytes;
    std::string refusal = ReadWhole(path, bytes);
    if (!refusal.empty()) {
        if (problem)
            *problem = refusal;
        return false;
    }
    // The caller's ImportFile is replaced only once the bytes are in hand; an unknown extension or
    // an unreadable file leaves it untouched.
    file = ImportFile();
    // An empty file counts as read, with no units and no language, and no parser sees it.
    // MatchLanguage then answers None.
    if (bytes.empty())
        return true;
    std::string why;
    // Unknown has already returned above, so the last branch can only be CSV.
    bool read = format == ExchangeFormat::Po      ? ReadPo(bytes, file, &why)
                : format == ExchangeFormat::Xliff ? ReadXliff(bytes, file, &why)
                                                  : ReadCsv(bytes, file, &why);
    if (!read && problem)
        *problem = path + ": " + why;
    return read;
}

LanguageMatch MatchLanguage(const ImportFile& file, int lang) {
    // A file without a declared language is kept apart from one that names another language, so
    // the caller can treat the two differently. For a language with Prefix "fre", "fr-FR" gives
    // Matches and "de" gives Other.
    if (file.language.empty())
        return LanguageMatch::None;
    return DeclaresLanguage(file.language, lang) ? LanguageMatch::Matches : LanguageMatch::Other;
}
