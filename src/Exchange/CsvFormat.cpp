/*
 * Writes an exchange document as CSV and reads such a file back into import units. CsvText quotes
 * each field, so any text survives the separators; ReadCsv strips the byte-order mark, has
 * SplitRecords cut the text into records, and then finds its columns by heading, so their order is
 * free and extra columns are ignored. Failures return false with a message, if the caller passed a
 * place for one.
 */
#include "src/Exchange/CsvFormat.h"

#include <vector>

// CsvText fills its rows in this order, and ReadCsv looks for "id", "target" and "language" by
// name: a change here needs both to follow.
const char* const kCsvHeadings[7] = {"id", "group", "min", "max", "source", "target", "language"};

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// A quote inside the field is doubled: a"b is written as "a""b".
std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

void AppendRecord(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); i++)
        out += (i ? "," : "") + Quoted(fields[i]);
    out += "\r\n";
}

using Record = std::vector<std::string>;

// Splits RFC 4180 text into records. Line breaks inside quoted fields are
// kept as they are; a record ends at CR LF or a lone LF. Returns false with
// *problem set for a quote that is never closed or stray text after one.
bool SplitRecords(const std::string& text, std::vector<Record>& records, std::string* problem) {
    size_t i = 0;
    size_t line = 1;
    while (i < text.size()) {
        Record record;
        while (true) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                // Kept because line moves on inside the field, while the message should name the
                // line of the opening quote.
                size_t start = line;
                i++;
                while (true) {
                    if (i >= text.size()) {
                        if (problem)
                            *problem = "line " + std::to_string(start) + ": a quote is not closed";
                        return false;
                    }
                    // The doubled quote has to be tested first, or its first half would close the
                    // field.
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                    } else if (text[i] == '"') {
                        i++;
                        break;
                    } else {
                        line += text[i] == '\n';
                        field += text[i++];
                    }
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') {
                        if (problem)
                            *problem = "line " + std::to_string(line) +
                                       ": a quote inside a field that does not start with one";
                        return false;
                    }
                    field += text[i++];
                }
            }
            record.push_back(field);
            // A comma promises another field, so "a," gives two, the second empty, even at the end
            // of the text.
            if (i < text.size() && text[i] == ',') {
                i++;
                continue;
            }
            // A lone CR ends a record as well.
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                i += 2;
            else if (i < text.size() && (text[i] == '\n' || text[i] == '\r'))
                i++;
            else if (i < text.size()) {
                if (problem)
                    *problem = "line " + std::to_string(line) + ": text after a closing quote";
                return false;
            }
            line++;
            break;
        }
        records.push_back(record);
    }
    return true;
}

// The leftmost matching heading wins, whatever the order of names. Only the heading is lowered, so
// names must be given in lower case.
int Column(const Record& headings, std::initializer_list<const char*> names) {
    for (size_t i = 0; i < headings.size(); i++) {
        for (const char* name : names) {
            if (AsciiLower(headings[i]) == name)
                return (int)i;
        }
    }
    return -1;
}

// An empty line comes out of SplitRecords as one empty field.
bool IsBlank(const Record& record) {
    return record.size() == 1 && record[0].empty();
}

}  // namespace

std::string CsvText(const ExchangeDocument& document) {
    std::string out = kBom;
    AppendRecord(out, Record(kCsvHeadings, kCsvHeadings + 7));
    for (const ExchangeRow& row : document.rows) {
        AppendRecord(out, {row.id, row.group, std::to_string(row.min), std::to_string(row.max),
                           row.source, row.translation, document.language});
    }
    return out;
}

// The file is reset first; after a failure it may still hold the units read up to that row.
bool ReadCsv(const std::string& bytes, ImportFile& file, std::string* problem) {
    file = ImportFile();
    std::string text = bytes.compare(0, 3, kBom) == 0 ? bytes.substr(3) : bytes;
    std::vector<Record> records;
    if (!SplitRecords(text, records, problem))
        return false;
    if (records.empty())
        return true;  // no texts: nothing to import
    int idColumn = Column(records[0], {"id", "identifier"});
    int textColumn = Column(records[0], {"target", "translation"});
    if (idColumn < 0 || textColumn < 0) {
        if (problem)
            *problem = "the first row does not name an id and a target (or translation) column";
        return false;
    }
    int languageColumn = Column(records[0], {"language"});
    size_t languageRow = 0;
    for (size_t r = 1; r < records.size(); r++) {
        const Record& record = records[r];
        if (IsBlank(record))
            continue;
        // Rows may be sorted, filtered or pasted from another file: each
        // names its language, and they must agree.
        std::string language = languageColumn >= 0 && (size_t)languageColumn < record.size()
                                   ? record[(size_t)languageColumn]
                                   : "";
        // The first row that names a language sets it for the file; rows without one are accepted.
        // Later names must match exactly, case included.
        if (!language.empty() && file.language.empty()) {
            file.language = language;
            languageRow = r;
        } else if (!language.empty() && language != file.language) {
            // Row numbers count records from 1 with the headings as row 1, so they differ from
            // line numbers once a field contains a line break.
            if (problem)
                *problem = "row " + std::to_string(r + 1) + " is for language '" + language +
                           "', row " + std::to_string(languageRow + 1) + " for '" + file.language +
                           "'";
            return false;
        }
        ImportUnit unit;
        unit.id = (size_t)idColumn < record.size() ? record[(size_t)idColumn] : "";
        // A row too short to reach the column gets a reason in skipped, which tells it from a
        // translation that is present but empty.
        if ((size_t)textColumn < record.size())
            unit.text = record[(size_t)textColumn];
        else
            unit.skipped = "row " + std::to_string(r + 1) + " has no translation column";
        file.units.push_back(unit);
    }
    return true;
}
