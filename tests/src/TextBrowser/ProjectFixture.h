// Small projects written by the tests into a temporary folder: the project file,
// the text folder with Languages.ini and one file per language, as the editor
// writes them (typed lines, CR LF, Windows-1252 bytes).
#pragma once

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Turns plain structs into a project on disk, in a temporary folder that goes away with the
// fixture object. Everything is tied together by position: a text's group is an index into the
// groups, and its translations follow the order of the languages. Write builds each file in memory
// with bare line feeds, and WriteText makes them CR LF on the way out. Tests pass the paths to the
// editor and read the results back with ReadFile as raw bytes.
struct FixtureLanguage {
    std::string name;
    std::string file;
};

struct FixtureGroup {
    std::string name;
    // A limit of 0, here or in max, means none and is not written to the file at all.
    unsigned min;
    unsigned max;
};

struct FixtureText {
    std::string id;
    // Index into the groups given to Write, which puts it in the file unchecked.
    int group;
    std::vector<std::string> translations;  // one per language, raw bytes
};

class ProjectFixture {
public:
    ProjectFixture() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/scrivane-browser-XXXXXX";
        const char* made = mkdtemp(tmpl);
        folder = made != nullptr ? made : "/tmp";
    }
    ~ProjectFixture() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
    // A copy would remove the same folder a second time, while the other object may still be using
    // it.
    ProjectFixture(const ProjectFixture&) = delete;
    ProjectFixture& operator=(const ProjectFixture&) = delete;

    // Writes Game.ini and Game/ with the given contents.
    void Write(const std::vector<FixtureLanguage>& languages,
               const std::vector<FixtureGroup>& groups, const std::vector<FixtureText>& texts) {
        std::ostringstream project;
        project << "[Languages]\nNum,13=" << languages.size() << "\n";
        for (size_t i = 0; i < languages.size(); i++) {
            project << "\n[Lang_" << i << "]\nASRLang,7=2\nDSLang,11=1\nFolder,35=\nPrefix,35=\n"
                    << "Name,35=" << languages[i].name << "\nFile,35=" << languages[i].file << "\n";
        }
        project << kFileInfo;
        WriteText(ProjectPath(), project.str());

        wxMkdir(TextFolder());
        std::ostringstream index;
        index << "[Groups]\n";
        for (size_t i = 0; i < groups.size(); i++) {
            // The group {"Hud", 0, 8} at index 1 gives Max_1,9=8 and 1,35=Hud, with no Min_1 line.
            if (groups[i].max != 0)
                index << "Max_" << i << ",9=" << groups[i].max << "\n";
            if (groups[i].min != 0)
                index << "Min_" << i << ",9=" << groups[i].min << "\n";
            index << i << ",35=" << groups[i].name << "\n";
        }
        index << "Num,13=" << groups.size() << "\n\n[ID_List]\n";
        for (size_t i = 0; i < texts.size(); i++)
            index << i << "GRP,13=" << texts[i].group << "\n" << i << ",35=" << texts[i].id << "\n";
        index << "Num,13=" << texts.size() << "\n" << kFileInfo;
        WriteText(TextFolder() + "Languages.ini", index.str());

        for (size_t l = 0; l < languages.size(); l++) {
            std::ostringstream file;
            file << "[Texts]\n";
            for (const FixtureText& text : texts) {
                // A missing translation and an empty one differ: a list that is too short leaves
                // the line out, while "" writes the key with nothing after the equals sign.
                if (l < text.translations.size())
                    file << text.id << ",35=" << text.translations[l] << "\n";
            }
            file << kFileInfo;
            WriteText(TextFolder() + languages[l].file + ".ini", file.str());
        }
    }

    std::string ProjectPath() const { return folder + "/Game.ini"; }
    std::string TextFolder() const { return folder + "/Game/"; }
    std::string ExportFolder() const {
        std::string path = folder + "/export";
        // Created on the first call, so a caller may write to the path at once.
        if (!wxDirExists(path))
            wxMkdir(path);
        return path;
    }

    static std::string ReadFile(const std::string& path) {
        // Binary mode keeps the CR LF pairs, which tests search for. A file that cannot be opened
        // reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static bool Exists(const std::string& path) { return wxFileExists(path); }

    std::string folder;

private:
    static constexpr const char* kFileInfo = "\n[FILE_INFO]\n__rev,13=1\nTargetPlatform,13=5\n";

    static void WriteText(const std::string& path, const std::string& text) {
        std::string crlf;
        // Expects bare line feeds; text that already had CR LF would get a second CR. All other
        // bytes pass unchanged.
        for (char c : text) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        std::ofstream out(path, std::ios::binary);
        out << crlf;
    }
};
