// Three-way merge and diff of single text-folder files, on small triples
// written in a short notation:
//   Languages.ini: "GROUP GROUP:min:max | ID:GROUP ID:#index"
//   language file: "ID=text ID=text" (file order; '~' for a line break)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "src/XTexts/FolderFile.h"
#include "src/XTexts/MergeFiles.h"
#include "src/XTexts/TextDiff.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

// Splits at runs of white space, so an empty side of the bar gives no words. For the same reason
// no name, identifier or translation in the notation can contain a blank.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Builds a Languages.ini record from the notation. The bar is required even when one side is
// empty, since both halves are cut at its position.
FolderFile Languages(const std::string& notation) {
    FolderFile file;
    file.kind = FolderFileKind::Languages;
    size_t bar = notation.find('|');
    for (const std::string& word : Words(notation.substr(0, bar))) {
        GroupRecord group;
        std::istringstream parts(word);
        std::getline(parts, group.name, ':');
        char colon;
        // For a word without limits, such as "Menu", getline has already reached the end, so these
        // reads fail and leave min and max as GroupRecord set them.
        parts >> group.min >> colon >> group.max;
        file.groups.push_back(group);
    }
    for (const std::string& word : Words(notation.substr(bar + 1))) {
        // The first colon ends the identifier. In "A:#7" the rest is "#7", which is taken as index
        // 7 without looking at the group list, so a test can name a group that does not exist.
        size_t colon = word.find(':');
        std::string group = word.substr(colon + 1);
        TextRecord text{word.substr(0, colon), 0};
        if (group[0] == '#')
            text.group = std::stoi(group.substr(1));
        // Searches from index 0 and stops at the first group of that name. The name must therefore
        // stand before the bar, and the second of two equal names can be reached only as "#1".
        while (group[0] != '#' && file.groups[(size_t)text.group].name != group)
            text.group++;
        file.texts.push_back(text);
    }
    return file;
}

// Writes a record back in the notation, so that expected results can be compared as short strings.
// It is the inverse of Languages and Translations, except that limits of 0:0 are left out and a
// group is written by name wherever possible.
std::string Notation(const FolderFile& file) {
    std::string text;
    if (file.kind == FolderFileKind::Translations) {
        // Each pair is copied, since the line breaks are replaced in place and the file is const.
        for (auto [id, translation] : file.translations) {
            std::replace(translation.begin(), translation.end(), '\n', '~');
            text += (text.empty() ? "" : " ") + id + "=" + translation;
        }
        return text;
    }
    for (const GroupRecord& group : file.groups) {
        text += group.name;
        if (group.min != 0 || group.max != 0)
            text += ":" + std::to_string(group.min) + ":" + std::to_string(group.max);
        text += " ";
    }
    text += "|";
    for (const TextRecord& entry : file.texts) {
        // A group by name when it is the first of its name, else by index.
        bool named = entry.group >= 0 && (size_t)entry.group < file.groups.size();
        // Looks for an earlier group of the same name. With "Menu Menu", index 0 prints as Menu
        // and index 1 as "#1"; an index outside the list never enters the loop and prints as a
        // number too.
        for (int32_t i = 0; named && i < entry.group; i++)
            named = file.groups[(size_t)i].name != file.groups[(size_t)entry.group].name;
        text += " " + entry.id + ":" +
                (named ? file.groups[(size_t)entry.group].name : "#" + std::to_string(entry.group));
    }
    return text;
}

// Builds a language file record, keeping the order of the words because the order of the lines is
// part of what the merge tests check.
FolderFile Translations(const std::string& notation) {
    FolderFile file;
    file.kind = FolderFileKind::Translations;
    for (const std::string& word : Words(notation)) {
        // Only the first equals sign separates, so a translation may contain others.
        size_t equals = word.find('=');
        std::string translation = word.substr(equals + 1);
        std::replace(translation.begin(), translation.end(), '~', '\n');
        file.translations.emplace_back(word.substr(0, equals), translation);
    }
    return file;
}

// One merge: three versions in the notation, the merged result and the exact conflict messages in
// order. An empty list demands that the merge reports none.
struct MergeCase {
    const char* what;
    const char *base, *ours, *theirs;
    const char* merged;
    std::vector<std::string> conflicts;
};

