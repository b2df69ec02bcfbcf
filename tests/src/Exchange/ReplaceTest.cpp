// Find and replace without windows: what a find matches (case, whole words),
// which changes are flagged, and that only the changes given are made.
#include <gtest/gtest.h>

#include <memory>

#include "src/Exchange/Replace.h"
#include "tests/src/XTexts/StoreFixture.h"

namespace {

TEST(ReplaceMatches, CaseWholeWordsAndOverlaps) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool matchCase;
        bool wholeWord;
        const char* after;
        int matches;
    };
    // The search goes on behind the match it found: in "aaaa" the pair matches at 0 and 2, not at
    // 1, which gives "bb". A whole word may not touch a letter or an underscore, so start_menu
    // stays, and the second été, followed by an s, is left alone. An empty find matches nothing
    // rather than everywhere.
    const Case cases[] = {
        {"Start the game", "start", "Begin", false, false, "Begin the game", 1},
        {"Start the game", "start", "Begin", true, false, "Start the game", 0},
        {"Restart or start", "start", "go", false, false, "Rego or go", 2},
        {"Restart or start", "start", "go", false, true, "Restart or go", 1},
        {"start_menu start", "start", "go", false, true, "start_menu go", 1},
        // Letters beyond ASCII fold as the library's search folds them, and
        // count as letters of a word.
        {"\xC9t\xE9 \xE9t\xE9s", "\xE9T\xC9", "hiver", false, true, "hiver \xE9t\xE9s", 1},
        {"aaaa", "aa", "b", false, false, "bb", 2},
        {"Press %s", "%s", "%d", false, false, "Press %d", 1},
        {"nothing here", "", "x", false, false, "nothing here", 0},
        {"short", "much longer than the text", "x", false, false, "short", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        ReplaceOptions options;
        options.matchCase = c.matchCase;
        options.wholeWord = c.wholeWord;
        // Starts at -1 so that a count left unset cannot pass for the 0 of the cases without a
        // match.
        int matches = -1;
        EXPECT_EQ(ReplaceMatches(c.text, c.find, c.replacement, options, &matches), c.after);
        EXPECT_EQ(matches, c.matches);
    }
}

// The plans below run into these limits: Menu takes at most 12 characters, Hud at least 3 and,
// with its maximum of 0, has no upper bound.
class ReplaceTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UseLanguages({"English", "French"});
        store = std::make_unique<XTexts>(dir.Path().c_str(), 0);
        AddGroup(*store, "Menu", 0, 12);
        AddGroup(*store, "Hud", 3, 0);
    }
    std::string French(const char* id) {
        for (auto* node = store->m_entries.Head(); node; node = node->next) {
            if (node->data.id == id)
                return node->data.Text(1);
        }
        return "<missing>";
    }
    std::unique_ptr<XTexts> store;
};

TEST_F(ReplaceTest, PlanFlagsWhatTheResultBreaksAndApplyMakesOnlyTheChangesGiven) {
    AddEntry(*store, "T_PLAIN", 0, {"Play", "Jouer"});
    AddEntry(*store, "T_LONG", 0, {"Play now", "Jouer vite"});
    AddEntry(*store, "T_SHORT", 1, {"Go", "Jouer"});
    AddEntry(*store, "T_ARG", 0, {"Play %d", "Jouer %d"});
    AddEntry(*store, "T_TYPED", 0, {"Play", "Jouer"});
    AddEntry(*store, "T_OTHER", 0, {"Quit", "Quitter"});
    // Has no French text, which reads as empty and holds nothing to find.
    AddEntry(*store, "T_EMPTY", 0, {"Play"});

    struct Expected {
        const char* id;
        const char* after;
        const char* problem;  // a part of it, "" for none
        bool refused;
    };
    // "Jouer" becomes "Lancer la partie" (16 characters against Menu's 12):
    // every text holding it is listed, none other.
    ReplaceOptions options;
    // The default options ignore case, so "jouer" finds "Jouer". The results fit: "Lancer vite"
    // has 11 characters of Menu's 12.
    std::vector<PlannedChange> plan = PlanReplace(*store, 1, "jouer", "Lancer", options);
    const Expected expected[] = {
        {"T_PLAIN", "Lancer", "", false}, {"T_LONG", "Lancer vite", "", false},
        {"T_SHORT", "Lancer", "", false}, {"T_ARG", "Lancer %d", "", false},
        {"T_TYPED", "Lancer", "", false},
    };
    ASSERT_EQ(plan.size(), std::size(expected));
    for (size_t i = 0; i < plan.size(); i++) {
        EXPECT_EQ(plan[i].id, expected[i].id);
        EXPECT_EQ(plan[i].after, expected[i].after);
        EXPECT_FALSE(plan[i].Flagged()) << plan[i].id << ": " << plan[i].problem;
    }

    // Each pair runs over the whole store but is judged on one entry. Limits and placeholders only
    // flag a change and leave refused false; a typed \n brought in by the replacement refuses it.
    // "Jouer tout de suite" has 19 characters against 12, and "Go" has 2 where Hud wants 3.
    const struct {
        const char* find;
        const char* replacement;
        Expected change;
    } flagged[] = {
        {"vite",
         "tout de suite",
         {"T_LONG", "Jouer tout de suite", "19 characters, outside the limits (min 0, max 12)",
          false}},
        {"%d", "%s", {"T_ARG", "Jouer %s", "placeholders changed: ", false}},
        {"Jouer", "Go", {"T_SHORT", "Go", "2 characters, outside the limits (min 3", false}},
        {"ouer", "\\n", {"T_TYPED", "J\\n", "as typed", true}},
    };
    for (const auto& c : flagged) {
        SCOPED_TRACE(c.find);
        std::vector<PlannedChange> changes = PlanReplace(*store, 1, c.find, c.replacement, options);
        const PlannedChange* found = nullptr;
        // Other entries can match as well, so the change is picked by its identifier. The pointer
        // leads into changes and is good only within this round.
        for (const PlannedChange& change : changes)
            found = change.id == c.change.id ? &change : found;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->after, c.change.after);
        EXPECT_NE(found->problem.find(c.change.problem), std::string::npos) << found->problem;
        EXPECT_EQ(found->refused, c.change.refused);
    }

    // Only the changes handed over are made: here the first and the third,
    // plus a refused one, which stays as it was.
    std::vector<PlannedChange> refusedPlan = PlanReplace(*store, 1, "ouer", "\\n", options);
    // plan[0] is T_PLAIN and plan[2] is T_SHORT, the same entry as node 2 of the list, whose text
    // is altered below.
    std::vector<PlannedChange> chosen = {plan[0], plan[2]};
    for (const PlannedChange& change : refusedPlan)
        if (change.refused)
            chosen.push_back(change);
    // A text changed since the plan was made keeps its new value.
    store->m_entries.GetNode(2)->data.texts[1] = "Jouer!";
    // One change is left, T_PLAIN. T_SHORT no longer holds the text it was planned from, and the
    // refused ones are passed over even when handed in.
    EXPECT_EQ(ApplyReplace(chosen, 1).size(), 1u);
    EXPECT_EQ(French("T_PLAIN"), "Lancer");
    EXPECT_EQ(French("T_SHORT"), "Jouer!");
    // Five letters are enough: a refused change would have begun "J\n", and the first plan
    // "Lancer".
    for (const char* id : {"T_LONG", "T_ARG", "T_TYPED"})
        EXPECT_EQ(French(id).substr(0, 5), "Jouer") << id;
    EXPECT_EQ(French("T_OTHER"), "Quitter");
    EXPECT_EQ(French("T_EMPTY"), "");
}

}  // namespace
