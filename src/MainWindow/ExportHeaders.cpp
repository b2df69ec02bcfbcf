#include "src/MainWindow/ExportHeaders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "Common/Core/Prefetch.h"
#include "Common/Debug/Log.h"
#include "PC/File/FileIO.h"
#include "PC/File/SaveJournal.h"
#include "src/XTexts/EscapeText.h"
#include "src/XTexts/GroupedTexts.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/SavedLayout.h"
#include "src/XTexts/StoreCheck.h"
#include "src/XTexts/StorePaths.h"
#include "src/XTexts/StoreSettings.h"
#include "src/XTexts/TranslationCheck.h"
#include "src/XTexts/XTexts.h"

namespace {

// Identifiers are padded with tabs to a column of even width w, the smallest
// even number not below the longest identifier's length.
size_t ColumnWidth(const std::vector<std::string_view>& ids) {
    size_t longest = 0;
    for (std::string_view id : ids)
        longest = std::max(longest, id.size());
    return (longest + 1) & ~(size_t)1;
}

// Alignment tabs after an identifier of the given length: one per even
// column from its end up to w.
size_t AlignmentTabs(size_t width, size_t length) {
    return length >= width ? 0 : (width - length + 1) / 2;
}

std::string UpperName(const char* file) {
    RString upper = file;
    if (!upper.IsEmpty())
        upper.ToUpper();
    return upper.c_str();
}

void AppendOpening(std::string& out, const char* file) {
    std::string upper = UpperName(file);
    out += "/*" + std::string(79, '_') + "\r\n";
    out += "  " + std::string(file) + ".h\r\n";
    out += "  This file has been automatically created with\r\n";
    out += "  Scrivane\r\n";
    out += "  " + std::string(GetMakerCredit()) + "\r\n";
    out += "  " + std::string(77, '_') + "\r\n";
    out += "*/\r\n";
    out += "#ifndef __" + upper + "_H__\r\n";
    out += "#define __" + upper + "_H__\r\n";
    out += "\r\n";
}

}  // namespace

std::string HeaderPath(const char* folder, const char* file) {
    return WithSlash(folder ? folder : "") + HeaderBaseName(file) + ".h";
}

namespace {

// The texts of the headers in their order, which is the save order reversed
// (groups from the first to the last, each in store order): their places in
// save order, and their identifiers by place.
struct HeaderTexts {
    std::vector<uint32_t> places;
    std::vector<std::string_view> ids;
};

HeaderTexts CollectHeaderTexts(const XTexts& store) {
    HeaderTexts texts;
    texts.places = SavePlaces(store.m_entries, GroupTexts(store));
    texts.ids = InSaveOrder(store.m_entries, texts.places,
                            [](const TextEntry& entry) { return entry.id.c_str(); });
    return texts;
}

// The start of each text's line, the same in every language's header:
// "#define ", the identifier, its alignment tabs and the opening quote. Made
// once per export instead of once per language, it is read in order from one
// block, where the identifiers lie scattered over the heap.
struct LineStarts {
    std::string bytes;
    std::vector<size_t> ends;     // where the start of each line ends in bytes
    std::vector<uint8_t> badIds;  // 1 for a line whose identifier breaks the header
};

LineStarts MakeLineStarts(const std::vector<std::string_view>& idsBySave, bool checkIds) {
    size_t width = ColumnWidth(idsBySave);
    LineStarts starts;
    size_t count = idsBySave.size();
    starts.bytes.reserve(count * (width + 16));
    starts.ends.reserve(count);
    if (checkIds)
        starts.badIds.reserve(count);
    for (size_t line = 0; line < count; line++) {
        size_t place = count - 1 - line;
        if (place >= 8)
            PrefetchForRead(idsBySave[place - 8].data());
        std::string_view id = idsBySave[place];
        starts.bytes += "#define ";
        starts.bytes += id;
        starts.bytes.append(AlignmentTabs(width, id.size()), '\t');
        starts.bytes += "\t\"";
        starts.ends.push_back(starts.bytes.size());
        if (checkIds)
            starts.badIds.push_back(IsHeaderIdentifier(id.data()) ? 0 : 1);
    }
    return starts;
}

// Appends a translation as its header line quotes it. breaks is set when the
// line breaks the header.
void AppendTranslation(std::string& out, std::string_view text, uint8_t* breaks) {
    out += EscapedView(text);
    // Checked while the text is at hand: counting afterwards would fetch
    // every translation from memory once more.
    if (breaks != nullptr && *breaks == 0 && TranslationBreaksHeader(text.data()))
        *breaks = 1;
}

// Appends the header of one language to out. breaks, when given, holds a
// flag per line: a text whose line in this header breaks it is flagged, or
// whose identifier does.
void AppendHeader(std::string& out, const XTexts& store, int lang, const HeaderTexts& texts,
                  const LineStarts& starts, std::vector<uint8_t>* breaks = nullptr) {
    // Room for a header of usual texts at once: a header of 100,000 texts is
    // several megabytes, and growing into it copies them again. Room left
    // over is never touched, so it costs no memory.
    out.reserve(out.size() + 1024 + starts.bytes.size() + starts.ends.size() * 128);
    AppendOpening(out, GetLanguageFile(lang));
    std::vector<std::string_view> translations = InSaveOrder(
        store.m_entries, texts.places, [lang](const TextEntry& entry) { return entry.Text(lang); });
    size_t count = translations.size();
    size_t from = 0;
    for (size_t line = 0; line < count; line++) {
        size_t place = count - 1 - line;
        if (place >= 8)
            PrefetchForRead(translations[place - 8].data());
        size_t to = starts.ends[line];
        out.append(starts.bytes, from, to - from);
        from = to;
        uint8_t* lineBreaks = nullptr;
        if (breaks != nullptr) {
            lineBreaks = &(*breaks)[line];
            if (!starts.badIds.empty() && starts.badIds[line] != 0)
                *lineBreaks = 1;
        }
        AppendTranslation(out, translations[place], lineBreaks);
        out += "\"\r\n";
    }
    out += "\r\n// Number of Texts: " + std::to_string(store.m_entries.Count()) + "\r\n";
    out += "#endif //__" + UpperName(GetLanguageFile(lang)) + "_H__\r\n";
}

}  // namespace

