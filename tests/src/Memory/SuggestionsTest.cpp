// The project as a translation memory: scores, the order of suggestions, the
// marks on what differs, and the index built on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "src/Memory/EditDistance.h"
#include "src/Memory/Suggestions.h"

namespace {

// A small project: one text's reference, identical, near and unrelated ones.
struct FixtureText {
    const char* id;
    const char* english;
    const char* french;
};
const FixtureText kProject[] = {
    {"PRESS_D", "Press %d to continue", "Appuyez sur %d pour continuer"},
    {"PRESS_TWICE", "Press %s to continue 2 times", "Appuyez 2 fois sur %s pour continuer"},
    {"PRESS_SKIP", "Press %s to skip", "Appuyez sur %s pour passer"},
    {"QUIT", "Quit game", "Quitter le jeu"},
    {"SELF", "Press %s to continue", "Appuyez sur %s"},
    {"PRESS_COPY", "Press %s to continue", "Appuyez sur %s pour continuer"},
    {"PRESS_UNTRANSLATED", "Press %s to continue", ""},
    {"PRESS_BANG", "Press %s to continue!", "Appuyez sur %s pour continuer !"},
};

ProjectMemory FixtureMemory(std::map<std::string, std::string>* french) {
    PackedTexts ids, english;
    for (const FixtureText& text : kProject) {
        ids.Add(text.id);
        english.Add(text.english);
        (*french)[text.id] = text.french;
    }
    return ProjectMemory(ids, english);
}

std::vector<std::pair<std::string, int>> IdsAndScores(const std::vector<Suggestion>& found) {
    std::vector<std::pair<std::string, int>> out;
    for (const Suggestion& suggestion : found)
        out.emplace_back(suggestion.id, suggestion.score);
    return out;
}

TEST(Suggestions, IdenticalFirstThenCloseByScoreWithoutSelfOrUntranslated) {
    std::map<std::string, std::string> french;
    ProjectMemory memory = FixtureMemory(&french);
    auto translationOf = [&](const std::string& id) { return french[id]; };
    typedef std::vector<std::pair<std::string, int>> Expected;
    struct Case {
        size_t limit;
        Expected expected;
    } cases[] = {
        // "Press %s to skip" scores 65 and "Quit game" far less: neither comes.
        {3, {{"PRESS_COPY", 100}, {"PRESS_D", 95}, {"PRESS_BANG", 95}}},
        {10, {{"PRESS_COPY", 100}, {"PRESS_D", 95}, {"PRESS_BANG", 95}, {"PRESS_TWICE", 71}}},
        {1, {{"PRESS_COPY", 100}}},
    };
    for (const Case& c : cases) {
        auto found = Suggest(memory, "SELF", "Press %s to continue", translationOf, c.limit);
        EXPECT_EQ(IdsAndScores(found), c.expected) << "limit " << c.limit;
    }
    EXPECT_EQ(SimilarityScore("Press %s to continue", "Press %s to skip"), 65);

    auto found = Suggest(memory, "SELF", "Press %s to continue", translationOf, 10);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].reference, "Press %s to continue");
    EXPECT_EQ(found[0].translation, "Appuyez sur %s pour continuer");
    EXPECT_TRUE(found[0].referenceMarks.empty());
    EXPECT_TRUE(found[0].translationMarks.empty());
    // The other placeholder is marked in the reference and the translation.
    EXPECT_EQ(found[1].referenceMarks, (std::vector<TextSpan>{{6, 2}}));
    EXPECT_EQ(found[1].translationMarks, (std::vector<TextSpan>{{12, 2}}));
    // The number the text does not have is marked, its placeholder is not.
    EXPECT_EQ(found[3].referenceMarks, (std::vector<TextSpan>{{21, 1}}));
    EXPECT_EQ(found[3].translationMarks, (std::vector<TextSpan>{{8, 1}}));

    // Nothing is like the empty text or an unrelated one.
    EXPECT_TRUE(Suggest(memory, "X", "", translationOf).empty());
    EXPECT_TRUE(Suggest(memory, "X", "Options", translationOf).empty());
}

