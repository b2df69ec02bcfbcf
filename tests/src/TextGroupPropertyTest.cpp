// The group properties window opened from a group's popup menu: it follows
// the tree's selection and writes the limits into the group's record.
#include <wx/propgrid/propgrid.h>

#include "src/TextGroupProperty.h"
#include "tests/src/TextBrowser/EditingHarness.h"

namespace {

class GroupPropertyTest : public EditingTest {
protected:
    void SetUp() override {
        Open({{"English", "English"}},
             {{"Menu", 0, 10}, {"Hud", 5, 10}, {"Data", 0, 0}, {"Notes", 3, 0}},
             {{"TXT_START", 0, {"Start"}},
              {"HUD_SCORE", 1, {"Score"}},
              {"DATA_X", 2, {"X"}},
              {"NOTE_A", 3, {"A note"}}},
             true);
    }

    // Opens a window from the group's popup menu.
    TextGroupProperty* OpenOn(const wxString& group) {
        EXPECT_EQ(RightClick(group), browser->m_groupMenu);
        Command(ID_TB_PROPERTY_GROUP);
        TextGroupProperty* window = nullptr;
        for (wxWindow* child : browser->GetChildren()) {
            if (auto* found = dynamic_cast<TextGroupProperty*>(child))
                window = found;  // the newest
        }
        return window;
    }
    // What the user commits in a row.
    static void Change(TextGroupProperty* window, const char* row, wxULongLong_t value) {
        window->m_grid->ChangePropertyValue(row, wxVariant(wxULongLong(value)));
    }
    static wxULongLong_t Row(TextGroupProperty* window, const char* row) {
        return window->m_grid->GetPropertyValueAsULongLong(row);
    }
    TextGroup& Group(int index) { return store->m_groups[index]; }
};

TEST_F(GroupPropertyTest, OpensOnTheSelectedGroupBesideTheBrowser) {
    browser->Move(300, 40);  // room on its left
    TextGroupProperty* window = OpenOn("Hud");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsModal());
    EXPECT_EQ(window->GetId(), ID_TB_GROUP_PROPERTIES);
    EXPECT_EQ(window->m_grid->GetId(), ID_TB_GROUP_PROPERTIES + 1);
    EXPECT_EQ(window->GetTitle(), "Group: Hud");
    EXPECT_EQ(window->m_group, &Group(1));
    EXPECT_EQ(Row(window, "Min Characters"), 5u);
    EXPECT_EQ(Row(window, "Max Characters"), 10u);
    EXPECT_FALSE(window->m_grid->IsAnyModified());
    EXPECT_EQ(window->GetSize(), wxSize(220, 180));
    EXPECT_LE(window->GetScreenRect().GetRight(), browser->GetScreenRect().GetLeft());

    // Every use of the command makes one more window.
    TextGroupProperty* second = OpenOn("Data");
    EXPECT_NE(second, window);
    EXPECT_EQ(second->GetTitle(), "Group: Data");
}

// A limit that would put the minimum above a non-zero maximum is refused in
// the grid, with the reason; the group and the row keep what they had.
TEST_F(GroupPropertyTest, AMinimumAboveTheMaximumIsRefused) {
    struct Case {
        int group;
        const char* row;
        wxULongLong_t value;
        uint32_t min, max;
        bool taken;
    } cases[] = {
        {0, "Min Characters", 20, 0, 10, false},  // min 0, max 10
        {0, "Min Characters", 10, 10, 10, true},
        {1, "Max Characters", 3, 5, 10, false},  // min 5, max 10
        {1, "Max Characters", 0, 5, 0, true},    // 0: no maximum
        {3, "Min Characters", 15, 15, 0, true},  // max 0: no maximum
        {2, "Min Characters", 3000000000u, 3000000000u, 0, true},
        {2, "Max Characters", 5000000000u, 3000000000u, 4294967295u, true},
    };
    const char* labels[] = {"Menu", "Hud", "Data", "Notes"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Select(labels[c.group]));
        TextGroupProperty* window = OpenOn(labels[c.group]);
        ASSERT_NE(window, nullptr);
        browser->m_modified = false;
        Change(window, c.row, c.value);
        EXPECT_EQ(Group(c.group).min, c.min);
        EXPECT_EQ(Group(c.group).max, c.max);
        EXPECT_EQ(Row(window, "Min Characters"), c.min);
        EXPECT_EQ(Row(window, "Max Characters"), c.max);
        EXPECT_EQ(browser->m_modified, c.taken);
        EXPECT_EQ(window->GetError().empty(), c.taken) << window->GetError();
    }
}

TEST_F(GroupPropertyTest, FollowsTheSelection) {
    ASSERT_TRUE(Select("Menu"));
    TextGroupProperty* window = OpenOn("Menu");
    ASSERT_NE(window, nullptr);
    window->m_grid->ChangePropertyValue("Min Characters", wxVariant(wxULongLong(2)));
    EXPECT_TRUE(window->m_grid->IsAnyModified());

    // A text shows its group, bold marks cleared.
    ASSERT_TRUE(Select("NOTE_A"));
    EXPECT_EQ(window->GetTitle(), "Group: Notes");
    EXPECT_EQ(window->m_group, &Group(3));
    EXPECT_EQ(Row(window, "Min Characters"), 3u);
    EXPECT_EQ(Row(window, "Max Characters"), 0u);
    EXPECT_FALSE(window->m_grid->IsAnyModified());
    // The browser's own handler still ran.
    EXPECT_EQ(EditValue(), "A note");

    // The root leaves the window as it was.
    tree()->SelectItem(tree()->GetRootItem());
    EXPECT_EQ(window->GetTitle(), "Group: Notes");
    EXPECT_EQ(window->m_group, &Group(3));
    Change(window, "Min Characters", 4);
    EXPECT_EQ(Group(3).min, 4u);
}

TEST_F(GroupPropertyTest, NeverWritesIntoAGroupThatIsGone) {
    TextGroupProperty* window = OpenOn("Notes");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Select("Notes"));
    wxString caption, message;
    wxTEST_DIALOG(Command(ID_TB_DELETE_GROUP), ExpectMessage(wxID_YES, &caption, &message));
    EXPECT_EQ(window->m_group, nullptr);
    EXPECT_EQ(window->GetTitle(), "Properties of group");

    // What is typed now goes nowhere; the remaining groups keep their limits.
    Change(window, "Min Characters", 7);
    EXPECT_EQ(Group(0).min, 0u);
    EXPECT_EQ(Group(1).min, 5u);
    EXPECT_EQ(Group(2).min, 0u);

    // A reload lets go of the group too.
    ASSERT_TRUE(Select("Hud"));
    EXPECT_EQ(window->m_group, &Group(1));
    wxCommandEvent reload(wxEVT_MENU, ID_TB_RELOAD);
    // The limits changed above are dropped.
    wxTEST_DIALOG(browser->ProcessWindowEvent(reload), ExpectMessage(wxID_YES, &caption, &message));
    // Hud stays selected over the reload: the window shows the reloaded
    // record, never the dropped one.
    EXPECT_EQ(browser->m_tree->GetItemText(browser->m_tree->GetSelection()), "Hud");
    EXPECT_EQ(window->m_group, &Group(1));
}

TEST_F(EditingTest, PropertyIsOfferedOnlyWhenEnabled) {
    Open({{"English", "English"}}, {{"Menu", 0, 0}}, {}, false);
    EXPECT_EQ(browser->m_groupMenu->FindItem(ID_TB_PROPERTY_GROUP), nullptr);
}

}  // namespace