// The parser passed in decides which kind of file all three versions are. The expected text is not
// parsed but compared with what Notation writes, so it must use that form: no "Menu:0:0", and no
// "#0" where the name would do.
void RunCases(const std::vector<MergeCase>& cases, FolderFile (*parse)(const std::string&)) {
    for (const MergeCase& c : cases) {
        MergeOutcome outcome;
        // An assertion in a helper returns from the helper only. A refused merge ends the
        // remaining cases of this table, while a wrong result lets them go on.
        ASSERT_EQ(MergeFolderFiles(parse(c.base), parse(c.ours), parse(c.theirs), outcome), "")
            << c.what;
        EXPECT_EQ(Notation(outcome.merged), c.merged) << c.what;
        EXPECT_EQ(outcome.conflicts, c.conflicts) << c.what;
    }
}

TEST(MergeFiles, LanguagesIniMergesByIdentifierAndGroupName) {
    // Texts store their group as an index, and the sides number the groups differently. In "a
    // group deleted with the indices after it", OURS puts D in Data at index 2, while Data is at
    // index 1 once Hud is gone: D has to be renumbered to stay in Data. Comparing bare indices
    // would report moves that nobody made.
    const std::vector<MergeCase> cases = {
        {"both add texts",
         "Menu | A:Menu",
         "Menu | A:Menu B:Menu",
         "Menu | A:Menu C:Menu",
         "Menu | A:Menu B:Menu C:Menu",
         {}},
        {"both add a group with a text in it",
         "Menu | A:Menu",
         "Menu Hud | A:Menu H:Hud",
         "Menu Data:0:12 | D:Data A:Menu",
         "Menu Hud Data:0:12 | D:Data A:Menu H:Hud",
         {}},
        {"one side moves a text",
         "Menu Hud | A:Menu B:Hud",
         "Menu Hud | A:Menu B:Hud",
         "Menu Hud | A:Hud B:Hud",
         "Menu Hud | A:Hud B:Hud",
         {}},
        {"same change on both",
         "Menu Hud | A:Menu",
         "Menu Hud | A:Hud C:Menu",
         "Menu Hud | A:Hud C:Menu",
         "Menu Hud | A:Hud C:Menu",
         {}},
        {"different moves",
         "Menu Hud Data | A:Menu",
         "Menu Hud Data | A:Hud",
         "Menu Hud Data | A:Data",
         "Menu Hud Data | A:Hud",
         {"A: ours in group \"Hud\" / theirs in group \"Data\"; ours kept"}},
        {"both add one identifier to different groups",
         "Menu Hud |",
         "Menu Hud | N:Menu",
         "Menu Hud | N:Hud",
         "Menu Hud | N:Menu",
         {"N: ours in group \"Menu\" / theirs in group \"Hud\"; ours kept"}},
        // A change wins over a deletion: the text stays, where the change put it.
        {"delete against move",
         "Menu Hud | A:Menu B:Menu",
         "Menu Hud | B:Menu",
         "Menu Hud | A:Hud B:Menu",
         "Menu Hud | A:Hud B:Menu",
         {"A: ours deleted / theirs in group \"Hud\"; theirs kept"}},
        {"move against delete",
         "Menu Hud | A:Menu B:Menu",
         "Menu Hud | A:Hud B:Menu",
         "Menu Hud | B:Menu",
         "Menu Hud | A:Hud B:Menu",
         {"A: ours in group \"Hud\" / theirs deleted; ours kept"}},
        {"delete against nothing",
         "Menu | A:Menu B:Menu C:Menu",
         "Menu | A:Menu C:Menu",
         "Menu | A:Menu B:Menu",
         "Menu | A:Menu",
         {}},
        {"a group deleted with the indices after it",
         "Menu Hud Data | A:Menu B:Hud C:Data",
         "Menu Hud Data | A:Menu B:Hud C:Data D:Data",
         "Menu Data | A:Menu C:Data",
         "Menu Data | A:Menu C:Data D:Data",
         {}},
        {"ours deletes a group theirs adds a text to",
         "Menu Hud | A:Menu B:Hud",
         "Menu | A:Menu",
         "Menu Hud | A:Menu B:Hud E:Hud",
         "Menu Hud | A:Menu E:Hud",
         {"group \"Hud\": ours deleted / theirs put E in it; theirs kept"}},
        {"ours renames a group theirs adds a text to",
         "Menu Hud | A:Menu B:Hud",
         "Main Hud | A:Main B:Hud",
         "Menu Hud | A:Menu B:Hud E:Menu",
         "Main Hud | A:Main B:Hud E:Main",
         {}},
        {"theirs renames a group ours adds a text to",
         "Menu Hud | A:Menu B:Hud",
         "Menu Hud | A:Menu B:Hud E:Hud",
         "Menu Score | A:Menu B:Score",
         "Menu Score | A:Menu B:Score E:Score",
         {}},
        {"theirs deletes a group ours adds a text to",
         "Menu Hud | A:Menu B:Hud",
         "Menu Hud | A:Menu B:Hud E:Hud",
         "Menu | A:Menu",
         "Menu Hud | A:Menu E:Hud",
         {"group \"Hud\": ours kept it with E / theirs deleted; ours kept"}},
        {"limits merge one by one",
         "Menu:0:20 Hud:0:5 |",
         "Menu:2:20 Hud:0:6 |",
         "Menu:0:30 Hud:0:7 |",
         "Menu:2:30 Hud:0:6 |",
         {"group \"Hud\": ours min 0, max 6 / theirs min 0, max 7; ours kept"}},
        {"repeated names stay apart",
         "Menu Menu | A:Menu A:#1",
         "Menu Menu | A:Menu A:#1 B:#1",
         "Menu Menu | A:Menu",
         "Menu Menu | A:Menu B:#1",
         {}},
        {"a group index that names no group is kept",
         "Menu | A:#7",
         "Menu | A:#7 B:Menu",
         "Menu Hud | A:#7",
         "Menu Hud | A:#7 B:Menu",
         {}},
    };
    RunCases(cases, Languages);
}

