// Fuzzes the text store: the input is cut into a Languages.ini and the files
// of two languages (at each "\n====\n"), which are loaded as a project. A load
// that is refused must leave every file byte for byte. A load that succeeds is
// saved and loaded again: every identifier and every non-empty translation the
// first load produced must be there after the round trip, and a save that is
// refused must leave every file byte for byte too.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"Languages.ini", "A.ini", "B.ini"};

const std::string& TextFolder() {
    static const std::string folder = ScratchDir() + "/";
    return folder;
}

// Every file of the text folder with its bytes.
std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(TextFolder()))
        files[item.path().filename().string()] = ReadBytes(item.path().string());
    return files;
}

void UseTwoLanguages() {
    LanguageList list;
    list.Add("A", "A", "", "", -1, 0);
    list.Add("B", "B", "", "", -1, 0);
    SetProjectLanguages(list);
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    abort();
}

// The identifiers in order, and the non-empty translations of identifiers
// that occur once (a repeated identifier is written as one key, as settled).
struct Loaded {
    std::vector<std::string> ids;
    std::map<std::pair<std::string, int>, std::string> texts;
};

Loaded Take(const XTexts& store) {
    Loaded loaded;
    std::map<std::string, int> seen;
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        loaded.ids.push_back(node->data.id.c_str());
        seen[node->data.id.c_str()]++;
    }
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        std::string id = node->data.id.c_str();
        for (int lang = 0; lang < 2; lang++) {
            if (!id.empty() && seen[id] == 1 && *node->data.Text(lang) != 0)
                loaded.texts[{id, lang}] = node->data.Text(lang);
        }
    }
    return loaded;
}

void WriteInput(const uint8_t* data, size_t size) {
    for (const auto& item : fs::directory_iterator(TextFolder()))
        fs::remove_all(item.path());
    std::string input((const char*)data, size);
    size_t start = 0;
    for (const char* name : kFiles) {
        size_t cut = input.find("\n====\n", start);
        std::string part = input.substr(start, cut == std::string::npos ? cut : cut - start);
        std::ofstream(TextFolder() + name, std::ios::binary) << part;
        start = cut == std::string::npos ? input.size() : cut + 6;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteInput(data, size);
    auto before = Folder();
    UseTwoLanguages();
    XTexts first(TextFolder().c_str(), 1);
    if (first.LoadProblem()[0] != 0) {
        if (Folder() != before)
            Fail("a refused load changed the files", first.LoadProblem());
        return 0;
    }
    Loaded loaded = Take(first);
    auto loadedFiles = Folder();
    if (!first.Save()) {
        if (first.SaveRefusal()[0] == 0)
            Fail("a save failed in the scratch folder", TextFolder());
        if (Folder() != loadedFiles)
            Fail("a refused save changed the files", first.SaveRefusal());
        return 0;
    }
    UseTwoLanguages();  // the first store's end empties the table again
    XTexts second(TextFolder().c_str(), 1);
    if (second.LoadProblem()[0] != 0)
        Fail("what the store wrote was refused", second.LoadProblem());
    Loaded again = Take(second);
    if (again.ids != loaded.ids)
        Fail("identifiers changed", std::to_string(loaded.ids.size()) + " before, " +
                                        std::to_string(again.ids.size()) + " after");
    for (const auto& [key, text] : loaded.texts) {
        auto found = again.texts.find(key);
        if (found == again.texts.end() || found->second != text)
            Fail("a translation changed", key.first + " in language " + std::to_string(key.second));
    }
    return 0;
}
