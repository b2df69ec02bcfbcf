// The tool's exchange commands on a copy of the example project: round trips
// through every format with the files edited by independent tools, the
// exports checked by independent readers, and pseudo-localisation.
#include <gtest/gtest.h>

#include <cstdio>

#include "src/Encoding.h"
#include "src/Exchange/ExchangeText.h"
#include "src/XTexts/ProjectFiles.h"
#include "src/XTexts/TranslationCheck.h"
#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// The build supplies this path. It is empty where no suitable Python was found, which the
// fixture's SetUp turns into a failure.
const std::string kPython = EXCHANGE_PYTHON;

// Runs a Python script with the given arguments in folder.
ToolRun RunPython(const std::string& folder, const std::string& script,
                  std::vector<std::string> args = {}) {
    // The script gets a folder of its own, so it never shows up among the project's files. The
    // folder has to last until the program has ended, which it does as a local of this function.
    TempDir scripts;
    WriteBytes(scripts / "script.py", script);
    // The script's path goes first, so the caller's arguments begin at sys.argv[1] in the script.
    args.insert(args.begin(), scripts / "script.py");
    return RunProgram(folder, kPython, args);
}

// Hexadecimal keeps spaces and line breaks in a text from splitting the units, which are compared
// as one line each with spaces between the fields.
std::string Hex(const std::string& bytes) {
    std::string hex;
    char pair[3];
    // The loop variable must be unsigned: where char is signed, byte 0xE9 would be widened to
    // ffffffe9 and cut to "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        hex += pair;
    }
    return hex;
}

// One line per text of the example project: identifier, English and French as
// UTF-8 in hexadecimal, as the reader scripts below print their units.
std::vector<std::string> ExpectedUnits(const std::string& projectPath) {
    std::string textFolder;
    RString problem;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_EQ(StartLoadProject(projectPath.c_str(), textFolder, &problem), 1) << problem.c_str();
    XTexts store(textFolder.c_str(), 1);
    std::vector<std::string> lines;
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        // Text 0 is English and text 1 French. The store holds Windows-1252 and the exchange files
        // hold UTF-8, so both are converted before they are compared.
        lines.push_back(Hex(node->data.id.c_str()) + " " + Hex(Cp1252ToUtf8(node->data.Text(0))) +
                        " " + Hex(Cp1252ToUtf8(node->data.Text(1))));
    }
    // The reader scripts sort their lines too, so the order of the units in a file plays no part
    // in the comparison.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The translate-toolkit reader of the file's format prints every unit as
// ExpectedUnits does.
const char* const kToolkitReader = R"(
import sys
from translate.storage import csvl10n, xliff
path = sys.argv[1]
store = (xliff.xlifffile if path.endswith('.xlf') else csvl10n.csvfile).parsefile(path)
hx = lambda text: (text or '').encode('utf-8').hex()
lines = sorted(hx(u.getid().split('\x04')[-1]) + ' ' + hx(u.source) + ' ' + hx(u.target)
               for u in store.units)
print('\n'.join(lines))
)";

// How translate-toolkit's XLIFF reader takes the units' states.
const char* const kToolkitStates = R"(
import sys
from translate.storage import xliff
units = [u for u in xliff.xlifffile.parsefile(sys.argv[1]).units if not u.isheader()]
fuzzy = sum(1 for u in units if u.isfuzzy())
done = sum(1 for u in units if u.istranslated())
names = [u.getcontext() or u.xmlelement.get('resname') for u in units]
first = 'MENU_START' if 'MENU_START' in names else names[0]
print('%d units, %d fuzzy, %d translated, contexts %s ...' % (len(units), fuzzy, done, first))
)";

// Each editor sets MENU_QUIT to "Sortir" and GEN_LOAD_FAILED to a text with
// a line break, quotes and a comma, and writes the file back in place.
const char* const kPoEditor = R"(
import sys, polib
po = polib.pofile(sys.argv[1])
for entry in po:
    if entry.msgctxt == 'MENU_QUIT': entry.msgstr = 'Sortir'
    if entry.msgctxt == 'GEN_LOAD_FAILED': entry.msgstr = sys.argv[2]
po.save(sys.argv[1])
)";

// Column 5 is the target, after id, group, min, max and source. The empty newline argument leaves
// line breaks inside quoted fields to the csv module, and utf-8-sig reads and writes the byte
// order mark. The writer quotes only the fields that need it, unlike the export, so the import
// meets both styles.
const char* const kCsvEditor = R"(
import sys, csv
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f))
for row in rows:
    if row[0] == 'MENU_QUIT': row[5] = 'Sortir'
    if row[0] == 'GEN_LOAD_FAILED': row[5] = sys.argv[2]
