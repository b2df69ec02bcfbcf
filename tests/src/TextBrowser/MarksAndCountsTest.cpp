// The tab counts and the red marks of the tree never go stale: after every
// kind of change the browser makes or meets, they equal a recount from the
// store.
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>

#include <cstring>
#include <functional>

#include "src/Exchange/Import.h"
#include "src/TextGroupProperty.h"
#include "src/XTexts/TranslationCheck.h"
#include "tests/src/TextBrowser/EditingHarness.h"

namespace {

// Runs one change after another on a two-language project and, after each, compares what the
// browser shows with a count taken afresh from the store. ExpectRecount walks the entries, checks
// the tab labels of both notebooks, then has ExpectMarks go down the tree and hold each text's
// colour against Needs. All steps share one browser and one store, so a step may rely on the names
// and texts that earlier ones left, and their order matters.
class MarksAndCountsTest : public EditingTest {
protected:
    void SetUp() override {
        // TXT_QUIT has no French, so the tabs start at English 4/4 and French 3/4. Hud's maximum
        // of 8 admits both of its texts in both languages.
        Open({{"English", "English"}, {"French", "French"}}, {{"Menu", 0, 0}, {"Hud", 0, 8}},
             {{"TXT_START", 0, {"Start", "Jouer"}},
              {"TXT_QUIT", 0, {"Quit", ""}},
              {"HUD_SCORE", 1, {"Score", "Points"}},
              {"HUD_LONG", 1, {"Long", "Long"}}},
             true);
        // French is edited against English above.
        browser->m_editNotebook->SetSelection(1);
        ProcessPending();
    }

    // Does the translation need the translator, by the rules themselves?
    bool Needs(const TextEntry& entry, int language) const {
        const char* text = entry.Text(language);
        size_t length = std::strlen(text);
        // The limits come from the group the entry is in now, so a move to another group can
        // change the answer although the text stays the same.
        const TextGroup* group = store->GetGroup(entry.groupID);
        // A maximum of 0 means no upper limit. An entry whose group is not found is never outside.
        bool outside =
            group != nullptr && (length < group->min || (group->max != 0 && length > group->max));
        // An empty text needs work even where the group has no minimum. A bad identifier counts in
        // every language, since the languages share it. The warnings compare with language 0,
        // English here.
        return length == 0 || outside || !HeaderIdentifierProblem(entry.id.c_str()).empty() ||
               !TranslationWarnings(text, entry.Text(0), "").empty();
    }

    void ExpectRecount(const std::string& after) {
        SCOPED_TRACE("after " + after);
        size_t total = 0;
        size_t translated[2] = {0, 0};
        for (auto* node = store->m_entries.Head(); node != nullptr; node = node->next) {
            total++;
            // Only emptiness matters for the counts: a text that breaks its limits is marked red
            // and still counted as translated.
            for (int language = 0; language < 2; language++)
                translated[language] += node->data.Text(language)[0] != 0 ? 1 : 0;
        }
        const char* names[] = {"English", "French"};
        // Each notebook has a tab for both languages, so one change must reach four labels.
        for (wxNotebook* notebook : {browser->m_refNotebook, browser->m_editNotebook}) {
            for (int language = 0; language < 2; language++)
                EXPECT_EQ(
                    notebook->GetPageText((size_t)language),
                    wxString::Format("%s %zu/%zu", names[language], translated[language], total));
        }
        // The tree marks only for the language being edited; its page number serves as the
        // language index in Needs.
        int edited = browser->m_editNotebook->GetSelection();
        size_t items = 0;
        ExpectMarks(tree()->GetRootItem(), edited, &items);
        EXPECT_EQ(items, total);  // every text is in the tree, and was looked at
    }

    void ExpectMarks(const wxTreeItemId& from, int language, size_t* items) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree()->GetFirstChild(from, cookie); item.IsOk();
             item = tree()->GetNextChild(from, cookie)) {
            // Groups carry a TextItemRef too, and an item may have none, so both are passed over
            // before the text is used.
            auto* ref = static_cast<TextItemRef*>(tree()->GetItemData(item));
            if (ref != nullptr && !ref->IsGroup()) {
                (*items)++;
                // An item that was given no colour returns an invalid one, so a valid colour is
                // the mark. Comparing both ways also catches a mark that should have gone.
                EXPECT_EQ(tree()->GetItemTextColour(item).IsOk(), Needs(*ref->text, language))
                    << tree()->GetItemText(item);
            }
            ExpectMarks(item, language, items);
        }
    }

    void AnswerYes(std::function<void()> command) {
        wxString caption, message;
        // The command has to run inside the macro, because its question is modal and would
        // otherwise wait for a person.
        wxTEST_DIALOG(command(), ExpectMessage(wxID_YES, &caption, &message));
    }
};

