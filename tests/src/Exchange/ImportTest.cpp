// Export and import in process: what each outcome of an import does to the
// store, that each format carries every kind of text back unchanged, and that
// files the import cannot use are refused with a reason.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "src/Encoding.h"
#include "src/Exchange/CsvFormat.h"
#include "src/Exchange/Exchange.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Exchange/Import.h"
#include "src/Exchange/Pseudo.h"
#include "src/XTexts/TranslationCheck.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// Opens a store of two languages, index 0 English and index 1 French, and two groups whose limits
// the tests run into. Menu, group 0, allows at most 10 characters. Hud, group 1, wants at least 2,
// and its maximum of 0 sets no upper bound, so longer texts pass there without a remark.
class ImportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UseLanguages({"English", "French"});
        store = std::make_unique<XTexts>(dir.Path().c_str(), 0);
        AddGroup(*store, "Menu", 0, 10);
        AddGroup(*store, "Hud", 2, 0);
    }

    // The French translation of id after the store was saved and read again.
    std::string Reloaded(const char* id) {
        // Needs reloaded to be set first. A missing entry gives a text of its own, so it cannot be
        // taken for an empty translation.
        for (auto* node = reloaded->m_entries.Head(); node; node = node->next) {
            if (node->data.id == id)
                return node->data.Text(1);
        }
        return "<missing>";
    }

    std::unique_ptr<XTexts> store;
    // Stays null until a test has saved store and opened the same folder again, so its texts come
    // from the disk and not from memory.
    std::unique_ptr<XTexts> reloaded;
};

TEST_F(ImportTest, EveryOutcomeOfACsvImport) {
    struct Case {
        const char* id;
        int group;
        const char* before;     // French in the store
        std::string field;      // the translation field as the CSV holds it
        ImportOutcome outcome;  // of the unit's first line in the report
        std::string after;      // French after import, save and reload
        std::string outside;    // the limit reported, "" for none
    };
    // The store's texts are Windows-1252 and the CSV fields UTF-8, so T_SAME compares equal only
    // after conversion: C3 AA becomes the byte EA. An empty field does not erase a translation:
    // T_EMPTY is kept, and T_NONE, with nothing to keep, is unchanged. Limits only add a remark,
    // so T_LONG is written with its 18 characters. The ellipsis becomes three dots although the
    // code page has a byte for it.
    const Case cases[] = {
        {"T_PLAIN", 0, "Quitter", "Sortir", ImportOutcome::Updated, "Sortir", ""},
        {"T_WIDE", 1, "Points", "Points \xE4\xB8\xAD", ImportOutcome::Refused, "Points", ""},
        {"T_LONG", 0, "Court", "Beaucoup trop long", ImportOutcome::Updated, "Beaucoup trop long",
         "18 characters, max 10 of group 'Menu'"},
        {"T_SHORT", 1, "", "X", ImportOutcome::Updated, "X", "1 character, min 2 of group 'Hud'"},
        {"T_EMPTY", 0, "Garder", "", ImportOutcome::Kept, "Garder", ""},
        {"T_NONE", 0, "", "", ImportOutcome::Unchanged, "", ""},
        {"T_CRLF", 1, "", "\"Ligne 1\r\nLigne 2\"", ImportOutcome::Updated, "Ligne 1\r\nLigne 2",
         ""},
        {"T_LF", 1, "", "\"a\nb\"", ImportOutcome::Updated, "a\nb", ""},
        {"T_QUOTES", 1, "", "\"Il a dit \"\"oui\"\", puis non\"", ImportOutcome::Updated,
         "Il a dit \"oui\", puis non", ""},
        {"T_ELLIPSIS", 1, "", "Attendez\xE2\x80\xA6", ImportOutcome::Updated, "Attendez...", ""},
        {"T_EURO", 1, "", "\"5 \xE2\x82\xAC, \xC5\x92uvre\"", ImportOutcome::Updated,
         "5 \x80, \x8Cuvre", ""},
        {"T_SAME", 1, "M\xEAme", "M\xC3\xAAme", ImportOutcome::Unchanged, "M\xEAme", ""},
    };
    std::string csv = "\xEF\xBB\xBF\"id\",\"target\"\r\n";
    // Entry and CSV line grow in step, so report line i belongs to cases[i] below.
    for (const Case& c : cases) {
        AddEntry(*store, c.id, c.group, {"Source", c.before});
        csv += std::string(c.id) + "," + c.field + "\r\n";
    }
    // Two lines beyond the cases: an identifier the store lacks, and T_PLAIN a second time. The
    // repeat alone is refused; the first T_PLAIN line still counts as updated.
    csv += "NOT_THERE,Texte\r\nT_PLAIN,Encore\r\n";

    ImportFile file;
    std::string problem;
    ASSERT_TRUE(ReadCsv(csv, file, &problem)) << problem;
    ImportReport report = PlanImport(*store, 1, file);
    ASSERT_EQ(report.lines.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(report.lines[i].outcome, cases[i].outcome) << cases[i].id;
        EXPECT_EQ(report.lines[i].outsideLimits, cases[i].outside) << cases[i].id;
    }
    EXPECT_EQ(report.lines[std::size(cases)].outcome, ImportOutcome::Unknown);
    EXPECT_EQ(report.lines.back().outcome, ImportOutcome::Refused);
    EXPECT_EQ(report.lines.back().why, "the identifier occurs more than once in the file");
    EXPECT_EQ(report.lines[1].why, "character U+4E2D has no place in Windows-1252");
    EXPECT_TRUE(report.HasRejects());
    // The five outcomes add up to the 14 lines: 8 + 2 + 1 + 2 + 1. The last figure overlaps them,
    // as T_LONG and T_SHORT are also among the 8 updated.
    EXPECT_EQ(ReportSummary(report),
              "8 updated, 2 unchanged, 1 unknown, 2 refused, 1 kept, 2 outside their group's "
              "limits");

    // Returns 8, one for each updated line. Without the Save after it, the reload would not see
    // these texts.
    EXPECT_EQ(ApplyImport(*store, 1, report), 8);
    ASSERT_EQ(store->Save(), 1);
    reloaded = std::make_unique<XTexts>(dir.Path().c_str(), 0);
    // An unknown identifier adds no entry: NOT_THERE is not among the 12.
    EXPECT_EQ(reloaded->m_entries.Count(), (int)std::size(cases));
    EXPECT_EQ(reloaded->m_groups.Count(), 2);
    for (const Case& c : cases)
        EXPECT_EQ(Reloaded(c.id), c.after) << c.id;
    for (auto* node = reloaded->m_entries.Head(); node; node = node->next)
        EXPECT_STREQ(node->data.Text(0), "Source");
}

