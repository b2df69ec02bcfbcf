#include "src/Exchange/Exchange.h"

#include <fstream>
#include <iterator>

#include "PC/File/FileIO.h"
#include "src/Exchange/CsvFormat.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/PoFormat.h"
#include "src/Exchange/XliffFormat.h"
#include "src/XTexts/StorePaths.h"

namespace {

std::string Extension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return AsciiLower(path.substr(dot + 1));
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
                const std::string& project, std::string& out, std::string* problem) {
    ExchangeDocument document = BuildExchangeDocument(store, lang, source, project);
    switch (format) {
        case ExchangeFormat::Po:
            return PoText(document, out, problem);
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
                       const std::string& path, const std::string& project, std::string* problem) {
    if (!IsUsablePath(path.c_str())) {
        if (problem)
            *problem = PathTooLongProblem(path.c_str());
        return false;
    }
    std::string text;
    if (!ExportText(store, lang, source, format, project, text, problem)) {
        if (problem)
            *problem = path + ": " + *problem;
        return false;
    }
    RFile file;
    bool written = file.Open(path.c_str(), RFILE_WRITE) == 0;
    if (written) {
        bool complete = file.Write(text.data(), (int)text.size());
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
    if (!ReadWhole(path, bytes)) {
        if (problem)
            *problem = path + ": cannot be read";
        return false;
    }
    if (format == ExchangeFormat::Po)
        return ReadPo(path, file, problem);
    std::string why;
    bool read =
        format == ExchangeFormat::Xliff ? ReadXliff(bytes, file, &why) : ReadCsv(bytes, file, &why);
    if (!read && problem)
        *problem = path + ": " + why;
    return read;
}
