// The program's settings: values kept between runs in the settings store
// (wxConfig with vendor "Korvane" and application "Quillary": the registry on
// Windows, $XDG_CONFIG_HOME/Quillary.conf on Linux), and the program's own
// fixed texts.
//
// A new stored value is one more StringSetting or NumberSetting constant;
// ReadSetting and WriteSetting serve them all.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct StringSetting {
    const char* name;
    const char* fallback;  // the value when the store does not hold it
};

struct NumberSetting {
    const char* name;
    int32_t fallback;
};

// Folder the C headers are exported to; environment references ($HOME,
// ${VAR}, %VAR% on Windows) are expanded when read.
extern const StringSetting kSettingExportPath;
// Non-zero: the text browser offers the group properties command.
extern const NumberSetting kSettingEnableGroupProperties;

// The version-control client's command line: split into words first, then
// {command} becomes "commit" or "update" and {path} the project's text folder,
// each as (part of) one argument. No shell is involved.
extern const StringSetting kSettingVersionControlClient;
// The character map program's command line (no placeholders).
extern const StringSetting kSettingCharacterMapProgram;
// Host name of the bug tracker whose report page the "Report a Bug" tool opens.
extern const StringSetting kSettingBugTrackerHost;

// True when the store holds the value; otherwise *value is the fallback.
bool ReadSetting(const StringSetting& setting, wxString* value);
bool ReadSetting(const NumberSetting& setting, int32_t* value);

// Writes the value, creating the store (and its folder) when missing. Errors
// are reported by the toolkit's log.
void WriteSetting(const StringSetting& setting, const wxString& value);
void WriteSetting(const NumberSetting& setting, int32_t value);

// The settings file on platforms that keep settings in a file: the place the
// values above are written to.
wxString SettingsFilePath();
// The settings store itself, for the toolkit's parts that read and write it
// directly (the remembered window layout); PrepareSettingsStore before writing.
class wxConfigBase;
wxConfigBase* OpenSettingsStore();
void PrepareSettingsStore();

// Fixed texts of the program's about box.
extern const char* const kAboutCopyright;
extern const char* const kMakerWebSite;
extern const char* const kMakerName;
