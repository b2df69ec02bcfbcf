// The exchange commands on inputs that must not hurt the project: files that
// are no files, too large, for another language or none, not understood, or
// holding texts the project cannot keep. Each is either refused as a whole
// (exit 2, nothing changed) or reported text by text with the rest imported;
// --dry-run changes nothing either way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/ToolRun.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// A French CSV as the export writes it, one row per (identifier, target).
std::string FrenchCsv(const std::vector<std::pair<std::string, std::string>>& rows,
                      const std::string& language = "fr") {
    // The heading is row 1 of the file, so the first pair lands in row 2. That is the numbering
    // the message for mixed.csv uses: its French row is row 2, the German one added behind it row
    // 3.
    std::string csv =
        kBom + "\"id\",\"group\",\"min\",\"max\",\"source\",\"target\",\"language\"\r\n";
    // Values go between the quotes as they stand, so an identifier or target with a double quote
    // in it would break its row. With no pairs only the heading is left, which is what heading.csv
    // needs.
    for (const auto& [id, target] : rows)
        csv += "\"" + id + "\",\"\",\"0\",\"0\",\"\",\"" + target + "\",\"" + language + "\"\r\n";
    return csv;
}

// The version goes into both the attribute and the namespace, so a "2.0" file says so in both
// places. The prolog lands between the XML declaration and the root element, the one place where
// XML allows a document type declaration.
std::string Xliff(const std::string& version, const std::string& units,
                  const std::string& prolog = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog + "<xliff version=\"" + version +
           "\" xmlns=\"urn:oasis:names:tc:xliff:document:" + version +
           "\">\n<file original=\"Demo\" source-language=\"en\" target-language=\"fr\" "
           "datatype=\"plaintext\"><body>\n" +
           units + "</body></file></xliff>\n";
}

// Texts are put in without XML escaping. doctype.xlf depends on this: its target "&quit;" has to
// arrive as an entity reference. A caller that wants a literal & or < must escape it first.
std::string Unit(const std::string& id, const std::string& source, const std::string& target,
                 const std::string& unitAttributes, const std::string& targetAttributes) {
    return "<trans-unit id=\"" + id + "\" resname=\"" + id + "\" " + unitAttributes + "><source>" +
           source + "</source><target " + targetAttributes + ">" + target +
           "</target></trans-unit>\n";
}

// Every test gets a fixture object of its own, and SetUp copies the example project into its
// folder again, so a test may edit Demo freely without another one seeing it.
class ExchangeInputTest : public StoreTest {
protected:
    void SetUp() override {
        // The override replaces the base class's SetUp, so it has to be called by hand, and before
        // the copy that fills the folder.
        StoreTest::SetUp();
        fs::copy(std::string(SCRIVANE_SOURCE_DIR) + "/examples", dir.Path(),
                 fs::copy_options::recursive);
    }
    // Reads the file anew at each call, so it shows what is on disk now, including edits the test
    // made before.
    std::string French() { return ReadBytes(dir / "Demo/French.ini"); }
};

// How an input file is put in place.
enum class Make { Bytes, Folder, Fifo, LinkToZero, LinkToNull, Sparse };

// One input and the outcome expected of it. The name is both the file created beside the project
// and the argument given to the tool; the bytes count only for Make::Bytes. Exit 2 stands for a
// refused file, exit 1 for a readable one without any entry.
struct RefusedCase {
    const char* name;
    Make make;
    std::string bytes;
    std::vector<std::string> extra;  // options after the file
    int exit;
    const char* err;  // a part of stderr's one line
};

