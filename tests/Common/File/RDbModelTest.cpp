// The database model: getters, setters, sections, lookups and the name hash.
#include <gtest/gtest.h>

#include <string>

#include "Common/File/RDb.h"
#include "tests/Common/File/RDbTestSupport.h"

using rdbtest::Dump;
using rdbtest::ReadDump;
using rdbtest::TempDir;

TEST(RDbModel, NewDatabaseIsEmptyWithRevisionOne) {
    RDb db;
    EXPECT_STREQ("", db.Name());
    EXPECT_EQ(1, db.Revision());
    EXPECT_EQ(0u, db.SectionCount());
    EXPECT_EQ(nullptr, db.CurrentSection());
}

TEST(RDbModel, GettersOfAbsentKeysGiveTheDefaultAndCreateNothing) {
    RDb db;
    db.SetS32("Num", 3, "Groups");
    EXPECT_EQ(-7, db.GetS32("Missing", "Groups", -7));
    EXPECT_EQ(-7, db.GetS32("Num", "NoSuchSection", -7));
    EXPECT_EQ(9u, db.GetU32("Missing", "NoSuchSection", 9u));
    EXPECT_STREQ("dflt", db.GetString("Missing", "Groups", "dflt"));
    EXPECT_EQ(nullptr, db.GetString("Missing", "Groups", nullptr));
    EXPECT_EQ("rev 1 [Groups] Num,13=3", Dump(db));
}

TEST(RDbModel, SettersRecordTheirTypesAndGettersReadThemBack) {
    RDb db;
    db.SetU8("a", 200, "S");
    db.SetS8("b", -3, "S");
    db.SetU32("c", 4000000000u, "S");
    db.SetS32("d", -123456, "S");
    db.SetString("e", "Player #1", "S");
    db.SetString("f", nullptr, "S");
    EXPECT_EQ("rev 1 [S] a,7=200 b,11=-3 c,9=4000000000 d,13=-123456 e,35=Player #1 f,35=",
              Dump(db));
    EXPECT_EQ(200, db.GetU8("a", "S"));
    EXPECT_EQ(-3, db.GetS8("b", "S"));
    EXPECT_EQ(4000000000u, db.GetU32("c", "S"));
    EXPECT_EQ(-123456, db.GetS32("d", "S"));
    EXPECT_STREQ("Player #1", db.GetString("e", "S"));
    EXPECT_STREQ("", db.GetString("f", "S", "dflt"));
    EXPECT_EQ(1u, db.Section(0).Key(5).Size());  // the empty text: one zero byte
}

TEST(RDbModel, SettingAnExistingKeyReplacesValueAndTypeInPlace) {
    RDb db;
    db.SetS32("Num", 5, "S");
    db.SetS32("Other", 1, "S");
    db.SetString("Num", "five", "S");
    EXPECT_EQ("rev 1 [S] Num,35=five Other,13=1", Dump(db));
}

// A value replaced by one of another length or type reads back whole each
// time, also when the new value is the old one's own text form.
TEST(RDbModel, ReplacedValuesOfAnyLengthReadBackWhole) {
    RDb db;
    db.SetString("k", "first value", "S");
    RDbKey& key = db.FindSection("S")->Key(0);
    for (size_t length : {40u, 30u, 47u, 48u, 100u, 1u, 0u, 15u, 16u, 17u, 300u}) {
        std::string text(length, 'x');
        for (size_t i = 0; i < length; i++)
            text[i] = (char)('a' + (i * 7 + length) % 26);
        db.SetString("k", text.c_str(), "S");
        EXPECT_EQ(text, db.GetString("k", "S", "?")) << length;
        EXPECT_EQ(text, key.StringValue("?")) << length;
        db.SetS32("k", (int32_t)length * 1000, "S");
        EXPECT_EQ((int32_t)length * 1000, db.GetS32("k", "S", -1)) << length;
        EXPECT_EQ(std::to_string(length * 1000), key.ValueText()) << length;
    }
    db.SetString("k", key.ValueText(), "S");  // its own text as the new value
    EXPECT_STREQ("300000", db.GetString("k", "S", "?"));
}

TEST(RDbModel, SetterAppendsAnAbsentSectionAfterAllOthers) {
    RDb db;
    db.SetS32("k", 1, "A");
    db.SetS32("k", 2, "B");
    db.SetS32("j", 3, "A");
    db.SetS32("k", 4, "C");
    EXPECT_EQ("rev 1 [A] k,13=1 j,13=3 [B] k,13=2 [C] k,13=4", Dump(db));
    EXPECT_STREQ("C", db.CurrentSection()->Name());
}