TEST(Suggestions, DifferingTokensAreThePlaceholdersAndNumbersTheTextLacks) {
    struct Case {
        const char* text;
        const char* own;
        std::vector<TextSpan> marks;
    } cases[] = {
        {"Level 12 of 30", "Level %d of 30", {{6, 2}}},
        {"%2$s has %1$d", "%1$d %2$s", {}},
        {"%s and %s", "%s", {{7, 2}}},  // the second one has no partner
        {"100% sure", "100", {}},       // "% s" is no placeholder
        {"%.2f km", "%d km", {{0, 4}}},
        {"5%%", "5", {{1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DifferingTokens(c.text, c.own), c.marks) << c.text << " / " << c.own;
}

// The fast distance agrees with the plain table on strings short and long
// (over 64 and 128 bytes, where a column takes several words), and a bound
// only ever makes it answer "more than the bound".
TEST(Suggestions, FastDistanceAgreesWithThePlainTable) {
    EXPECT_EQ(PlainEditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(DistanceFrom("kitten").To("sitting", 10), 3u);
    std::mt19937 random(7);
    auto text = [&](size_t length) {
        std::string s;
        for (size_t i = 0; i < length; i++)
            s += "abcd "[random() % 5];
        return s;
    };
    for (int round = 0; round < 600; round++) {
        std::string a = text(random() % 160), b = text(random() % 160);
        size_t exact = PlainEditDistance(a, b);
        DistanceFrom from(a);
        EXPECT_EQ(from.To(b, 1000), exact) << a << " / " << b;
        size_t bound = random() % 20;
        size_t bounded = from.To(b, bound);
        if (exact <= bound)
            EXPECT_EQ(bounded, exact) << a << " / " << b;
        else
            EXPECT_GT(bounded, bound) << a << " / " << b;
    }
}

// The byte-pair filter never drops a text that scores enough: the index finds
// what comparing with every text finds, on texts made to be close.
TEST(Suggestions, IndexFindsWhatComparingEveryTextFinds) {
    const char* words[] = {"Press", "start", "to", "go", "key", "%s", "%d", "3", "door"};
    std::mt19937 random(11);
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; i++) {
        std::string text;
        for (int w = 0, n = 1 + (int)(random() % 5); w < n; w++)
            text += std::string(w ? " " : "") + words[random() % 9];
        texts.push_back(text);
    }
    PackedTexts packed;
    for (const std::string& text : texts)
        packed.Add(text);
    MemoryIndex index(std::move(packed));
    for (size_t query = 0; query < 60; query++) {
        auto notSelf = [&](size_t t) { return t != query; };
        std::vector<MemoryMatch> expected;
        for (size_t t = 0; t < texts.size(); t++) {
            int score = texts[t] == texts[query] ? 100 : SimilarityScore(texts[t], texts[query]);
            if (notSelf(t) && score >= kMinScore)
                expected.push_back({t, score});
        }
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const MemoryMatch& a, const MemoryMatch& b) { return a.score > b.score; });
        expected.resize(std::min<size_t>(expected.size(), 3));
        auto found = index.Find(texts[query], 3, notSelf);
        ASSERT_EQ(found.size(), expected.size()) << texts[query];
        for (size_t i = 0; i < found.size(); i++) {
            EXPECT_EQ(found[i].index, expected[i].index) << texts[query];
            EXPECT_EQ(found[i].score, expected[i].score) << texts[query];
        }
    }
}

// Identical texts are found through views of the index's own texts, after
// the list it was made from is gone: a list short enough to be held inside
// its string object and a long one alike.
TEST(Suggestions, IdenticalTextsAreFoundAfterTheSourceIsGone) {
    const std::string longText(200, 'x');
    for (const std::string& text : {std::string("Go"), longText}) {
        std::unique_ptr<MemoryIndex> index;
        {
            PackedTexts texts{text, "Hi", text};
            index = std::make_unique<MemoryIndex>(std::move(texts));
            texts.Clear();  // the moved-from list, reused
            for (int i = 0; i < 3; i++)
                texts.Add(std::string(300, '?'));
        }
        std::vector<MemoryMatch> found = index->Find(text, 5, [](size_t) { return true; });
        ASSERT_EQ(found.size(), 2u) << text.size();
        EXPECT_EQ(found[0].score, 100);
        EXPECT_EQ(found[1].score, 100);
        EXPECT_EQ(index->Text(found[0].index), text);
        EXPECT_EQ(index->Text(found[1].index), text);
        EXPECT_NE(found[0].index, found[1].index);
    }
}

TEST(Suggestions, PackedTextsKeepEachTextInItsPlace) {
    PackedTexts texts{"", "a", "", "bc"};
    texts.Add("");
    ASSERT_EQ(texts.size(), 5u);
    const char* expected[] = {"", "a", "", "bc", ""};
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(texts[i], expected[i]) << i;
}

TEST(Suggestions, BackgroundMemoryIsReadyLaterAndTheLastStartWins) {
    BackgroundMemory background;
    EXPECT_EQ(background.Ready(), nullptr);
    background.Start({"A", "B"}, {"Start game", "Start games"});
    background.Start({"C", "D"}, {"Quit game", "Quit games"});
    auto waited = std::chrono::steady_clock::now();
    while (background.Ready() == nullptr &&
           std::chrono::steady_clock::now() - waited < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::shared_ptr<const ProjectMemory> memory = background.Ready();
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->ids.size(), 2u);
    EXPECT_EQ(memory->ids[0], "C");
    EXPECT_EQ(memory->ids[1], "D");
    auto found = Suggest(*memory, "C", "Quit game", [](const std::string& id) { return id; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "D");
    EXPECT_EQ(found[0].score, 90);
}

}  // namespace