TEST_F(MarksAndCountsTest, CountsAndMarksEqualARecountAfterEveryChange) {
    TextGroupProperty* properties = nullptr;
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // A failed ASSERT leaves only the lambda it stands in: the recount and the later steps still
    // run.
    const Step steps[] = {
        {"opening", []() {}},
        {"a new text",
         [&]() {
             ASSERT_TRUE(Select("Menu"));
             Command(ID_TB_NEW_TEXT);
             Enter("NEW_TEXT");
         }},
        {"its first translation",
         [&]() {
             ASSERT_TRUE(Select("NEW_TEXT"));
             Type("Nouveau");
         }},
        {"clearing a translation",
         [&]() {
             ASSERT_TRUE(Select("TXT_START"));
             browser->m_editText->Clear();
             // With NEW_TEXT translated the French tab stood at 4/5; this clearing must take it to
             // 3/5, and the undo back to 4/5.
             ASSERT_EQ(Stored("TXT_START", 1), "");
         }},
        {"undo of the clearing",
         [&]() {
             ASSERT_TRUE(browser->UndoEdit());
             ASSERT_EQ(Stored("TXT_START", 1), "Jouer");
         }},
        {"a rename to an identifier the header cannot hold",
         [&]() {
             ASSERT_TRUE(Select("HUD_SCORE"));
             Command(ID_TB_RENAME_TEXT);
             Enter("1st score");
             // What was typed as "1st score" is found as 1ST_SCORE. The digit in front remains,
             // which no C identifier may have, so the text needs its mark.
             ASSERT_TRUE(Find("1ST_SCORE").IsOk());
         }},
        {"a move to another group",
         [&]() {
             ASSERT_TRUE(Select("TXT_QUIT"));
             Command(ID_TB_MOVE_TO_FIRST + 1);
         }},
        {"a maximum lowered in the properties window",
         [&]() {
             ASSERT_EQ(RightClick("Hud"), browser->m_groupMenu);
             Command(ID_TB_PROPERTY_GROUP);
             // The properties window is a child of the browser and is recognised by its type.
             for (wxWindow* child : browser->GetChildren()) {
                 if (auto* window = dynamic_cast<TextGroupProperty*>(child))
                     properties = window;
             }
             ASSERT_NE(properties, nullptr);
             // ChangePropertyValue acts like an edit by the user and sends the grid's change
             // event; setting the value silently would not reach the group.
             properties->m_grid->ChangePropertyValue("Max Characters", wxVariant(wxULongLong(5)));
             ASSERT_EQ(store->m_groups[1].max, 5u);
         }},
        {"a delete",
         [&]() {
             ASSERT_TRUE(Select("NEW_TEXT"));
             AnswerYes([&]() { Command(ID_TB_DELETE_TEXT); });
         }},
        {"a reload", [&]() { AnswerYes([&]() { Command(ID_TB_RELOAD); }); }},
        {"an import into the project, then a reload",
         [&]() {
             ImportFile file;
             file.units = {{"TXT_QUIT", "Quitter", ""}, {"HUD_LONG", "", ""}};
             ImportReport report = PlanImport(*store, 1, file);
             // Two units go in and one is applied: the empty text for HUD_LONG does not count.
             // Import and save work on the store directly, so the reload is what takes the change
             // through the browser.
             ASSERT_EQ(ApplyImport(*store, 1, report), 1);
             ASSERT_NE(store->Save(), 0);
             Command(ID_TB_RELOAD);
             ASSERT_EQ(Stored("TXT_QUIT", 1), "Quitter");
         }},
    };
    for (const Step& step : steps) {
        step.run();
        // Events the step left queued are handled first, so that updates the browser put off are
        // included in the comparison.
        ProcessPending();
        ExpectRecount(step.name);
    }
}

}  // namespace