// Runs each case as a dry run and then for real, and expects the same from both: the same exit
// code, one line on stderr, an empty stdout and an unchanged Demo folder.
TEST_F(ExchangeInputTest, RefusedInputsChangeNothingAndNeverHang) {
    // Two borders are worth knowing. empty.po and bom.csv name no language either, yet they end
    // with 1 and "nothing to import", so emptiness outweighs the missing language. And mixed.csv
    // is refused although it comes with --language-unchecked: the option lets a file without a
    // language pass, not one that holds two.
    const RefusedCase cases[] = {
        {"folder.po", Make::Folder, "", {}, 2, "folder.po: is not a regular file"},
        {"fifo.po", Make::Fifo, "", {}, 2, "fifo.po: is not a regular file"},
        {"zero.csv", Make::LinkToZero, "", {}, 2, "zero.csv: is not a regular file"},
        {"null.xlf", Make::LinkToNull, "", {}, 2, "null.xlf: is not a regular file"},
        {"huge.po",
         Make::Sparse,
         "",
         {},
         2,
         "huge.po: is too large for a translation file (300 MB; 256 MB at most)"},
        {"german.csv",
         Make::Bytes,
         FrenchCsv({{"MENU_QUIT", "Beenden"}}, "de"),
         {},
         2,
         "german.csv: the file is for language 'de', not French"},
        {"nolang.csv",
         Make::Bytes,
         "id,target\r\nMENU_QUIT,Sortir\r\n",
         {},
         2,
         "nolang.csv: the file names no language; export it again, or give "
         "--language-unchecked to import it into French all the same"},
        {"nolang.po",
         Make::Bytes,
         "msgctxt \"MENU_QUIT\"\nmsgid \"Quit\"\nmsgstr \"Sortir\"\n",
         {},
         2,
         "nolang.po: the file names no language"},
        {"mixed.csv",
         Make::Bytes,
         FrenchCsv({{"MENU_QUIT", "Sortir"}}) +
             "\"HUD_TIME\",\"\",\"0\",\"0\",\"\",\"Zeit\",\"de\"\r\n",
         {"--language-unchecked"},
         2,
         "mixed.csv: row 3 is for language 'de', row 2 for 'fr'"},
        {"doctype.xlf",
         Make::Bytes,
         Xliff("1.2", Unit("MENU_QUIT", "Quit", "&quit;", "", ""),
               "<!DOCTYPE xliff [<!ENTITY quit \"Sortir\">]>\n"),
         {},
         2,
         "doctype.xlf: holds a document type declaration (<!DOCTYPE>)"},
        {"two.xlf",
         Make::Bytes,
         Xliff("2.0", ""),
         {},
         2,
         "two.xlf: is XLIFF 2.0; only XLIFF 1.2 is read"},
        {"empty.po", Make::Bytes, "", {}, 1, "empty.po: nothing to import"},
        {"header.po",
         Make::Bytes,
         "msgid \"\"\nmsgstr \"Language: fr\\n\"\n",
         {},
         1,
         "header.po: nothing to import"},
        {"heading.csv", Make::Bytes, FrenchCsv({}), {}, 1, "heading.csv: nothing to import"},
        {"bom.csv", Make::Bytes, kBom, {}, 1, "bom.csv: nothing to import"},
        {"body.xlf", Make::Bytes, Xliff("1.2", ""), {}, 1, "body.xlf: nothing to import"},
    };
    // Taken once, ahead of all cases. Every run is compared with this same state, so small changes
    // cannot add up unnoticed from case to case.
    auto before = Snapshot(dir / "Demo");
    for (const RefusedCase& c : cases) {
        // The input lies beside Demo and not inside it; otherwise creating it would already change
        // the snapshot.
        std::string path = dir / c.name;
        switch (c.make) {
            case Make::Bytes:
                WriteBytes(path, c.bytes);
                break;
            case Make::Folder:
                fs::create_directory(path);
                break;
            case Make::Fifo:
                // Nobody ever writes to this pipe, so a plain open for reading would wait forever.
                // ASSERT ends the test when the pipe cannot be made, for the case would then run
                // on a missing file.
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                break;
            case Make::LinkToZero:
                // /dev/zero never reports an end, so reading until the end would fill memory. The
                // link has an ordinary name, which means that the tool has to look at what the
                // name leads to.
                fs::create_symlink("/dev/zero", path);
                break;
            case Make::LinkToNull:
                // /dev/null reads as an empty file. Judged by content alone it would give "nothing
                // to import" and exit 1; the expected 2 shows that the kind of file decides.
                fs::create_symlink("/dev/null", path);
                break;
            case Make::Sparse:
                WriteBytes(path, "");
                // 300u << 20 is 300 * 1,048,576 = 314,572,800 bytes, above the limit of 256 MB.
                // The file must exist before it can be resized, hence the empty write. Where the
                // file system supports holes, the new length takes up hardly any disk space.
                fs::resize_file(path, 300u << 20);
                break;
        }
        for (bool dryRun : {true, false}) {
            std::vector<std::string> args = {"import", "Demo.ini", "French", c.name};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            if (dryRun)
                args.push_back("--dry-run");
            // The third argument stands in front of the command. timeout ends a tool that hangs
            // after 20 seconds and exits with 124, so the exit check fails instead of the whole
            // test run standing still.
            ToolRun run = RunTool(dir.Path(), args, "timeout 20");
            SCOPED_TRACE(std::string(c.name) + (dryRun ? " --dry-run" : ""));
            EXPECT_EQ(run.exit, c.exit) << run.err;
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
            // Even the closing "dry run: nothing written" must not appear here: a refused file
            // gets no report at all.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Snapshot(dir / "Demo"), before);
        }
    }
}

