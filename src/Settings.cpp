/*
 * Reads and writes named settings through a wxConfig that is opened afresh for each call, so no
 * store object is shared between calls. A read falls back to the constant's own default when the
 * name is not stored. A write first makes sure that the settings folder exists, then escapes text
 * so that the expansion done on reading gives back the same value.
 */
#include "src/Settings.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <memory>

const StringSetting kSettingExportPath = {"ExportPath", ""};
const NumberSetting kSettingEnableGroupProperties = {"bEnableGroupProperties", 0};
#ifdef __WINDOWS__
const StringSetting kSettingVersionControlClient = {
    "VersionControlClient",
    "C:/Programmi/TortoiseSVN/bin/TortoiseProc.exe /command:{command} /path:\"{path}\" "
    "/notempfile"};
const StringSetting kSettingCharacterMapProgram = {"CharacterMapProgram", "charmap.exe"};
#else
const StringSetting kSettingVersionControlClient = {"VersionControlClient",
                                                    "rabbitvcs {command} {path}"};
const StringSetting kSettingCharacterMapProgram = {"CharacterMapProgram", "gucharmap"};
#endif
const StringSetting kSettingBugTrackerHost = {"BugTrackerHost", "bugs.example.com"};

const char* const kAboutCopyright = "(c) Korvane";
const char* const kMakerWebSite = "https://www.korvane.example";
const char* const kMakerName = "Korvane";

namespace {

const char kVendor[] = "Korvane";
const char kApplication[] = "Quillary";

std::unique_ptr<wxConfigBase> OpenSettings() {
    // Keeps the file where the desktop expects it: $XDG_CONFIG_HOME/Quillary.conf.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    auto config = std::make_unique<wxConfig>(kApplication, kVendor, wxEmptyString, wxEmptyString,
                                             wxCONFIG_USE_LOCAL_FILE);
    // Expansion applies to every string read through this object, which is why WriteSetting has to
    // escape what it stores.
    config->SetExpandEnvVars(true);
    return config;
}

// The file store writes into its folder but does not create it.
void MakeSettingsFolder() {
    wxString path = SettingsFilePath();
    // On Windows the path is empty and there is no folder to make. Elsewhere wxPATH_MKDIR_FULL
    // creates missing parents too and accepts a folder that already exists.
    if (!path.empty())
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

}  // namespace

wxConfigBase* OpenSettingsStore() {
    // Ownership passes to the caller, who must delete the object or hand it to something that
    // does.
    return OpenSettings().release();
}

void PrepareSettingsStore() {
    MakeSettingsFolder();
}

wxString SettingsFilePath() {
#ifdef __WINDOWS__
    return wxString();  // the registry
#else
    // The layout is set here as well because this can run before OpenSettings has; without it the
    // path could differ from the file the store uses.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return wxFileConfig::GetLocalFileName(kApplication);
#endif
}

bool ReadSetting(const StringSetting& setting, wxString* value) {
    auto config = OpenSettings();
    // Only a stored value is expanded; the fallback below is handed out exactly as the constant
    // spells it.
    if (config->Read(setting.name, value))
        return true;
    *value = setting.fallback;
    return false;
}

bool ReadSetting(const NumberSetting& setting, int32_t* value) {
    auto config = OpenSettings();
    // wxConfig reads integers as long, so the number passes through one before it is narrowed to
    // 32 bits.
    long stored = 0;
    if (config->Read(setting.name, &stored)) {
        *value = static_cast<int32_t>(stored);
        return true;
    }
    *value = setting.fallback;
    return false;
}

// Values are expanded when read, so that a hand-written "$HOME/export"
// works; what the program writes is a literal (a folder whose name holds
// '$'), so its '$' and '%' are escaped to read back unchanged.
static wxString EscapeExpansion(const wxString& value) {
    wxString escaped;
    for (wxUniChar c : value) {
        // A folder named "a$b" is stored as "a\$b"; reading drops the backslash and does not look
        // for a variable b.
        if (c == '$' || c == '%')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void WriteSetting(const StringSetting& setting, const wxString& value) {
    MakeSettingsFolder();
    auto config = OpenSettings();
    // A file store is flushed when config is destroyed at the end of this function, so the folder
    // must exist by then.
    config->Write(setting.name, EscapeExpansion(value));
}

void WriteSetting(const NumberSetting& setting, int32_t value) {
    MakeSettingsFolder();
    auto config = OpenSettings();
    config->Write(setting.name, static_cast<long>(value));
}