class FormatTest : public ImportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FormatTest, ExportedTextsComeBackUnchanged) {
    const char* const texts[][2] = {
        {"Two lines", "Ligne 1\r\nLigne 2"},
        {"Ends in a break\n", "Finit par un saut\n"},
        {"", "Source vide"},
        {"Untranslated", ""},
        {"  spaces  ", "  espaces  doubles "},
        {"Quote \"x\", comma", "Guillemets \"x\", virgule, <balise> & esperluette"},
        {"Tab\there", "Tab\tici"},
        {"5 \x80", "\x8Cuvre na\xEFve \xAB ok \xBB"},
    };
    // Both groups and, for every third text, a group index that names none.
    for (size_t n = 0; n < std::size(texts); n++)
        AddEntry(*store, ("TXT_" + std::to_string(n)).c_str(), (int)n % 3 - 1,
                 {texts[n][0], texts[n][1]});
    // The extension decides the format: FormatOfPath takes it from the path for the export, and
    // the reader is given nothing but the path.
    std::string path = dir / (std::string("out.") + GetParam());
    std::string problem;
    ASSERT_TRUE(ExportTranslation(*store, 1, 0, FormatOfPath(path), path, "Game", &problem))
        << problem;

    ImportFile file;
    ASSERT_TRUE(ReadTranslationFile(path, file, &problem)) << problem;
    ASSERT_EQ(file.units.size(), std::size(texts));
    // Eight units with eight different identifiers mean that none was lost or doubled.
    std::set<std::string> ids;
    for (const ImportUnit& unit : file.units) {
        ids.insert(unit.id);
        // The number after the four characters of "TXT_" leads back to the text, so the order of
        // the units in the file does not matter.
        int index = std::stoi(unit.id.substr(4));
        EXPECT_EQ(unit.text, Cp1252ToUtf8(texts[index][1])) << unit.id;
        // XLIFF marks the untranslated unit as new, which the import leaves out.
        bool newUnit = GetParam() == std::string("xlf") && texts[index][1][0] == 0;
        EXPECT_EQ(unit.skipped, newUnit ? "state \"new\"" : "") << unit.id;
    }
    EXPECT_EQ(ids.size(), std::size(texts));
    // Also holds for the skipped unit: its translation in the store is empty, so nothing is kept
    // back and it counts as unchanged.
    ImportReport report = PlanImport(*store, 1, file);
    EXPECT_EQ(report.Count(ImportOutcome::Unchanged), (int)std::size(texts))
        << ReportSummary(report);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatTest, ::testing::Values("po", "xlf", "csv"));