// Each case runs three times on one copy of the project: dry, for real, and for real again. The
// report must be the same for the first two, and the third must find nothing left to update.
TEST_F(ExchangeInputTest, TextsTheProjectCannotKeepAreReportedAndTheRestImported) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> extra;
        int exit;
        // The two runs differ only in their last line, so that line is added at each comparison.
        std::string out;  // the report, dry run line and save line left out
    };
    // A refused text makes the exit code 1, while kept texts alone leave it at 0. In typed.csv the
    // doubled backslashes are C++ spelling: the file holds C:\new\readme, whose "\n" would come
    // back as a line break. The counts cover each row once: 1 updated and 2 refused make its 3
    // rows, 1 updated and 4 kept the 5 units of states.xlf.
    const Case cases[] = {
        {"typed.csv",
         FrenchCsv(
             {{"MENU_QUIT", "Sortir"}, {"HUD_TIME", "C:\\new\\readme"}, {"HUD_LIVES", "Vies\x07"}}),
         {},
         1,
         "1 updated, 0 unchanged, 0 unknown, 2 refused, 0 kept, 0 outside their group's limits\n"
         "MENU_QUIT: updated\n"
         "HUD_TIME: refused (holds \"\\n\" as typed, which the project's files read back as a "
         "line break)\n"
         "HUD_LIVES: refused (holds the control character U+0007, which the project's files "
         "cannot keep)\n"},
        {"states.xlf",
         Xliff("1.2",
               Unit("MENU_QUIT", "Quit", "Sortir", "approved=\"yes\"", "state=\"translated\"") +
                   Unit("HUD_TIME", "Time", "Time", "", "state=\"new\"") +
                   Unit("HUD_LIVES", "Lives", "Lives", "", "state=\"needs-translation\"") +
                   Unit("HUD_LEVEL", "Level", "Niv.", "", "state=\"needs-review-translation\"") +
                   Unit("HUD_BEST", "Best", "Meilleur", "approved=\"no\"", "")),
         {},
         0,
         "1 updated, 0 unchanged, 0 unknown, 0 refused, 4 kept, 0 outside their group's limits\n"
         "MENU_QUIT: updated\n"
         "HUD_TIME: kept (state \"new\")\n"
         "HUD_LIVES: kept (state \"needs-translation\")\n"
         "HUD_LEVEL: kept (state \"needs-review-translation\")\n"
         "HUD_BEST: kept (not approved)\n"},
        {"old.csv",
         "id,target\r\nMENU_QUIT,Sortir\r\n",
         {"--language-unchecked"},
         0,
         "1 updated, 0 unchanged, 0 unknown, 0 refused, 0 kept, 0 outside their group's limits\n"
         "MENU_QUIT: updated\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, because the real import changes the project and the next case
        // again expects MENU_QUIT to be updated.
        TempDir copy;
        fs::copy(std::string(SCRIVANE_SOURCE_DIR) + "/examples", copy.Path(),
                 fs::copy_options::recursive);
        WriteBytes(copy / c.name, c.bytes);
        auto before = Snapshot(copy / "Demo");
        std::vector<std::string> args = {"import", "Demo.ini", "French", c.name};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Must stay the last argument: the pop_back below takes off exactly this one to turn the
        // same call into a real import.
        args.push_back("--dry-run");
        ToolRun run = RunTool(copy.Path(), args);
        EXPECT_EQ(run.exit, c.exit) << run.err;
        EXPECT_EQ(run.out, c.out + "dry run: nothing written\n");
        EXPECT_EQ(Snapshot(copy / "Demo"), before);

        args.pop_back();
        run = RunTool(copy.Path(), args);
        EXPECT_EQ(run.exit, c.exit) << run.err;
        EXPECT_EQ(run.out, c.out + "saved Demo.ini\n");
        std::string french = ReadBytes(copy / "Demo/French.ini");
        // The line break in front ties the match to the start of a line, so a longer key that
        // merely ends in MENU_QUIT cannot satisfy it.
        EXPECT_NE(french.find("\r\nMENU_QUIT,35=Sortir\r\n"), std::string::npos);
        // These four are checked after every case. Whether an input had them refused, kept or did
        // not mention them, the old translations must still stand.
        for (const char* kept : {"HUD_TIME,35=Temps\r\n", "HUD_LIVES,35=Vies\r\n",
                                 "HUD_BEST,35=Record\r\n", "HUD_LEVEL,35=Niveau\r\n"})
            EXPECT_NE(french.find(kept), std::string::npos) << kept;
        // A second import finds nothing more to change: what went in reads
        // back as it was given.
        run = RunTool(copy.Path(), args);
        // Only a line for a single text ends in "updated" and a line break; in the summary a comma
        // follows the word, so "0 updated, ..." does not match.
        EXPECT_EQ(run.out.find("updated\n"), std::string::npos) << run.out;
    }
}