TEST(MergeFiles, LanguageFilesMergeByIdentifier) {
    // In the case where OURS moves A, its text list is B, A, C, D and THEIRS adds E after B. The
    // merged list B, E, A, C, D is written backwards, as D C A E B.
    const std::vector<MergeCase> cases = {
        // Files list texts last to first: additions at the end of the text
        // list come first, THEIRS' before OURS' as in the merged list.
        {"both add texts", "A=a", "B=b A=a", "C=c A=a", "C=c B=b A=a", {}},
        {"one side changes a text", "A=a B=b", "A=x B=b", "A=a B=b", "A=x B=b", {}},
        {"a changed text moved on the other side", "B=b A=a", "B=b A=x", "A=a B=b", "A=x B=b", {}},
        // Menu holds A, B (and E), Hud C, D: OURS moves A to Hud.
        {"one side moves a text, the other adds one",
         "D=d C=c B=b A=a",
         "D=d C=c A=a B=b",
         "D=d C=c E=e B=b A=a",
         "D=d C=c A=a E=e B=b",
         {}},
        {"same change on both", "A=a", "A=x", "A=x", "A=x", {}},
        {"different changes",
         "A=a B=b",
         "A=x B=b",
         "A=y B=c",
         "A=x B=c",
         {"A: ours \"x\" / theirs \"y\"; ours kept"}},
        {"delete against change",
         "A=a B=b",
         "B=b",
         "A=y B=b",
         "A=y B=b",
         {"A: ours deleted / theirs \"y\"; theirs kept"}},
        {"change against delete",
         "A=a B=b",
         "A=~ B=b",
         "B=b",
         "A=~ B=b",
         {"A: ours \"\\n\" / theirs deleted; ours kept"}},
        {"delete against nothing", "A=a B=b", "A=a B=b", "B=b", "B=b", {}},
        // A rename keeps the text's place and translation: the other side's
        // change follows it to the new identifier.
        {"rename against change",
         "C=c A=a B=b",
         "C=c Z=a B=b",
         "C=c A=y B=b",
         "C=c Z=y B=b",
         {"A: ours renamed to \"Z\" / theirs \"y\"; theirs kept under \"Z\""}},
        {"change against rename, first in the file",
         "A=a B=b",
         "A=y B=b",
         "Z=a B=b",
         "Z=y B=b",
         {"A: ours \"y\" / theirs renamed to \"Z\"; ours kept under \"Z\""}},
        {"a deletion and an addition elsewhere with that text are no rename",
         "A=a B=b C=c",
         "B=b C=c Z=a",
         "A=y B=b C=c",
         "A=y B=b C=c Z=a",
         {"A: ours deleted / theirs \"y\"; theirs kept"}},
    };
    RunCases(cases, Translations);
}