TEST_F(ImportTest, FilesTheImportCannotUseAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // a part of the problem
    };
    const Case cases[] = {
        {"syntax.po", "msgid \"x\"\nmsgstr\n", "not a readable PO file"},
        {"latin.po",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
         "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         "the PO file is in ISO-8859-1; only UTF-8 is read"},
        {"twice.po",
         "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"A\"\nmsgid \"a\"\nmsgstr \"c\"\n",
         "not a readable PO file"},
        {"open.xlf", "<xliff version=\"1.2\"><file>", "not well-formed XML"},
        {"page.xlf", "<html><body/></html>", "not an XLIFF file"},
        {"quote.csv", "id,target\nA,\"open\n", "line 2: a quote is not closed"},
        {"stray.csv", "id,target\nA,\"x\"y\n", "text after a closing quote"},
        {"columns.csv", "name,text\nA,b\n", "does not name an id and a target"},
        {"notes.txt", "A=b\n", "unknown format"},
        {"missing.csv", "", "cannot be read"},
    };
    // missing.csv is named but not written, so that reading it fails.
    for (const Case& c : cases) {
        if (std::string(c.name) != "missing.csv")
            WriteBytes(dir / c.name, c.bytes);
        ImportFile file;
        std::string problem;
        EXPECT_FALSE(ReadTranslationFile(dir / c.name, file, &problem)) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
        // rfind from position 0 can match only at the start: the message has to open with the path
        // of the file.
        EXPECT_EQ(problem.rfind(dir / c.name, 0), 0u) << problem;
    }
}

// Two entries are skipped for their form and come out differently: A has a translation to protect
// and is kept, B has none and is unchanged. C shows that skipping them does not stop the rest.
TEST_F(ImportTest, FuzzyAndPluralPoEntriesAreNotImported) {
    AddEntry(*store, "A", 0, {"a", "vieux"});
    AddEntry(*store, "B", 0, {"b", ""});
    AddEntry(*store, "C", 0, {"c", "ancien"});
    WriteBytes(
        dir / "in.po",
        "msgid \"\"\nmsgstr \"Language: French\\n\"\n\n"
        "#, fuzzy\nmsgctxt \"A\"\nmsgid \"a\"\nmsgstr \"nouveau\"\n\n"
        "msgctxt \"B\"\nmsgid \"b\"\nmsgid_plural \"bs\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n\n"
        "msgctxt \"C\"\nmsgid \"c\"\nmsgstr \"neuf\"\n");
    ImportFile file;
    std::string problem;
    ASSERT_TRUE(ReadTranslationFile(dir / "in.po", file, &problem)) << problem;
    EXPECT_EQ(file.language, "French");
    ImportReport report = PlanImport(*store, 1, file);
    ASSERT_EQ(report.lines.size(), 3u);
    EXPECT_EQ(report.lines[0].outcome, ImportOutcome::Kept);
    EXPECT_EQ(report.lines[0].why, "marked fuzzy");
    EXPECT_EQ(report.lines[1].outcome, ImportOutcome::Unchanged);  // nothing to keep
    EXPECT_EQ(report.lines[2].outcome, ImportOutcome::Updated);
    EXPECT_EQ(ReportLines(report),
              (std::vector<std::string>{"A: kept (marked fuzzy)", "C: updated"}));
}

TEST(PseudoText, KeepsPlaceholdersAndGrowsByThePercentage) {
    EXPECT_EQ(PseudoText("", 30), "");
    // Two letters and 30 percent would give fewer than 4 characters, but the brackets are added in
    // any case.
    EXPECT_EQ(PseudoText("OK", 30), "[\xD6K]");
    std::string source = "%d of %s: %-5.2f%% done\nSee \\n";
    std::string pseudo = PseudoText(source, 50);
    // The source has 30 characters, so the first 31 are the opening bracket and the whole text.
    // Letters such as o and n are accented, while the placeholders, the double percent sign, the
    // line break and the typed \n stay. At 50 percent the total is 45, which leaves 13 characters
    // of filler before the closing bracket.
    EXPECT_EQ(pseudo.substr(0, 31), "[%d \xF6\x66 %s: %-5.2f%% \xF0\xF6\xF1\xE9\n\x8A\xE9\xE9 \\n");
    EXPECT_EQ(pseudo.size(), source.size() * 3 / 2);
    EXPECT_EQ(pseudo.back(), ']');
    // Numbered arguments come out whole, as the translation check reads them.
    std::string numbered = "%2$s has %1$d, %3$-5.1f%%";
    pseudo = PseudoText(numbered, 30);
    EXPECT_EQ(Placeholders(pseudo.c_str()), Placeholders(numbered.c_str()));
    EXPECT_EQ(pseudo.substr(0, 8), "[%2$s h\xE5");
    std::string ten = "abcdefghij";
    EXPECT_EQ(PseudoText(ten, 100).size(), 20u);
    EXPECT_EQ(PseudoText(ten, 0).size(), 12u);  // the brackets at least
}

}  // namespace
