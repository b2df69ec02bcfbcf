// The settings store: where it lives, what it keeps, and how values read back.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>

#include "src/Settings.h"

namespace {

// Writes settings to a scratch folder and reads them back, checking both the returned flag and the
// value. Tests either store values with WriteSetting or put raw text in place with WriteFile,
// which shows what a file edited by hand gives. The folder is removed before and after each test,
// so no value carries over.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveConfigFolder(); }
    void TearDown() override { RemoveConfigFolder(); }

    // The test entry points XDG_CONFIG_HOME at a scratch folder that does
    // not exist yet; start each test that way.
    static void RemoveConfigFolder() {
        wxString folder = ConfigFolder();
        if (wxFileName::DirExists(folder))
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    static wxString ConfigFolder() { return wxString(std::getenv("XDG_CONFIG_HOME")); }

    // Creates the folder with its parents first, since SetUp has removed it, and replaces whatever
    // the file held. The function must be void because a failed ASSERT returns from it, and only
    // from it: the calling test runs on.
    static void WriteFile(const wxString& text) {
        wxFileName::Mkdir(ConfigFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile file(SettingsFilePath(), "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write(text);
    }
};

TEST_F(SettingsTest, LivesInTheXdgConfigFolderUnderTheApplicationName) {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr);
    EXPECT_EQ(SettingsFilePath(), ConfigFolder() + "/Quillary.conf");
}

TEST_F(SettingsTest, AbsentValuesGiveTheirFallbackAndWriteNothing) {
    // Both variables start with values other than the fallbacks, so the checks prove that a failed
    // read still overwrites them, with an empty string and 0.
    wxString path = "before";
    int32_t flag = 7;
    EXPECT_FALSE(ReadSetting(kSettingExportPath, &path));
    EXPECT_EQ(path, "");
    EXPECT_FALSE(ReadSetting(kSettingEnableGroupProperties, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(wxFileName::DirExists(ConfigFolder()));
}

TEST_F(SettingsTest, WritingCreatesTheFolderAndValuesReadBack) {
    WriteSetting(kSettingExportPath, "/data/headers with space");
    ASSERT_TRUE(wxFileName::FileExists(SettingsFilePath()));
    wxString path;
    EXPECT_TRUE(ReadSetting(kSettingExportPath, &path));
    EXPECT_EQ(path, "/data/headers with space");

    // The extremes show that the full 32-bit range survives being stored as text. The start value
    // 12345 is not in the list, so a read that left it alone would be noticed.
    for (int32_t value : {1, 0, -1, INT32_MAX, INT32_MIN}) {
        WriteSetting(kSettingEnableGroupProperties, value);
        int32_t read = 12345;
        EXPECT_TRUE(ReadSetting(kSettingEnableGroupProperties, &read));
        EXPECT_EQ(read, value);
    }
    // Both values live side by side.
    EXPECT_TRUE(ReadSetting(kSettingExportPath, &path));
    EXPECT_EQ(path, "/data/headers with space");
}

TEST_F(SettingsTest, ExportPathExpandsEnvironmentReferencesWhenRead) {
    wxSetEnv("SCRIVANE_TEST_ROOT", "/srv/game");
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"$SCRIVANE_TEST_ROOT/include", "/srv/game/include"},
        {"${SCRIVANE_TEST_ROOT}/include", "/srv/game/include"},
        {"/plain/folder", "/plain/folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // WriteSetting would not do here: a folder stored through it reads back literally, as the
        // next test shows, and only raw text in the file is expanded.
        WriteFile(wxString("ExportPath=") + c.stored + "\n");  // written by hand
        wxString path;
        EXPECT_TRUE(ReadSetting(kSettingExportPath, &path));
        EXPECT_EQ(path, c.read);
    }
    // The variable belongs to the whole process, so it is removed before other tests run.
    wxUnsetEnv("SCRIVANE_TEST_ROOT");
}

TEST_F(SettingsTest, AFolderWrittenByTheProgramReadsBackUnchanged) {
    wxSetEnv("SCRIVANE_TEST_ROOT", "/srv/game");
    // Reading expands references, so these folders come back unchanged only if writing protects
    // them. The variable is set, so an expansion would show as /srv/game in the result. The list
    // also tries the percent form, a lone dollar and a backslash at the end.
    for (const char* folder :
         {"/data/$SCRIVANE_TEST_ROOT/x", "/data/${SCRIVANE_TEST_ROOT}",
          "/data/100%/%SCRIVANE_TEST_ROOT%", "/data/back\\$slash\\", "/data/$", "/plain/folder"}) {
        SCOPED_TRACE(folder);
        WriteSetting(kSettingExportPath, folder);
        wxString path;
        EXPECT_TRUE(ReadSetting(kSettingExportPath, &path));
        EXPECT_EQ(path, folder);
    }
    wxUnsetEnv("SCRIVANE_TEST_ROOT");
}

TEST_F(SettingsTest, ReadsAFileWrittenByHand) {
    WriteFile("ExportPath=/mnt/export\nbEnableGroupProperties=1\n");
    wxString path;
    int32_t flag = 0;
    EXPECT_TRUE(ReadSetting(kSettingExportPath, &path));
    EXPECT_EQ(path, "/mnt/export");
    EXPECT_TRUE(ReadSetting(kSettingEnableGroupProperties, &flag));
    EXPECT_EQ(flag, 1);
}

TEST_F(SettingsTest, ANumberThatIsNoNumberCountsAsAbsent) {
    // The key is present but its text is no number: the read returns false and turns the 5 into 0,
    // just as for a missing key.
    WriteFile("bEnableGroupProperties=yes please\n");
    int32_t flag = 5;
    EXPECT_FALSE(ReadSetting(kSettingEnableGroupProperties, &flag));
    EXPECT_EQ(flag, 0);
}

}  // namespace