// Tests two faults one after the other, each with all three export commands. Languages.ini is put
// back in between, so that the second round meets the control character alone.
TEST_F(ExchangeInputTest, ExportsRefuseWhatTheirFormatCannotCarry) {
    // A second text with an existing identifier, then a control character.
    std::string languages = ReadBytes(dir / "Demo/Languages.ini");
    // "Num,13=36" is 9 characters long. The count rises to 37 and the new entry takes index 36,
    // the next free one when counting from 0, with an identifier that is already in the list.
    languages.replace(languages.find("Num,13=36"), 9, "Num,13=37\r\n36,35=MENU_QUIT\r\n36GRP,13=0");
    WriteBytes(dir / "Demo/Languages.ini", languages);
    for (const char* command : {"export-po", "export-xliff", "export-csv"}) {
        ToolRun run = RunTool(dir.Path(), {command, "Demo.ini", "French", "out.txt.po"});
        EXPECT_EQ(run.exit, 2) << command;
        EXPECT_EQ(run.err,
                  "scrivane-cli: out.txt.po: not written: identifiers occur more than once in the "
                  "project: MENU_QUIT; give each text an identifier of its own\n");
    }
    fs::copy_file(std::string(SCRIVANE_SOURCE_DIR) + "/examples/Demo/Languages.ini",
                  dir / "Demo/Languages.ini", fs::copy_options::overwrite_existing);
    std::string french = French();
    // The 17 characters are the key with its value: 8 for HUD_TIME, 4 for ",35=" and 5 for Temps.
    // The hex escape ends at the m, which is no hex digit, so the text becomes "Te", the escape
    // character and "mps".
    french.replace(french.find("HUD_TIME,35=Temps"), 17, "HUD_TIME,35=Te\x1Bmps");
    WriteBytes(dir / "Demo/French.ini", french);
    for (const char* command : {"export-po", "export-xliff", "export-csv"}) {
        ToolRun run = RunTool(dir.Path(), {command, "Demo.ini", "French", "out.file"});
        EXPECT_EQ(run.exit, 2) << command;
        EXPECT_EQ(run.err,
                  "scrivane-cli: out.file: not written: texts hold control characters the file "
                  "cannot carry: HUD_TIME (translation, U+001B); remove them in the editor\n");
    }
    // Looked at after all six calls: a refused export must not leave even an empty or half-written
    // file behind.
    EXPECT_FALSE(fs::exists(dir / "out.file"));
    EXPECT_FALSE(fs::exists(dir / "out.txt.po"));
}

// TMPDIR names a folder that does not exist, so an export that went through a temporary file there
// would fail.
TEST_F(ExchangeInputTest, PoExportNeedsNoTemporaryFolderAndPassesMsgfmt) {
    // A translation that ends in a line break its source lacks: gettext
    // refuses it as final, so it goes out fuzzy, and says so.
    std::string french = French();
    // The file gets a backslash and an n, the form in which the project's files store a line
    // break.
    french.replace(french.find("HUD_TIME,35=Temps"), 17, "HUD_TIME,35=Temps\\n");
    WriteBytes(dir / "Demo/French.ini", french);
    ToolRun run = RunTool(dir.Path(), {"export-po", "Demo.ini", "French", "fr.po"},
                          "TMPDIR=" + Quoted(dir / "no-such-folder"));
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The fuzzy text still counts among the 36 written, and the notice goes to stdout with exit 0:
    // it is information, not a failure.
    EXPECT_EQ(run.out,
              "HUD_TIME: marked fuzzy (a line break begins or ends only one of source and "
              "translation, which gettext refuses in a final entry)\n"
              "wrote 36 texts of French (source English) into fr.po\n");
    // msgfmt's own output is thrown away; its exit code tells whether gettext accepts the file. It
    // leaves out fuzzy entries by default, which is why the mark lets the uneven line break
    // through.
    ToolRun check = RunProgram(dir.Path(), MSGFMT_PROGRAM, {"--check", "-o", "/dev/null", "fr.po"});
    EXPECT_EQ(check.exit, 0) << check.err;
    std::string po = ReadBytes(dir / "fr.po");
    EXPECT_NE(po.find("msgctxt \"MENU_QUIT\"\nmsgid \"Quit\""), std::string::npos);
    EXPECT_NE(po.find("#, fuzzy\nmsgctxt \"HUD_TIME\""), std::string::npos) << po;
}

}  // namespace