with open(sys.argv[1], 'w', encoding='utf-8-sig', newline='') as f:
    csv.writer(f).writerows(rows)
)";

// Registering the namespace under an empty prefix makes ElementTree write plain element names;
// without it the elements would come back with an "ns0:" prefix.
const char* const kXliffEditor = R"(
import sys
import xml.etree.ElementTree as ET
ns = 'urn:oasis:names:tc:xliff:document:1.2'
ET.register_namespace('', ns)
tree = ET.parse(sys.argv[1])
for unit in tree.iter('{%s}trans-unit' % ns):
    target = unit.find('{%s}target' % ns)
    if unit.get('resname') == 'MENU_QUIT': target.text = 'Sortir'
    if unit.get('resname') == 'GEN_LOAD_FAILED': target.text = sys.argv[2]
tree.write(sys.argv[1], encoding='UTF-8', xml_declaration=True)
)";

// Lines of a settings file, without their CR LF.
std::vector<std::string> FileLines(const std::string& path) {
    // Splitting leaves the CR at the end of each line, so one is taken off where present.
    std::vector<std::string> lines = Lines(ReadBytes(path));
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return lines;
}

class ExchangeCliTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A missing Python is a failure, not a skip. A fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_FALSE(kPython.empty()) << "no python3 with polib and translate-toolkit; "
                                         "scripts/setup-deps.sh installs them";
        // The tests import into the project and save it, so they work on a copy and leave the
        // bundled example as it is.
        fs::copy(std::string(SCRIVANE_SOURCE_DIR) + "/examples", dir.Path(),
                 fs::copy_options::recursive);
    }
};

// One exchange format: the export command, the file it writes, and the script that edits that file
// as an outside tool would. Import is not told the format, so the file's extension has to fit it.
struct FormatCase {
    const char* command;
    const char* file;
    const char* editor;
};

class ExchangeRoundTrip : public ExchangeCliTest,
                          public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExchangeRoundTrip, UnchangedImportWritesNothingAndTwoEditsChangeTwoTexts) {
    const FormatCase& format = GetParam();
    auto before = Snapshot(dir / "Demo");
    std::vector<std::string> frenchBefore = FileLines(dir / "Demo/French.ini");
    ToolRun run = RunTool(dir.Path(), {format.command, "Demo.ini", "French", format.file});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              std::string("wrote 36 texts of French (source English) into ") + format.file + "\n");

    // Importing an export nobody has edited must count all 36 texts as unchanged and skip the
    // save, so no "saved" line is printed.
    run = RunTool(dir.Path(), {"import", "Demo.ini", "French", format.file});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "0 updated, 36 unchanged, 0 unknown, 0 refused, 0 kept, 0 outside their group's "
              "limits\n");
    EXPECT_EQ(Snapshot(dir / "Demo"), before);

    // A line break, quotes, a comma and characters beyond ASCII.
    std::string edited =
        "Le fichier \xC2\xAB"
        "Sauvegarde\xC2\xBB, illisible.\nR\xC3\xA9"
        "essayez.";
    // The script receives the file as sys.argv[1] and the new text, in UTF-8, as sys.argv[2].
    ToolRun edit = RunPython(dir.Path(), format.editor, {format.file, edited});
    ASSERT_EQ(edit.exit, 0) << edit.err;
    run = RunTool(dir.Path(), {"import", "Demo.ini", "French", format.file});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "2 updated, 34 unchanged, 0 unknown, 0 refused, 0 kept, 0 outside their group's "
              "limits\nMENU_QUIT: updated\nGEN_LOAD_FAILED: updated\nsaved Demo.ini\n");

    // The save rewrites every file: only French.ini differs, and in exactly
    // those two lines.
    auto after = Snapshot(dir / "Demo");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [path, content] : before) {
        if (path != dir / "Demo/French.ini") {
            EXPECT_EQ(ReadBytes(path), SnapshotBytes(content)) << path;
        }
    }
    std::vector<std::string> frenchAfter = FileLines(dir / "Demo/French.ini");
    // Equal line counts make it sound to compare the files line by line below; an added or lost
    // line would shift everything after it.
    ASSERT_EQ(frenchAfter.size(), frenchBefore.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < frenchAfter.size(); i++) {
        if (frenchAfter[i] != frenchBefore[i])
            changed.push_back(frenchAfter[i]);
    }
    std::sort(changed.begin(), changed.end());
    // In the settings file the line break is a backslash and an n, and the quotes and accented
    // letters are single Windows-1252 bytes, so this also covers the conversion back from UTF-8.
    EXPECT_EQ(changed, (std::vector<std::string>{"GEN_LOAD_FAILED,35=Le fichier \xAB"
                                                 "Sauvegarde\xBB, illisible.\\nR\xE9"
                                                 "essayez.",
                                                 "MENU_QUIT,35=Sortir"}));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ExchangeRoundTrip,
                         ::testing::Values(FormatCase{"export-po", "fr.po", kPoEditor},
                                           FormatCase{"export-xliff", "fr.xlf", kXliffEditor},
                                           FormatCase{"export-csv", "fr.csv", kCsvEditor}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // Dropping the 7 characters of "export-" leaves "po", "xliff" or
                             // "csv". The whole command would not do, because a googletest name
                             // may not hold a hyphen.
                             return std::string(info.param.command).substr(7);
                         });

