// Damaged, foreign and unusual files in a project: the tool either keeps every
// translation or refuses the project (exit 2, one line naming the file) and
// leaves every file byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "Common/String/Cp1252.h"
#include "tests/cli/ToolRun.h"

namespace {

const std::string kFileInfo = CrLf({"", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"});

// Two languages, one group, two texts. The translations use bytes of
// Windows-1252 outside Latin-1 (curly quotes 93 and 94, the euro 80).
const char* const kEnglishStart = "Start \x93go\x94";
const char* const kFrenchQuit = "Quitter (5 \x80)";

std::string ProjectFile(const std::string& secondFile = "French") {
    return CrLf({"[Languages]", "Num,13=2", "[Lang_0]", "Name,35=English", "File,35=English",
                 "[Lang_1]",
                 "Name,35=Fran\xE7"
                 "ais",
                 "File,35=" + secondFile});
}

std::string LanguagesIni(const std::string& textCount = "2",
                         const std::string& secondId = "TXT_QUIT") {
    return CrLf({"[Groups]", "0,35=Menu", "Num,13=1", "", "[ID_List]", "0GRP,13=0",
                 "0,35=TXT_START", "1GRP,13=0", "1,35=" + secondId, "Num,13=" + textCount}) +
           kFileInfo;
}

std::string EnglishIni() {
    return CrLf({"[Texts]", std::string("TXT_START,35=") + kEnglishStart, "TXT_QUIT,35=Quit"}) +
           kFileInfo;
}

std::string FrenchIni() {
    return CrLf(
               {"[Texts]", "TXT_START,35=D\xE9marrer", std::string("TXT_QUIT,35=") + kFrenchQuit}) +
           kFileInfo;
}

std::string Utf8(const std::string& cp1252) {
    std::string out;
    for (unsigned char byte : cp1252) {
        uint32_t c = Cp1252ToUnicode(byte);
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | c >> 12);
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf16Le(const std::string& cp1252) {
    std::string out = "\xFF\xFE";
    for (unsigned char byte : cp1252) {
        uint32_t c = Cp1252ToUnicode(byte);
        out += (char)(c & 0xFF);
        out += (char)(c >> 8);
    }
    return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

enum Outcome {
    KEPT,         // exit 0, and a reload gives every translation of the fixture
    REFUSED,      // exit 2 naming the file, nothing touched
    WRITE_FAILED  // the same, after a write failed part-way
};

struct Case {
    const char* name;
    std::function<void(const TempDir&)> damage;
    Outcome outcome;
    std::string said;  // a part of the one line on stderr (REFUSED, WRITE_FAILED)
    std::vector<std::string> args = {"resave", "Game.ini"};
    std::string shellPrefix = "";
    std::function<void(const TempDir&, const ToolRun&)> after = nullptr;
};

mode_t ModeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class ReadSafetyTest : public StoreTest {
protected:
    void WriteProject() {
        WriteBytes(dir / "Game.ini", ProjectFile());
        fs::create_directory(dir / "Game");
        WriteBytes(dir / "Game/Languages.ini", LanguagesIni());
        WriteBytes(dir / "Game/English.ini", EnglishIni());
        WriteBytes(dir / "Game/French.ini", FrenchIni());
    }

    // Every translation of the fixture, read back through the store.
    void ExpectEveryTranslation(const char* name) {
        ASSERT_EQ(OpenProjectLanguages((dir / "Game.ini").c_str()), 1) << name;
        XTexts store((dir / "Game").c_str(), 1);
        EXPECT_STREQ(store.LoadProblem(), "") << name;
        std::vector<std::vector<std::string>> texts;
        for (auto* node = store.m_entries.Head(); node; node = node->next)
            texts.push_back({node->data.id.c_str(), node->data.Text(0), node->data.Text(1)});
        EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{
                             {"TXT_START", kEnglishStart, "D\xE9marrer"},
                             {"TXT_QUIT", "Quit", kFrenchQuit}}))
            << name;
        CloseProjectLanguages();
    }

    void Run(const Case& c) {
        SCOPED_TRACE(c.name);
        WriteProject();
        c.damage(dir);
        auto before = Snapshot(dir.Path());
        ToolRun run = RunTool(dir.Path(), c.args, c.shellPrefix);
        if (c.outcome == KEPT) {
            EXPECT_EQ(run.exit, 0) << run.err;
            ExpectEveryTranslation(c.name);
        } else {
            EXPECT_EQ(run.exit, 2);
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
            // A write failure too leaves every file as it was: a save replaces
            // all its files at once or none.
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
        if (c.after)
            c.after(dir, run);
        fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
        for (const auto& item : fs::directory_iterator(dir.Path()))
            fs::remove_all(item.path());
    }
};

TEST_F(ReadSafetyTest, EveryFileIsKeptWholeOrTheProjectIsRefused) {
    const std::string longText(4000, 'x');
    const Case cases[] = {
        {"UTF-8 with a byte-order mark",
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini", "\xEF\xBB\xBF" + Utf8(FrenchIni()));
         },
         KEPT,
         "",
         {"resave", "Game.ini"},
         "",
         [](const TempDir& d, const ToolRun&) {
             EXPECT_EQ(ReadBytes(d / "Game/French.ini").substr(0, 9), "[Texts]\r\n")
                 << "written in Windows-1252, without the mark";
         }},
        {"UTF-8 listed by check",
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini", "\xEF\xBB\xBF" + Utf8(FrenchIni()));
         },
         KEPT,
         "",
         {"check", "Game.ini"},
         "",
         [](const TempDir&, const ToolRun& run) {
             EXPECT_NE(run.out.find("Game/French.ini: read as UTF-8 (byte-order mark); the next "
                                    "save writes it in Windows-1252"),
                       std::string::npos)
                 << run.out;
         }},
        {"UTF-8 with a character outside Windows-1252",
         [](const TempDir& d) {
             WriteBytes(
                 d / "Game/French.ini",
                 "\xEF\xBB\xBF" + Replaced(Utf8(FrenchIni()), "Quitter", "Quitter \xE4\xB8\xAD"));
         },
         REFUSED,
         "Game/French.ini: the text \"TXT_QUIT\" (line 3) holds the character U+4E2D, "
         "which has no place in Windows-1252"},
        {"UTF-16 LE with a byte-order mark",
         [](const TempDir& d) { WriteBytes(d / "Game/English.ini", Utf16Le(EnglishIni())); }, KEPT,
         ""},
        {"a FIFO in place of a language file",
         [](const TempDir& d) {
             fs::remove(d / "Game/English.ini");
             ASSERT_EQ(mkfifo((d / "Game/English.ini").c_str(), 0644), 0);
         },
         REFUSED,
         "Game/English.ini: is not a regular file",
         {"resave", "Game.ini"},
         "timeout 20"},
        {"a FIFO in place of the project file",
         [](const TempDir& d) {
             fs::remove(d / "Game.ini");
             ASSERT_EQ(mkfifo((d / "Game.ini").c_str(), 0644), 0);
         },
         REFUSED,
         "Game.ini: is not a regular file",
         {"resave", "Game.ini"},
         "timeout 20"},
        {"a folder in place of Languages.ini",
         [](const TempDir& d) {
             fs::remove(d / "Game/Languages.ini");
             fs::create_directory(d / "Game/Languages.ini");
         },
         REFUSED, "Game/Languages.ini: is not a regular file"},
        {"a link to a device",
         [](const TempDir& d) {
             fs::remove(d / "Game/French.ini");
             fs::create_symlink("/dev/null", d / "Game/French.ini");
         },
         REFUSED,
         "Game/French.ini: is not a regular file",
         {"resave", "Game.ini"},
         "",
         [](const TempDir&, const ToolRun&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
        {"a link to nothing",
         [](const TempDir& d) {
             fs::remove(d / "Game/French.ini");
             fs::create_symlink("Gone.ini", d / "Game/French.ini");
         },
         REFUSED, "Game/French.ini: is a link to a file that does not exist"},
        {"a link to a regular file, written through",
         [](const TempDir& d) {
             fs::create_directory(d / "Shared");
             fs::rename(d / "Game/English.ini", d / "Shared/English.ini");
             fs::create_symlink("../Shared/English.ini", d / "Game/English.ini");
             WriteBytes(d / "Shared/English.ini", Replaced(EnglishIni(), "Quit\r", "Quit\r\n#\r"));
         },
         KEPT,
         "",
         {"resave", "Game.ini"},
         "",
         [](const TempDir& d, const ToolRun&) {
             EXPECT_TRUE(fs::is_symlink(d / "Game/English.ini"));
             EXPECT_EQ(ReadBytes(d / "Shared/English.ini").find('#'), std::string::npos)
                 << "the linked file itself was written";
         }},
        {"a linked text folder",
         [](const TempDir& d) {
             fs::rename(d / "Game", d / "Real");
             fs::create_directory_symlink("Real", d / "Game");
         },
         KEPT, ""},
        {"a negative count",
         [](const TempDir& d) { WriteBytes(d / "Game/Languages.ini", LanguagesIni("-1")); },
         REFUSED, "Game/Languages.ini: [ID_List] Num is -1, out of range"},
        {"a count of 2^31",
         [](const TempDir& d) { WriteBytes(d / "Game/Languages.ini", LanguagesIni("2147483648")); },
         REFUSED, "Game/Languages.ini: [ID_List] Num is"},
        {"a count above the lines of the file",
         [](const TempDir& d) { WriteBytes(d / "Game/Languages.ini", LanguagesIni("20")); },
         REFUSED, "Game/Languages.ini: [ID_List] Num is 20, out of range: the file has 14 lines"},
        {"File \"languages\"",
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile("languages")); }, REFUSED,
         "Game.ini: [Lang_1] File \"languages\" names the store's own Languages.ini"},
        {"File \"FITBOXES\"",
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile("FITBOXES")); }, REFUSED,
         "Game.ini: [Lang_1] File \"FITBOXES\" names the FitBoxes.ini of the fit boxes"},
        {"File \"wordlist\"",
         [](const TempDir& d) { WriteBytes(d / "Game.ini", ProjectFile("wordlist")); }, REFUSED,
         "Game.ini: [Lang_1] File \"wordlist\" names the WordList.txt of the spell checking"},
        {"an identifier [X]",
         [](const TempDir& d) { WriteBytes(d / "Game/Languages.ini", LanguagesIni("2", "[X]")); },
         REFUSED, "The identifier \"[X]\" reads as a section header"},
        {"lone CR line breaks",
         [](const TempDir& d) {
             std::string text = EnglishIni();
             std::string lone;
             for (char c : text)
                 if (c != '\n')
                     lone += c;
             WriteBytes(d / "Game/English.ini", lone);
         },
         REFUSED, "Game/English.ini: line 1 holds a section header and a key together"},
        {"a header behind junk",
         [](const TempDir& d) { WriteBytes(d / "Game/English.ini", "junk" + EnglishIni()); },
         REFUSED,
         "Game/English.ini: was not understood: it holds 2 key lines but no [Texts] "
         "section"},
        {"a binary file",
         [](const TempDir& d) {
             WriteBytes(d / "Game/French.ini",
                        std::string("[Texts]\r\nTXT_QUIT,35=Q\0\x01\x02", 25));
         },
         REFUSED, "Game/French.ini: line 2 holds a zero byte"},
        {"the file-size limit",
         [longText](const TempDir& d) {
             WriteBytes(d / "Game/English.ini", Replaced(EnglishIni(), "Quit", longText));
         },
         WRITE_FAILED,
         "Game/English.ini: could not be written",
         {"resave", "Game.ini"},
         "ulimit -f 2;"},
        {"a 0600 file",
         [](const TempDir& d) {
             chmod((d / "Game/French.ini").c_str(), 0600);
             chmod((d / "Game/English.ini").c_str(), 0640);
         },
         KEPT,
         "",
         {"resave", "Game.ini"},
         "",
         [](const TempDir& d, const ToolRun&) {
             EXPECT_EQ(ModeOf(d / "Game/French.ini") & 07777, 0600u);
             EXPECT_EQ(ModeOf(d / "Game/English.ini") & 07777, 0640u);
         }},
        {"new over an existing project",
         [](const TempDir&) {},
         REFUSED,
         "Game.ini: a project file of that name already exists",
         {"new", "Game.ini"}},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ReadSafetyTest, NoReadPermissionIsRefused) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, who may read any file: the case cannot be made";
    WriteProject();
    chmod((dir / "Game/English.ini").c_str(), 0);
    auto before = Snapshot(dir.Path());
    ToolRun run = RunTool(dir.Path(), {"resave", "Game.ini"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("Game/English.ini: cannot be read (Permission denied); give the "
                           "program permission to read it"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

}  // namespace
