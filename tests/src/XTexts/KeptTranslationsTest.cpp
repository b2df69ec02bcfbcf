// Translations kept in a language file for texts Languages.ini no longer
// lists, as a merge of a deletion against an edit leaves them: restored as
// texts beside their neighbours, then saved into every file.
#include <gtest/gtest.h>

#include "src/XTexts/KeptTranslations.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

std::vector<std::string> Ids(const XTexts& store) {
    std::vector<std::string> ids;
    for (auto* node = store.m_entries.Head(); node; node = node->next)
        ids.push_back(node->data.id.c_str());
    return ids;
}

const TextEntry* Find(const XTexts& store, const std::string& id) {
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        if (id == node->data.id.c_str())
            return &node->data;
    }
    return nullptr;
}

class KeptTranslationsTest : public StoreTest {
protected:
    std::string Folder() const { return dir / "Game"; }
    // A store's end closes the project's languages: each store opens them.
    static void OpenLanguages() { UseLanguages({"English", "French", "German"}); }

    // Menu: TXT_START, TXT_QUIT; Hud: HUD_SCORE, HUD_LIVES; each translated
    // into every language as ID.LANGUAGE.
    void WriteProject() {
        OpenLanguages();
        XTexts store(Folder().c_str(), 0);
        AddGroup(store, "Menu");
        AddGroup(store, "Hud");
        for (const char* id : {"TXT_START", "TXT_QUIT", "HUD_SCORE", "HUD_LIVES"}) {
            TextEntry& entry = AddEntry(store, id, id[0] == 'H' ? 1 : 0);
            for (int lang = 0; lang < 3; lang++)
                entry.texts[(size_t)lang] = (std::string(id) + "." + GetLanguageFile(lang)).c_str();
        }
        ASSERT_EQ(store.Save(), 1);
    }

    // What a merge leaves: the texts deleted from Languages.ini and every
    // file, while the files of edited keep the deleted texts' lines, edited.
    void DeleteKeepingEdits(const std::vector<std::string>& deleted,
                            const std::vector<std::string>& edited) {
        {
            OpenLanguages();
            XTexts store(Folder().c_str(), 0);
            for (auto* node = store.m_entries.Head(); node; node = node->next) {
                for (const std::string& id : deleted) {
                    if (id == node->data.id.c_str())
                        node->data.texts[1] = (id + " edited").c_str();
                }
            }
            ASSERT_EQ(store.Save(), 1);
        }
        std::vector<std::string> kept;
        for (const std::string& file : edited)
            kept.push_back(ReadBytes(Folder() + "/" + file));
        OpenLanguages();
        XTexts store(Folder().c_str(), 0);
        for (auto* node = store.m_entries.Head(); node;) {
            bool gone = false;
            for (const std::string& id : deleted)
                gone = gone || id == node->data.id.c_str();
            node = gone ? store.m_entries.Remove(node) : node->next;
        }
        ASSERT_EQ(store.Save(), 1);
        for (size_t i = 0; i < edited.size(); i++)
            WriteBytes(Folder() + "/" + edited[i], kept[i]);
    }
};