TEST_F(ExchangeCliTest, ExportsAreReadByIndependentReaders) {
    for (const char* command : {"export-po", "export-xliff", "export-csv"}) {
        // The format name follows the 7 characters of "export-". XLIFF needs the extension .xlf
        // instead, by which the reader script picks its class.
        std::string file = std::string("fr.") + (command + 7);
        if (file == "fr.xliff")
            file = "fr.xlf";
        // The language is given as "fre" here, which must select French just as the full name
        // does.
        ASSERT_EQ(RunTool(dir.Path(), {command, "Demo.ini", "fre", file}).exit, 0) << command;
    }
    // msgfmt compiles the file only to check it, and the result is thrown away. Its stderr must be
    // empty as well, so that a mere warning also fails the test.
    ToolRun check = RunProgram(dir.Path(), MSGFMT_PROGRAM, {"--check", "-o", "/dev/null", "fr.po"});
    EXPECT_EQ(check.exit, 0) << check.err;
    EXPECT_EQ(check.err, "");
    std::string po = ReadBytes(dir / "fr.po");
    EXPECT_NE(po.find("\"Language: fr\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\""), std::string::npos);
    // The group and its limit travel as a comment for the translator. The minimum of 0 is left out
    // here, while the CSV file below has a column for it.
    EXPECT_NE(po.find("#. group Menu, max 24\nmsgctxt \"MENU_START\"\nmsgid \"Start Game\"\n"
                      "msgstr \"D\xC3\xA9marrer la partie\"\n"),
              std::string::npos);

    std::vector<std::string> expected = ExpectedUnits(dir / "Demo.ini");
    // Without this count an empty project and an empty reading would agree and the comparison
    // below would pass.
    ASSERT_EQ(expected.size(), 36u);
    for (const char* file : {"fr.xlf", "fr.csv"}) {
        ToolRun read = RunPython(dir.Path(), kToolkitReader, {file});
        EXPECT_EQ(read.exit, 0) << read.err;
        EXPECT_EQ(Lines(read.out), expected) << file;
    }
    std::string csv = ReadBytes(dir / "fr.csv");
    // The 58 bytes are the 3 of the byte order mark, 53 of quoted column names with their commas,
    // and the closing CR LF. The comparison therefore fixes the column order and the mark
    // together.
    EXPECT_EQ(
        csv.substr(0, 58),
        "\xEF\xBB\xBF\"id\",\"group\",\"min\",\"max\",\"source\",\"target\",\"language\"\r\n");
    EXPECT_NE(csv.find("\"MENU_START\",\"Menu\",\"0\",\"24\",\"Start Game\",\"D\xC3\xA9marrer la "
                       "partie\",\"fr\"\r\n"),
              std::string::npos);

    // translate-toolkit takes the translated units as final, the empty ones as
    // still to do, and names them by identifier.
    ToolRun units = RunPython(dir.Path(), kToolkitStates, {"fr.xlf"});
    EXPECT_EQ(units.exit, 0) << units.err;
    EXPECT_EQ(units.out, "36 units, 0 fuzzy, 36 translated, contexts MENU_START ...\n");
    ToolRun converted = RunProgram(dir.Path(), "xliff2po", {"fr.xlf", "back.po"});
    EXPECT_EQ(converted.exit, 0) << converted.err;
    // Finding the last fuzzy mark at offset 0 proves that it is the only one, so no real unit was
    // taken as unfinished.
    std::string back = ReadBytes(dir / "back.po");
    // Only the header xliff2po makes up is fuzzy.
    EXPECT_EQ(back.rfind("#, fuzzy"), 0u) << back;
    EXPECT_EQ(back.find("#, fuzzy\nmsgid \"\"\n"), 0u) << back;
    EXPECT_NE(
        back.find("#: MENU_START\nmsgid \"Start Game\"\nmsgstr \"D\xC3\xA9marrer la partie\""),
        std::string::npos);
}