// The merged files hold the bytes the store's save writes for the same
// groups, texts and translations.
TEST(MergeFiles, ResultIsWrittenAsTheStoreSavesIt) {
    TempDir dir;
    UseLanguages({"English"});
    {
        // The store is confined to this block, and its end closes the languages it was opened
        // with.
        XTexts store(dir.Path().c_str(), 0);
        AddGroup(store, "Menu", 0, 20);
        AddGroup(store, "Hud", 2, 0);
        AddEntry(store, "TXT_START", 0, {"Start\nGame"});
        AddEntry(store, "HUD_SCORE", 1, {"Score\x85"});
        AddEntry(store, "TXT_QUIT", 0, {"Quit"});
        ASSERT_EQ(store.Save(), 1);
    }
    UseLanguages({});
    // Base and theirs stay as constructed, so everything in ours counts as an addition by one
    // side. The merge must then give back ours unchanged.
    FolderFile base, ours, theirs;
    ASSERT_EQ(ReadFolderFile(dir / "Languages.ini", ours), "");
    MergeOutcome outcome;
    ASSERT_EQ(MergeFolderFiles(base, ours, theirs, outcome), "");
    std::string bytes;
    ASSERT_EQ(FolderFileBytes(outcome.merged, bytes), "");
    EXPECT_EQ(bytes, ReadBytes(dir / "Languages.ini"));

    // Reads into the record that held Languages.ini a moment ago, so the read has to replace its
    // kind and content.
    ASSERT_EQ(ReadFolderFile(dir / "English.ini", ours), "");
    // Group by group the texts are TXT_START, TXT_QUIT, HUD_SCORE, and the file lists them
    // backwards. HUD_SCORE goes last in the list although it was added second, because its group
    // comes after Menu.
    EXPECT_EQ(Notation(ours), "HUD_SCORE=Score... TXT_QUIT=Quit TXT_START=Start~Game");
    ASSERT_EQ(MergeFolderFiles(base, ours, theirs, outcome), "");
    ASSERT_EQ(FolderFileBytes(outcome.merged, bytes), "");
    EXPECT_EQ(bytes, ReadBytes(dir / "English.ini"));
}

TEST(MergeFiles, FilesAreToldApartByTheirSections) {
    TempDir dir;
    struct Case {
        const char* bytes;
        // The kind is expected even when the file is refused: a [Groups] section with an
        // impossible count is still recognised as Languages.
        FolderFileKind kind;
        const char* reason;  // a part of the refusal, "" for none
    };
    const Case cases[] = {
        {"", FolderFileKind::Empty, ""},
        {"[FILE_INFO]\r\n__rev,13=1\r\n", FolderFileKind::Empty, ""},
        {"[ID_List]\nNum=1\n0=A\n", FolderFileKind::Languages, ""},
        {"[Texts]\nA=Player #1  \n", FolderFileKind::Translations, ""},
        {"[Languages]\nNum,13=1\n", FolderFileKind::Other, "neither Languages.ini"},
        {"a plain\ntext file\n", FolderFileKind::Other, "neither Languages.ini"},
        {"[Texts]\n[Groups]\n", FolderFileKind::Other, "both groups and translations"},
        {"[Groups]\nNum,13=99999999\n", FolderFileKind::Languages, "out of range"},
    };
    for (const Case& c : cases) {
        // No extension, as the temporary files of version-control systems.
        WriteBytes(dir / "file", c.bytes);
        FolderFile file;
        std::string reason = ReadFolderFile(dir / "file", file);
        EXPECT_EQ(file.kind, c.kind) << c.bytes;
        // A reason must be given exactly when the case names one. The search below cannot show
        // this alone, since an empty text is found in every string.
        EXPECT_EQ(reason.empty(), *c.reason == 0) << c.bytes << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    FolderFile file;
    // Reads what the last case of the table left on disk, this time for the whole message. A case
    // added after it would change what is read here.
    ASSERT_EQ(ReadFolderFile(dir / "file", file),
              dir /
                  "file: [Groups] Num is 99999999, out of range: the file has 2 lines; mend the "
                  "count and open the project again");
    // A line without a type after its key loses the "#" and what follows, together with the blanks
    // before it. With ",35" the "#" belongs to the text.
    WriteBytes(dir / "file", "[Texts]\nA=Player #1  \nB,35=#2\n");
    ASSERT_EQ(ReadFolderFile(dir / "file", file), "");
    EXPECT_EQ(Notation(file), "A=Player B=#2");  // read as the store reads it
    EXPECT_NE(ReadFolderFile(dir / "missing", file).find("no such file"), std::string::npos);
}

TEST(TextDiff, ListsChangesByMeaning) {
    std::vector<std::string> lines;
    // A goes from index 0 to 1 and is named by group on both sides. C goes to index 9, which no
    // group has, so the line gives the bare number. B keeps its group and is not mentioned.
    ASSERT_EQ(DiffFolderFiles(Languages("Menu Hud:0:5 Old | A:Menu B:Hud C:Old R:Menu"),
                              Languages("Menu Hud:1:5 New | N:New A:Hud B:Hud C:#9"), lines),
              "");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "added group \"New\" (min 0, max 0)",
                         "removed group \"Old\"",
                         "changed group \"Hud\": min 0, max 5 -> min 1, max 5",
                         "added N in group \"New\"",
                         "removed R from group \"Menu\"",
                         "moved A from group \"Menu\" to group \"Hud\"",
                         "moved C from group \"Old\" to group index 9",
                     }));
    // C changes its place in the file but not its text, so it is not listed. Additions come first,
    // then removals, then changes.
    ASSERT_EQ(DiffFolderFiles(Translations("A=a B=b C=c"), Translations("C=c D=d A=x"), lines), "");
    EXPECT_EQ(lines, (std::vector<std::string>{"added D: \"d\"", "removed B: \"b\"",
                                               "changed A: \"a\" -> \"x\""}));
    // Order alone is no difference. The lines of the call before must be gone as well, so the diff
    // empties the list it is given.
    ASSERT_EQ(DiffFolderFiles(Translations("A=a B=b"), Translations("B=b A=a"), lines), "");
    EXPECT_TRUE(lines.empty());
    // Records of different kinds cannot be compared, and the refusal comes back as a non-empty
    // reason.
    EXPECT_NE(DiffFolderFiles(Translations("A=a"), Languages("Menu |"), lines), "");
}

}  // namespace