TEST(RDbModel, GetNameHashIgnoresCaseAndSeparator) {
    EXPECT_EQ(GetNameHash("Data\\Level"), GetNameHash("data/level"));
    EXPECT_NE(GetNameHash("data/level"), GetNameHash("data/levels"));
    EXPECT_EQ(0u, GetNameHash(nullptr));
    EXPECT_EQ(0u, GetNameHash(""));
    // h = h * 131 + c, with c a signed byte: "a" is 97, "ab" 97 * 131 + 98,
    // and byte 0xE9 counts as -23.
    EXPECT_EQ(97u, GetNameHash("a"));
    EXPECT_EQ(97u * 131u + 98u, GetNameHash("AB"));
    EXPECT_EQ((uint32_t)-23, GetNameHash("\xE9"));
}

TEST(RDbModel, HashNameFromTextKeepsTheWholeTextHash) {
    RHashName name("Data\\Level");
    EXPECT_STREQ("Data\\Level", name.name.Data());
    EXPECT_EQ(GetNameHash("data/level"), name.hash);

    rdbtest::CheckRecorder checks;
    std::string tooLong(32, 'x');
    RHashName longName(tooLong.c_str());
    EXPECT_STREQ("", longName.name.Data());
    EXPECT_EQ(GetNameHash(tooLong.c_str()), longName.hash);
    EXPECT_EQ(1u, checks.Reports().size());
}

// Revision 0: values of untyped lines are text, parsed by each getter, which
// then records its own type code in the key.
TEST(RDbModel, UntypedValuesAreParsedAndLearnTheirType) {
    TempDir dir;
    RDb db;
    std::string in = "[S]\nA=42\nB=-1\nC=4294967316\nD=300\nE=-1\nF=text\nG=7\n";
    ASSERT_EQ("rev 0 [S] A,0=42 B,0=-1 C,0=4294967316 D,0=300 E,0=-1 F,0=text G,0=7",
              ReadDump(dir, in, db));
    EXPECT_EQ(42, db.GetS32("A", "S"));
    EXPECT_EQ(4294967295u, db.GetU32("B", "S"));
    EXPECT_EQ(20u, db.GetU32("C", "S"));  // 64-bit parse, low 32 bits
    EXPECT_EQ(44, db.GetU8("D", "S"));
    EXPECT_EQ(-1, db.GetS8("E", "S"));
    EXPECT_STREQ("text", db.GetString("F", "S"));
    EXPECT_EQ("rev 0 [S] A,13=42 B,9=4294967295 C,9=20 D,7=44 E,11=-1 F,35=text G,0=7", Dump(db));
}

TEST(RDbModel, TypedIntegersReadByAnotherGetterGiveTheirBytes) {
    TempDir dir;
    for (const char* fileInfo : {"[FILE_INFO]\n__rev,13=1\n", ""}) {
        SCOPED_TRACE(fileInfo);
        RDb db;
        ReadDump(dir, std::string("[Groups]\nMax_0,13=-5\nB,7=200\nC,11=-3\n") + fileInfo, db);
        EXPECT_EQ(4294967291u, db.GetU32("Max_0", "Groups"));
        EXPECT_EQ(251, db.GetU8("Max_0", "Groups"));  // the first byte
        EXPECT_EQ(200, db.GetU8("B", "Groups"));      // the stored byte
        // Values shorter than the getter widen, with the sign of a signed code.
        EXPECT_EQ(200, db.GetS32("B", "Groups"));
        EXPECT_EQ(-3, db.GetS32("C", "Groups"));
        EXPECT_EQ(4294967293u, db.GetU32("C", "Groups"));
        EXPECT_EQ(13, db.Section(0).Key(0).Type());  // typed keys keep their code
    }
}

// A typed file without FILE_INFO has revision 0, yet its typed values keep
// their meaning; text values are parsed by the numeric getters in any revision.
TEST(RDbModel, TypedValuesKeepTheirMeaningInRevisionZero) {
    TempDir dir;
    RDb db;
    ReadDump(dir, "[Languages]\nNum,13=2\nRaw=12\nText,35=77\nZero,0=9\nBig,9=4294967316\n", db);
    EXPECT_EQ(0, db.Revision());
    EXPECT_EQ(2, db.GetS32("Num", "Languages"));
    EXPECT_EQ(12, db.GetS32("Raw", "Languages"));
    EXPECT_EQ(77, db.GetS32("Text", "Languages"));
    EXPECT_EQ(9u, db.GetU32("Zero", "Languages"));
    EXPECT_EQ(20u, db.GetU32("Big", "Languages"));
    EXPECT_STREQ("2", db.GetString("Num", "Languages"));  // a number gives its written text
}