std::string HeaderText(const XTexts& store, int lang) {
    HeaderTexts texts = CollectHeaderTexts(store);
    std::string out;
    AppendHeader(out, store, lang, texts, MakeLineStarts(texts.ids, false));
    return out;
}

namespace {

SaveHealing HealExportFolder(const char* folder) {
    std::vector<std::string> names;
    for (int lang = 0; lang < GetLanguageCount(); lang++)
        names.push_back(HeaderPath("", GetLanguageFile(lang)));
    return HealUnfinishedSave(WithSlash(folder ? folder : ""), names);
}

}  // namespace

int ExportHeaders(const XTexts* store, const char* folder, RString* failed, int* headerBreakers) {
    if (headerBreakers != nullptr)
        *headerBreakers = -1;
    if (store == nullptr || (store->m_groups.Count() == 0 && store->m_entries.Count() == 0)) {
        if (headerBreakers != nullptr && store != nullptr)
            *headerBreakers = 0;
        return 1;
    }
    // The headers are a set, like the text folder's files: an export cut
    // short earlier is settled first, and this one replaces all or none.
    SaveHealing healing = HealExportFolder(folder);
    if (healing.outcome != SaveHealing::NOTHING || healing.leftovers > 0)
        LogInfo(LOG_CAT_LIBRARY, "%s\n", healing.Message(WithSlash(folder ? folder : "")).c_str());
    RFileBatch batch(WithSlash(folder ? folder : ""));
    HeaderTexts texts = CollectHeaderTexts(*store);
    LineStarts starts = MakeLineStarts(texts.ids, headerBreakers != nullptr);
    int allWritten = 1;
    // One buffer for every language: a header of 100,000 texts takes
    // megabytes, which a buffer of its own would take from the system anew.
    std::string text;
    // One flag per line: a header has a line for every text of the store.
    std::vector<uint8_t> breaks(headerBreakers != nullptr ? (size_t)store->m_entries.Count() : 0,
                                0);
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        std::string path = HeaderPath(folder, GetLanguageFile(lang));
        bool written = false;
        if (IsUsablePath(path.c_str())) {
            text.clear();
            AppendHeader(text, *store, lang, texts, starts,
                         headerBreakers != nullptr ? &breaks : nullptr);
            RFile file;
            if (file.Open(path.c_str(), RFILE_WRITE) == 0) {
                bool complete = file.Write(text.data(), (int)text.size());
                written = file.Close() && complete;
            }
        }
        if (!written && allWritten) {
            allWritten = 0;
            if (failed)
                *failed = path.c_str();
        }
    }
    if (allWritten && !batch.Commit()) {
        allWritten = 0;
        if (failed)
            *failed = WithSlash(folder ? folder : "").c_str();
    }
    if (allWritten && headerBreakers != nullptr && GetLanguageCount() > 0)
        *headerBreakers = (int)std::count(breaks.begin(), breaks.end(), 1);
    return allWritten;
}