namespace {

// A project's content as the editor edits it, one language.
struct Project {
    std::vector<std::string> groups;
    struct Text {
        std::string id;
        // Index into the project's groups, as the store keeps it.
        int group;
        std::string text;
    };
    std::vector<Text> texts;
};

// Every store ends by emptying the project's languages: each sets them first.
void SaveProject(const Project& project, const std::string& folder) {
    fs::create_directory(folder);
    UseLanguages({"English"});
    XTexts store(folder.c_str(), 0);
    // Groups are added first and in order, so that the indices held by the texts name the intended
    // ones.
    for (const std::string& group : project.groups)
        AddGroup(store, group.c_str());
    for (const Project::Text& text : project.texts)
        AddEntry(store, text.id.c_str(), text.group, {text.text.c_str()});
    // On failure this returns from the helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(store.Save(), 1);
}

// Edits texts whose number has parity side (changes a translation, moves a
// text to another group or deletes it), then adds a group and texts.
Project Edit(Project project, int side, std::mt19937& random) {
    // The project is passed by value, so the caller's base stays as it was and can be edited again
    // for the other side.
    std::vector<Project::Text> kept;
    for (size_t i = 0; i < project.texts.size(); i++) {
        Project::Text text = project.texts[i];
        // Four actions: 0 changes the translation, 1 moves the text, 2 deletes it and 3 leaves it.
        // Texts of the other parity get 3 without drawing a number. The two sides thus never edit
        // the same text, which is why the test can demand a merge without conflicts.
        int action = (int)(i % 2) == side ? (int)(random() % 4) : 3;
        if (action == 0)
            text.text += "_" + std::to_string(side);
        // Adds 1, 2 or 3 modulo the four base groups, so the result is always another group: from
        // 3 a draw of 0 gives (3 + 1 + 0) % 4 = 0, and from 1 a draw of 2 also gives 0.
        if (action == 1)
            text.group = (text.group + 1 + (int)(random() % 3)) % 4;
        if (action != 2)
            kept.push_back(text);
    }
    project.texts = kept;
    std::string prefix = side == 0 ? "OURS" : "THEIRS";
    // Both sides append their own group at index 4. The same index thus means OURS_GROUP in one
    // file and THEIRS_GROUP in the other, and the merge has to renumber one of them.
    project.groups.push_back(prefix + "_GROUP");
    for (int k = 0; k < 4; k++) {
        // Draws from five groups, as the new one is already in the list, so added texts land in
        // old and new groups alike.
        int group = (int)(random() % project.groups.size());
        project.texts.push_back({prefix + "_" + std::to_string(k), group, prefix});
    }
    return project;
}

// Sorting drops the order of the lines but keeps repeated ones, so a lost or doubled line still
// shows.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Reduces a saved project to identifier and "group:translation", for example TXT_3 to "Help:t_1".
// The group is given by name because its index may differ between a side and the merged project.
std::map<std::string, std::string> Meaning(const std::string& folder) {
    std::map<std::string, std::string> meaning;
    UseLanguages({"English"});
    XTexts store(folder.c_str(), 0);
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        // An index that names no group shows up as "?" and so differs from the expected name.
        const TextGroup* group = store.GetGroup(node->data.groupID);
        meaning[node->data.id.c_str()] =
            std::string(group ? group->name.c_str() : "?") + ":" + node->data.Text(0);
    }
    return meaning;
}