// Each deleted text comes back where it was, in its group, with the kept
// translation; the languages whose files lack it are untranslated. A text at
// the border of two groups joins the one whose identifiers it shares.
TEST_F(KeptTranslationsTest, RestoresEachTextBesideItsNeighboursInItsGroup) {
    struct Case {
        std::vector<std::string> deleted;
        std::vector<std::string> groups;  // of each deleted text
    };
    const Case cases[] = {
        {{"TXT_QUIT"}, {"Menu"}},
        {{"TXT_START"}, {"Menu"}},
        {{"HUD_SCORE"}, {"Hud"}},
        {{"HUD_LIVES"}, {"Hud"}},
        {{"TXT_QUIT", "HUD_SCORE"}, {"Menu", "Hud"}},
        {{"TXT_START", "TXT_QUIT", "HUD_SCORE"}, {"Hud", "Hud", "Hud"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted.front() + " and " + std::to_string(c.deleted.size() - 1) + " more");
        fs::remove_all(Folder());
        WriteProject();
        DeleteKeepingEdits(c.deleted, {"French.ini"});
        OpenLanguages();
        XTexts store(Folder().c_str(), 0);
        EXPECT_EQ(CountStrayKeys(store), c.deleted.size());
        RestoreReport report = store.RestoreKeptTranslations();
        EXPECT_TRUE(report.unrestored.empty());
        EXPECT_TRUE(store.StrayContent().empty());
        EXPECT_EQ(Ids(store),
                  (std::vector<std::string>{"TXT_START", "TXT_QUIT", "HUD_SCORE", "HUD_LIVES"}));
        ASSERT_EQ(report.restored.size(), c.deleted.size());
        for (size_t i = 0; i < c.deleted.size(); i++) {
            const TextEntry* text = Find(store, c.deleted[i]);
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(store.GetGroup(text->groupID)->name.c_str(), c.groups[i].c_str());
            EXPECT_STREQ(text->Text(0), "");
            EXPECT_EQ(text->Text(1), c.deleted[i] + " edited");
            EXPECT_STREQ(text->Text(2), "");
        }
        std::vector<std::string> lines = RestoreLines(store, report);
        EXPECT_EQ(lines.front(), report.restored.front().id + ": restored in group \"" +
                                     store.GetGroup(report.restored.front().group)->name.c_str() +
                                     "\" (translated in French)");
    }
}

// Kept in two language files: one text with both translations. Saved, every
// file holds it, and the project reads back without stray lines.
TEST_F(KeptTranslationsTest, KeptInSeveralFilesIsOneTextSavedIntoEveryFile) {
    WriteProject();
    DeleteKeepingEdits({"TXT_QUIT"}, {"French.ini", "German.ini"});
    {
        OpenLanguages();
        XTexts store(Folder().c_str(), 0);
        RestoreReport report = store.RestoreKeptTranslations();
        ASSERT_EQ(report.restored.size(), 1u);
        EXPECT_EQ(report.restored[0].languages, (std::vector<int>{1, 2}));
        EXPECT_EQ(RestoreLines(store, report),
                  (std::vector<std::string>{
                      "TXT_QUIT: restored in group \"Menu\" (translated in French, German)"}));
        EXPECT_STREQ(Find(store, "TXT_QUIT")->Text(2), "TXT_QUIT.German");
        ASSERT_EQ(store.Save(), 1);
    }
    OpenLanguages();
    XTexts store(Folder().c_str(), 0);
    EXPECT_TRUE(store.StrayContent().empty());
    ASSERT_NE(Find(store, "TXT_QUIT"), nullptr);
    EXPECT_STREQ(Find(store, "TXT_QUIT")->Text(1), "TXT_QUIT edited");
    EXPECT_NE(ReadBytes(Folder() + "/Languages.ini").find(",35=TXT_QUIT\r\n"), std::string::npos);
    for (const char* file : {"English.ini", "French.ini", "German.ini"})
        EXPECT_NE(ReadBytes(Folder() + "/" + file).find("\r\nTXT_QUIT,35="), std::string::npos)
            << file;
}

// Lines that cannot become a text stay stray and are said: a repeated key
// (its first one is restored), and a key with no text beside it in a project
// without groups. Without texts but with a group, it goes into the first one.
TEST_F(KeptTranslationsTest, WhatCannotBeRestoredIsSaidAndStaysStray) {
    const std::string fileInfo = CrLf({"[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});
    const std::string french =
        CrLf({"[Texts]", "TXT_NEW,35=Nouveau", "TXT_NEW,35=Encore", ""}) + fileInfo;
    struct Case {
        const char* groups;  // the [Groups] lines
        std::vector<std::string> lines;
        size_t strayLeft;  // lines of French.ini still stray
    };
    const Case cases[] = {
        {"[Groups]\r\n0,35=Menu\r\nNum,13=1\r\n",
         {"TXT_NEW: restored in group \"Menu\" (translated in French)"},
         1},
        {"[Groups]\r\nNum,13=0\r\n",
         {"FOLDER/French.ini:2: \"TXT_NEW\" not restored: no text stands beside it and the "
          "project has no group; the next save removes this line"},
         2},
    };
    for (const Case& c : cases) {
        fs::create_directories(Folder());
        WriteBytes(Folder() + "/Languages.ini",
                   std::string(c.groups) + CrLf({"", "[ID_List]", "Num,13=0", ""}) + fileInfo);
        WriteBytes(Folder() + "/French.ini", french);
        OpenLanguages();
        XTexts store(Folder().c_str(), 0);
        ASSERT_STREQ(store.LoadProblem(), "");
        RestoreReport report = store.RestoreKeptTranslations();
        std::vector<std::string> lines = RestoreLines(store, report);
        for (std::string& line : lines) {
            size_t at = line.find(Folder());
            if (at != std::string::npos)
                line.replace(at, Folder().size(), "FOLDER");
        }
        EXPECT_EQ(lines, c.lines);
        // The repetition is a stray line still, and so is a key not restored.
        ASSERT_EQ(store.StrayContent().size(), 1u);
        EXPECT_EQ(store.StrayContent()[0].lines.size(), c.strayLeft);
        EXPECT_EQ(store.StrayContent()[0].lines.back().line, 3u);
    }
}

}  // namespace
