// The editor in a person's hands: the browser shown modally by "Load Project",
// driven by real mouse clicks and keystrokes.
#include <wx/propgrid/propgrid.h>

#include "src/TextGroupProperty.h"
#include "tests/src/TextBrowser/RealInputHarness.h"

namespace {

TextGroupProperty* NewestPropertyWindow(TextBrowser* browser) {
    TextGroupProperty* newest = nullptr;
    for (wxWindow* child : browser->GetChildren()) {
        if (auto* window = dynamic_cast<TextGroupProperty*>(child))
            newest = window;
    }
    return newest;
}

// The value cell of a row of the grid, on the screen.
wxPoint ValueCellOnScreen(wxPropertyGrid* grid, const char* row) {
    wxPGProperty* property = grid->GetProperty(row);
    wxRect rect = grid->GetPropertyRect(property, property);
    int x = grid->GetSplitterPosition() + 12;
    return grid->ClientToScreen(grid->CalcScrolledPosition(wxPoint(x, rect.y + rect.height / 2)));
}

class GroupPropertiesByHand : public RealInputTest {};

TEST_F(GroupPropertiesByHand, ClickTypeAndEnterSetTheLimitAndSaveWritesIt) {
    project.Write({{"English", "English"}}, {{"Menu", 0, 10}, {"Hud", 0, 0}},
                  {{"TXT_START", 0, {"Start"}}, {"HUD_SCORE", 1, {"Score"}}});
    TextGroupProperty* properties = nullptr;
    WaitForBrowser();
    ClickItem("Menu", wxMOUSE_BTN_RIGHT);
    // "New Text", "Rename", "Delete this group", "Property".
    Keys("choose Property", [](wxUIActionSimulator& sim) {
        for (int i = 0; i < 4; i++)
            sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    script.Add("property window shown", [&]() {
        properties = NewestPropertyWindow(browser);
        return properties != nullptr && properties->IsShownOnScreen();
    });
    script.Pause(300);
    script.Do("click Max Characters",
              [&]() { ClickAt(ValueCellOnScreen(properties->m_grid, "Max Characters")); });
    Keys("type 12 and Enter", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("12");
        sim.Char(WXK_RETURN);
    });
    script.Add("limit in the group", [&]() {
        EXPECT_TRUE(browser->IsModal());
        return browser->m_store->m_groups[0].max == 12u;
    });
    script.Add("checks", [&]() {
        EXPECT_EQ(browser->m_store->m_groups[0].min, 0u);
        EXPECT_TRUE(browser->m_modified);
        EXPECT_EQ(properties->m_grid->GetPropertyValueAsULongLong("Max Characters"), 12u);
        return true;
    });
    // Enter again over the property window: it is not the browser's.
    Keys("Enter over the property window", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); });
    script.Pause(300);
    script.Add("browser still open", [&]() {
        EXPECT_TRUE(browser->IsModal() && browser->IsShown());
        return true;
    });
    // Esc drops a cell edit, and only that.
    Keys("type 7 and Esc", [](wxUIActionSimulator& sim) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("7");
        sim.Char(WXK_ESCAPE);
    });
    script.Add("edit dropped", [&]() {
        EXPECT_EQ(browser->m_store->m_groups[0].max, 12u);
        EXPECT_TRUE(properties->IsShown());
        EXPECT_TRUE(browser->IsModal());
        return true;
    });
    ClickTool(ID_TB_SAVE, "Save");
    script.Add("saved", [&]() { return !browser->m_modified; });
    ClickButton(wxID_OK, 0);
    LoadAndRun();

    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Current();
    EXPECT_NE(
        ProjectFixture::ReadFile(project.TextFolder() + "Languages.ini").find("Max_0,9=12\r\n"),
        std::string::npos);
}

}  // namespace