TEST(MergeFiles, RandomEditsOfDifferentTextsKeepBothSidesWork) {
    for (unsigned seed = 1; seed <= 10; seed++) {
        TempDir dir;
        // The generator gives the same numbers for a seed on every platform, so the seed printed
        // with a failure is enough to repeat it.
        std::mt19937 random(seed);
        Project base;
        base.groups = {"Menu", "Hud", "Data", "Help"};
        for (int i = 0; i < 16; i++)
            base.texts.push_back({"TXT_" + std::to_string(i), (int)(random() % 4), "t"});
        // Both edits draw from one generator, ours first. Swapping them would change the data
        // behind every seed.
        Project ours = Edit(base, 0, random), theirs = Edit(base, 1, random);
        SaveProject(base, dir / "base");
        SaveProject(ours, dir / "ours");
        SaveProject(theirs, dir / "theirs");
        fs::create_directory(dir / "merged");
        // Each file is merged on its own, as a version-control system would do it: the merge of
        // English.ini sees nothing of Languages.ini. Only loading the merged folder below shows
        // whether the two results fit together.
        for (const char* name : {"/Languages.ini", "/English.ini"}) {
            FolderFile files[3];
            const char* sides[] = {"base", "ours", "theirs"};
            // The slash binds tighter than the plus: the folder is joined first, then the file
            // name with its leading slash is appended.
            for (int i = 0; i < 3; i++)
                ASSERT_EQ(ReadFolderFile(dir / sides[i] + name, files[i]), "");
            MergeOutcome outcome;
            ASSERT_EQ(MergeFolderFiles(files[0], files[1], files[2], outcome), "");
            // The message is evaluated only when the expectation fails, which means there is a
            // first conflict to print.
            EXPECT_TRUE(outcome.conflicts.empty()) << seed << name << outcome.conflicts[0];
            ASSERT_EQ(WriteFolderFile(outcome.merged, dir / "merged" + name), "");
        }
        // Each text as the side that edited it left it.
        std::map<std::string, std::string> expected = Meaning(dir / "base"), merged;
        std::map<std::string, std::string> mine = Meaning(dir / "ours"),
                                           other = Meaning(dir / "theirs");
        for (int i = 0; i < 16; i++) {
            std::string id = "TXT_" + std::to_string(i);
            // Has to follow the parity used in Edit: side 0, ours, edits the even numbers. TXT_4
            // is thus taken from ours and TXT_5 from theirs.
            auto& edited = i % 2 == 0 ? mine : other;
            // A text missing on the side that may edit it was deleted there, and the merge must
            // delete it too, although the other side still has it.
            if (edited.count(id) == 0)
                expected.erase(id);
            else
                expected[id] = edited[id];
        }
        for (auto* side : {&mine, &other}) {
            for (const auto& [id, meaning] : *side) {
                // Searching backwards from position 0 can match only at the start, so this picks
                // the identifiers without the base prefix: the texts a side added.
                if (id.rfind("TXT_", 0) != 0)
                    expected[id] = meaning;
            }
        }
        EXPECT_EQ(Meaning(dir / "merged"), expected) << seed;
        // Saving the merged project again changes no byte of Languages.ini.
        // A language file alone cannot tell which group its texts are in,
        // which decides their order: saving may reorder its lines, no more.
        std::string languages = ReadBytes(dir / "merged/Languages.ini");
        // Both files are read before the block below saves over them.
        std::string english = ReadBytes(dir / "merged/English.ini");
        {
            UseLanguages({"English"});
            // Opening and saving without an edit: whatever changes afterwards comes from the store
            // writing the merged content differently.
            XTexts store((dir / "merged").c_str(), 0);
            ASSERT_EQ(store.Save(), 1);
        }
        EXPECT_EQ(ReadBytes(dir / "merged/Languages.ini"), languages) << seed;
        EXPECT_EQ(SortedLines(ReadBytes(dir / "merged/English.ini")), SortedLines(english)) << seed;
    }
}

}  // namespace