TEST(RDbModel, GettersNeverReadPastAValue) {
    TempDir dir;
    RDb db;
    ReadDump(dir,
             "[S]\nName,35=42\nNone,40=abc\nV,20=1.5,2\nH,37=Data\\Level\n"
             "[FILE_INFO]\n__rev,13=1\n",
             db);
    ASSERT_EQ(1, db.Revision());
    EXPECT_EQ(42, db.GetS32("Name", "S"));  // a text is parsed, not its bytes taken
    EXPECT_EQ(-1, db.GetS32("None", "S", -1));
    EXPECT_STREQ("dflt", db.GetString("None", "S", "dflt"));
    EXPECT_STREQ("1.5000,2.0000", db.GetString("V", "S"));
    EXPECT_STREQ("Data\\Level", db.GetString("H", "S"));
    db.SetValue("Short", "\x01\x02", 13, 2, "S");  // shorter than its form
    EXPECT_EQ(0x0201, db.GetS32("Short", "S"));
    EXPECT_STREQ("513", db.GetString("Short", "S"));
}

TEST(RDbModel, ClearKeepsTheNameAndResetsTheRevision) {
    TempDir dir;
    RDb db;
    ReadDump(dir, "[S]\nA=1\n", db);
    ASSERT_EQ(0, db.Revision());
    db.Clear();
    EXPECT_EQ("rev 1", Dump(db));
    EXPECT_EQ(dir / "in.ini", db.Name());
    db.SetS32("k", 1, "S");
    db.Reset();
    EXPECT_EQ("rev 1", Dump(db));
    EXPECT_STREQ("", db.Name());
    EXPECT_EQ(nullptr, db.CurrentSection());
}

TEST(RDbModel, LookupsFindTheFirstOfEachNameAtScale) {
    TempDir dir;
    std::string in = "[Texts]\n";
    const int n = 20000;
    for (int i = 0; i < n; i++)
        in += "K" + std::to_string(i) + ",13=" + std::to_string(i) + "\n";
    for (int i = 0; i < n; i += 7)  // later duplicates are never found
        in += "K" + std::to_string(i) + ",13=-1\n";
    in += "[Other]\nK1,13=-1\n[Texts]\nK2,13=-1\n";
    RDb db;
    ReadDump(dir, in, db);
    ASSERT_EQ(3u, db.SectionCount());
    EXPECT_EQ(n + (n + 6) / 7, (int)db.Section(0).KeyCount());
    for (int i = 0; i < n; i++)
        ASSERT_EQ(i, db.GetS32(("K" + std::to_string(i)).c_str(), "Texts", -2)) << i;
    EXPECT_EQ(&db.Section(0), db.FindSection("Texts"));
    EXPECT_EQ(&db.Section(1), db.FindSection("Other"));
    EXPECT_EQ(nullptr, db.FindSection("texts"));
    // Setters add to the first section of a name, and new names stay findable.
    db.SetS32("New", 5, "Texts");
    EXPECT_EQ(5, db.GetS32("New", "Texts"));
    EXPECT_EQ(n + (n + 6) / 7 + 1, (int)db.Section(0).KeyCount());
    for (int s = 0; s < 100; s++)
        db.SetS32("k", s, ("Sec" + std::to_string(s)).c_str());
    for (int s = 0; s < 100; s++)
        ASSERT_EQ(s, db.GetS32("k", ("Sec" + std::to_string(s)).c_str(), -1));
    db.Clear();
    EXPECT_EQ(nullptr, db.FindSection("Texts"));
    db.SetS32("K1", 1, "Texts");
    EXPECT_EQ(1, db.GetS32("K1", "Texts"));
}

TEST(RDbModel, CurrentSectionFollowsTheLastResolvedName) {
    RDb db;
    db.SetS32("a", 1, "A");
    db.SetS32("b", 2, "B");
    EXPECT_STREQ("B", db.CurrentSection()->Name());
    EXPECT_EQ(1, db.GetS32("a", "A"));
    EXPECT_STREQ("A", db.CurrentSection()->Name());
    EXPECT_EQ(0, db.GetS32("b", "A"));  // the key is in B, not in the current A
    db.GetS32("x", "Missing");
    EXPECT_EQ(nullptr, db.CurrentSection());
}