TEST_F(ExchangeCliTest, ImportRefusesAFileForAnotherLanguageAndExitsWithOneOnRejects) {
    ASSERT_EQ(RunTool(dir.Path(), {"export-po", "Demo.ini", "German", "de.po"}).exit, 0);
    auto before = Snapshot(dir / "Demo");
    // The language recorded in the file decides, not its name. A mismatch stops the whole import
    // with exit code 2, unlike single rejected rows, which give 1.
    ToolRun run = RunTool(dir.Path(), {"import", "Demo.ini", "French", "de.po"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.err, "scrivane-cli: de.po: the file is for language 'de', not French\n");

    // Three columns are enough, so the import finds them by name rather than by position. The rows
    // are one good text, one unknown identifier, and a star that Windows-1252 cannot hold.
    WriteBytes(dir / "fr.csv",
               "id,target,language\r\nMENU_QUIT,Sortir,fr\r\nNO_SUCH_TEXT,x,fr\r\n"
               "HUD_SCORE,\xE2\x98\x85,fr\r\n");
    // A dry run reports and exits just as the real import would, including the 1 for rejected
    // rows, but leaves the text folder alone.
    run = RunTool(dir.Path(), {"import", "Demo.ini", "French", "fr.csv", "--dry-run"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out,
              "1 updated, 0 unchanged, 1 unknown, 1 refused, 0 kept, 0 outside their group's "
              "limits\nMENU_QUIT: updated\nNO_SUCH_TEXT: unknown identifier\n"
              "HUD_SCORE: refused (character U+2605 has no place in Windows-1252)\n"
              "dry run: nothing written\n");
    EXPECT_EQ(Snapshot(dir / "Demo"), before);

    // Rejected rows do not hold back the good one: MENU_QUIT is saved although the exit code is 1,
    // and HUD_SCORE keeps its old translation.
    run = RunTool(dir.Path(), {"import", "Demo.ini", "French", "fr.csv"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(FileLines(dir / "Demo/French.ini").size(), 0u);
    std::string french = ReadBytes(dir / "Demo/French.ini");
    EXPECT_NE(french.find("MENU_QUIT,35=Sortir\r\n"), std::string::npos);
    EXPECT_NE(french.find("HUD_SCORE,35=Points\r\n"), std::string::npos);
}

TEST_F(ExchangeCliTest, ArgumentErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {{"export-po", "Demo.ini", "Klingon", "x.po"}, "'Klingon' names no language"},
        {{"export-csv", "Demo.ini", "French", "x.csv", "--source"}, "'--source' needs a value"},
        {{"export-csv", "Demo.ini", "French", "x.csv", "--source=Elvish"}, "'Elvish' names no"},
        {{"import", "Demo.ini", "French", "x.txt"}, "x.txt: unknown format"},
        {{"import", "Demo.ini", "French", "none.po"}, "none.po: cannot be read"},
        {{"import", "Demo.ini", "French", "x.po", "--dry-run=1"}, "takes no value"},
        {{"pseudo", "Demo.ini", "German", "--percent", "ten"}, "--percent takes a whole number"},
        {{"pseudo", "Demo.ini", "English"}, "English is the source language"},
        {{"pseudo", "Demo.ini"}, "pseudo: expects PROJECT.ini LANG"},
    };
    // The file has to exist, so that the refusal is for its extension and not because it cannot be
    // read; none.po covers the unreadable case.
    WriteBytes(dir / "x.txt", "");
    auto before = Snapshot(dir.Path());
    for (const Case& c : cases) {
        ToolRun run = RunTool(dir.Path(), c.args);
        EXPECT_EQ(run.exit, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args.back() << ": " << run.err;
    }
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(ExchangeCliTest, PseudoFillsALanguageThatChecksCleanExceptForLengths) {
    // Texts with placeholders join the example's, in its English file.
    std::string languages = ReadBytes(dir / "Demo/Languages.ini");
    // The example's texts have indices 0 to 35, so the new ones take 36 and 37 and the count rises
    // to 38. Each gets a group index as well.
    languages.replace(languages.find("Num,13=36"), 9,
                      "Num,13=38\r\n36,35=HUD_SCORE_FMT\r\n36GRP,13=2\r\n37,35=GEN_SLOTS\r\n"
                      "37GRP,13=5");
    WriteBytes(dir / "Demo/Languages.ini", languages);
    std::string english = ReadBytes(dir / "Demo/English.ini");
    // The new lines go right after the first line, the section header, so they belong to the
    // texts' section.
    english.insert(
        english.find("\r\n") + 2,
        "HUD_SCORE_FMT,35=%2$s: %1$05d pts\r\nGEN_SLOTS,35=Slot %d of %d: %s (100%%)\\n%-8.2f\r\n");
    WriteBytes(dir / "Demo/English.ini", english);

    ToolRun run = RunTool(dir.Path(), {"pseudo", "Demo.ini", "German", "--percent", "100"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "filled 38 texts of German from English, 100% longer, and saved Demo.ini\n");

    std::string textFolder;
    RString problem;
    ASSERT_EQ(StartLoadProject((dir / "Demo.ini").c_str(), textFolder, &problem), 1);
    {
        XTexts store(textFolder.c_str(), 1);
        // These are the example's 36 texts and the two added above.
        ASSERT_EQ(store.m_entries.Count(), 38);
        for (auto* node = store.m_entries.Head(); node; node = node->next) {
            std::string source = node->data.Text(0);
            // German is language 3 of the example project.
            std::string pseudo = node->data.Text(3);
            SCOPED_TRACE(node->data.id.c_str());
            EXPECT_GE(pseudo.size(), source.size() * 2);
            // This bound matters only for sources of at most one character: doubling one character
            // asks for 2, while the two added characters ask for 3.
            EXPECT_GE(pseudo.size(), source.size() + 2);
            EXPECT_EQ(Placeholders(pseudo.c_str()), Placeholders(source.c_str()));
            // A source with a percent sign but no placeholder found would make the comparison
            // above hold for the wrong reason, so it fails here.
            EXPECT_FALSE(Placeholders(source.c_str()).empty() &&
                         source.find('%') != std::string::npos);
            EXPECT_EQ(std::count(pseudo.begin(), pseudo.end(), '\n'),
                      std::count(source.begin(), source.end(), '\n'));
            EXPECT_NE(pseudo, source);
            // As unsigned values the accented bytes lie above 0x7F and pass the first test; a
            // signed char would make them negative.
            for (unsigned char c : pseudo) {
                EXPECT_TRUE(c >= 0x20 || c == '\n');
                // These five bytes have no character in Windows-1252, so a pseudo letter must
                // never become one of them.
                EXPECT_EQ(std::string("\x81\x8D\x8F\x90\x9D").find((char)c), std::string::npos);
            }
        }
    }

    run = RunTool(dir.Path(), {"check", "Demo.ini"});
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    // The two added texts are missing in the languages pseudo left alone.
    int lengthProblems = 0;
    // The last line is the summary and is left out.
    for (size_t i = 0; i + 1 < lines.size(); i++) {
        const std::string& line = lines[i];
        bool added = line.find("HUD_SCORE_FMT: missing translation") != std::string::npos ||
                     line.find("GEN_SLOTS: missing translation") != std::string::npos;
        // Only lines of other languages are skipped. A missing German text would still reach the
        // checks below and fail, since pseudo should have filled it.
        if (added && line.rfind("German ", 0) != 0)
            continue;
        EXPECT_EQ(line.rfind("German ", 0), 0u) << line;
        EXPECT_NE(line.find("outside the limits"), std::string::npos) << line;
        lengthProblems++;
    }
    // Texts twice as long must break some group's maximum; none at all would mean that the lengths
    // were not checked.
    EXPECT_GT(lengthProblems, 0);
    EXPECT_EQ(run.exit, 1);

    // The headers of the pseudo language build like any other.
    run = RunTool(dir.Path(), {"export", "Demo.ini", "out"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // The placeholders keep their argument numbers and order inside the opening bracket that
    // pseudo adds, so code formatting with this header still gets its arguments right.
    EXPECT_NE(ReadBytes(dir / "out/German.h").find("\"[%2$s: %1$05d p"), std::string::npos);
}

}  // namespace
