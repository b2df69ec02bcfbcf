// Helpers shared by the store, export and tool tests: a temporary folder,
// whole-file reads and writes, the project's languages, and a recorder for
// failed checks (so that a test sees a check instead of the process ending).
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Debug/Assert.h"
#include "Common/String/RString.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "scrivane-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        path = mkdtemp(buffer.data());
    }
    ~TempDir() {
        std::error_code error;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path, error);
    }
    // The folder, or a path inside it.
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    const std::string& Path() const { return path; }

private:
    std::string path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Joins lines with CR LF after each, as the settings files and headers end them.
inline std::string CrLf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The project file that "New Project" writes.
inline std::string PresetProject() {
    struct Preset {
        const char *name, *file, *prefix, *folder, *ds, *asr;
    };
    const Preset presets[] = {
        {"English", "English", "eng", "", "1", "2"},
        {"Fran\xE7"
         "ais",
         "French", "fre", "/fre", "2", "4"},
        {"Italiano", "Italian", "ita", "/ita", "4", "7"},
        {"Deutsch", "German", "ger", "/ger", "3", "6"},
        {"Espa\xF1ol", "Spanish", "spa", "/spa", "5", "5"},
    };
    std::string text = CrLf({"[Languages]", "Num,13=5", ""});
    int index = 0;
    for (const Preset& p : presets) {
        text += CrLf({"[Lang_" + std::to_string(index++) + "]", std::string("ASRLang,7=") + p.asr,
                      std::string("DSLang,11=") + p.ds, std::string("Folder,35=") + p.folder,
                      std::string("Prefix,35=") + p.prefix, std::string("Name,35=") + p.name,
                      std::string("File,35=") + p.file, ""});
    }
    return text + CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});
}

// ProjectLanguages holds one language per File value, named like the file.
inline void UseLanguages(std::initializer_list<const char*> files) {
    LanguageList list;
    for (const char* file : files)
        list.Add(file, file, "", "", -1, 0);
    SetProjectLanguages(list);
}

inline TextGroup& AddGroup(XTexts& store, const char* name, uint32_t min = 0, uint32_t max = 0) {
    TextGroup& group = store.m_groups.PushBack()->data;
    group.name = name;
    group.min = min;
    group.max = max;
    return group;
}

// A text with its translations in language order (fewer leave the rest empty).
inline TextEntry& AddEntry(XTexts& store, const char* id, int32_t group,
                           std::initializer_list<const char*> texts = {}) {
    TextEntry& entry = *store.AddText();
    entry.id = id;
    entry.groupID = group;
    size_t lang = 0;
    for (const char* text : texts)
        entry.texts.at(lang++) = text;
    return entry;
}

// The groups Menu (max 20) and Hud (min 2), the texts TXT_START and TXT_QUIT
// in Menu and HUD_SCORE in Hud; English (language 0) translations when the
// project has a language.
inline void FillExample(XTexts& store) {
    AddGroup(store, "Menu", 0, 20);
    AddGroup(store, "Hud", 2, 0);
    bool english = GetLanguageCount() > 0;
    AddEntry(store, "TXT_START", 0);
    AddEntry(store, "TXT_QUIT", 0);
    AddEntry(store, "HUD_SCORE", 1);
    if (english) {
        store.m_entries.GetNode(0)->data.texts[0] = "Start\nGame";
        store.m_entries.GetNode(1)->data.texts[0] = "Quit";
        store.m_entries.GetNode(2)->data.texts[0] = "Score";
    }
}

// Records failed checks instead of ending the process, while it lives.
class CheckRecorder {
public:
    CheckRecorder() : previous(AssertHook) {
        Reports().clear();
        AssertHook = &Record;
    }
    ~CheckRecorder() { AssertHook = previous; }
    // "expression|message" per failed check.
    const std::vector<std::string>& Failed() const { return Reports(); }
    void Forget() { Reports().clear(); }

private:
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    static int Record(const char*, int, const char* expr, const char* fmt, va_list args) {
        char message[512] = "";
        if (fmt)
            vsnprintf(message, sizeof(message), fmt, args);
        Reports().push_back(std::string(expr ? expr : "") + "|" + message);
        return 0;
    }
    AssertHookFn previous;
};

// Every test starts and ends without languages.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { CloseProjectLanguages(); }
    void TearDown() override {
        CloseProjectLanguages();
        EXPECT_TRUE(checks.Failed().empty()) << checks.Failed().front();
    }

    CheckRecorder checks;
    TempDir dir;
};
