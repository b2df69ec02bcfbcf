// The searchable tree with real widgets: search order, Next/Previous, the
// filter through the owner's callback, "Search in Text", Ctrl+F, the search
// field's limits and the drag auto-scroll.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Common/Debug/Log.h"
#include "src/Encoding.h"
#include "src/XTreeCtrl.h"
#include "src/XTreeSearch.h"

namespace {

// What the owner would hold: groups of texts, each text with a translation.
struct Group {
    std::string name;
    std::vector<std::string> texts;
};

// The owner's side of the callbacks, recorded.
struct Owner {
    std::vector<Group> groups;
    std::map<std::string, std::string> translations;
    std::set<wxString> matching;     // labels the recording match accepts
    std::vector<wxString> visited;   // labels the recording match was asked about
    std::vector<std::string> calls;  // filter texts, "<none>" for no filter
    std::vector<bool> callsInText;   // IsSearchInText during each call
};

Owner* g_owner = nullptr;

bool ContainsIgnoringCase(const std::string& key, const char* text) {
    std::string a = wxString(key).Lower().ToStdString();
    std::string b = wxString(text).Lower().ToStdString();
    return a.find(b) != std::string::npos;
}

// Rebuilds the tree as the text browser does: root, one item per group, the
// texts that match, empty groups dropped when filtering.
wxTreeItemId RebuildTree(XTreeCtrl* tree, const char* filter) {
    Owner& owner = *g_owner;
    owner.calls.push_back(filter ? filter : "<none>");
    owner.callsInText.push_back(tree->IsSearchInText());
    tree->DeleteAllItems();
    wxTreeItemId root = tree->AddRoot("Texts");
    tree->SetRootItem(root);
    wxTreeItemId first;
    for (const Group& group : owner.groups) {
        wxTreeItemId groupItem = tree->AppendItem(root, group.name);
        for (const std::string& text : group.texts) {
            const std::string& key = tree->IsSearchInText() ? owner.translations[text] : text;
            if (filter != nullptr && !ContainsIgnoringCase(key, filter))
                continue;
            wxTreeItemId item = tree->AppendItem(groupItem, text);
            if (!first.IsOk())
                first = item;
        }
        if (filter != nullptr && tree->GetChildrenCount(groupItem) == 0)
            tree->Delete(groupItem);
    }
    tree->Expand(root);
    return first;
}

}  // namespace

class XTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_owner = &owner;
        frame = new wxFrame(nullptr, wxID_ANY, "XTreeCtrl", wxPoint(10, 10), wxSize(300, 320));
        tree = new XTreeCtrl(frame, ".",
                             wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT, 11001);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree->GetPanel(), 1, wxEXPAND);
        frame->SetSizer(sizer);
        tree->SetTextSearch(&MatchByProbe, this);
        tree->UpdateLayout();
        frame->Show();
        frame->Layout();
        wxYield();
    }

    void TearDown() override {
        delete frame;  // may already be gone
        g_owner = nullptr;
    }

    // Fills the tree through the owner's callback, as the browser's first fill.
    void Fill(std::vector<Group> groups) {
        owner.groups = std::move(groups);
        RebuildTree(tree, nullptr);
        owner.calls.clear();
        owner.callsInText.clear();
        tree->ExpandAll();
    }

    wxTreeItemId Item(const wxString& label) const { return FindLabel(tree->GetRootItem(), label); }

    wxTreeItemId FindLabel(const wxTreeItemId& from, const wxString& label) const {
        if (tree->GetItemText(from) == label)
            return from;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
             child = tree->GetNextChild(from, cookie)) {
            wxTreeItemId found = FindLabel(child, label);
            if (found.IsOk())
                return found;
        }
        return wxTreeItemId();
    }

    wxString Selected() const {
        wxTreeItemId item = tree->GetSelection();
        return item.IsOk() ? tree->GetItemText(item) : wxString("<none>");
    }
    wxString Found() const {
        wxTreeItemId item = tree->GetFoundItem();
        return item.IsOk() ? tree->GetItemText(item) : wxString("<none>");
    }

    void Type(const wxString& text) { tree->GetSearchField()->SetValue(text); }

    // A tool click as the toolbar sends it; check tools are toggled first.
    void ClickTool(int id) {
        wxToolBar* toolbar = tree->GetToolBar();
        if (toolbar->FindById(id)->CanBeToggled())
            toolbar->ToggleTool(id, !toolbar->GetToolState(id));
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(toolbar);
        event.SetInt(toolbar->GetToolState(id));
        toolbar->ProcessWindowEvent(event);
    }

    // While "Search in Text" is down, elements match by this probe.
    static int MatchByProbe(const char* text, const wxTreeItemId& item, void* data) {
        XTreeCtrlTest& test = *static_cast<XTreeCtrlTest*>(data);
        wxString label = test.tree->GetItemText(item);
        if (test.probeByTranslation) {
            std::string translation = test.owner.translations[label.ToStdString()];
            return ContainsIgnoringCase(translation, text);
        }
        test.owner.visited.push_back(label);
        return test.owner.matching.count(label) != 0;
    }

    std::vector<wxString> TakeVisited() {
        std::vector<wxString> visited = owner.visited;
        owner.visited.clear();
        return visited;
    }

    Owner owner;
    bool probeByTranslation = false;
    wxFrame* frame = nullptr;
    XTreeCtrl* tree = nullptr;
};

namespace {
std::vector<Group> Example() {
    return {{"G1", {"T1", "T2"}}, {"G2", {"T3"}}};
}
using Labels = std::vector<wxString>;
}  // namespace

TEST_F(XTreeCtrlTest, VisitsTheExampleInTheDocumentedOrder) {
    Fill(Example());
    ClickTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT);  // the recording probe decides matches
    ASSERT_TRUE(tree->IsSearchInText());

    Type("a");
    EXPECT_EQ(TakeVisited(), (Labels{"T1", "T2", "G1", "T3", "G2"}));
    EXPECT_EQ(Found(), "<none>");

    owner.matching = {"T1"};
    Type("b");
    EXPECT_EQ(TakeVisited(), (Labels{"T1"}));
    owner.matching.clear();
    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(TakeVisited(), (Labels{"T2", "T3", "G2"}));
    EXPECT_EQ(Found(), "T1");
    EXPECT_EQ(Selected(), "T1");

    owner.matching = {"T3"};
    Type("c");
    EXPECT_EQ(TakeVisited(), (Labels{"T1", "T2", "G1", "T3"}));
    owner.matching.clear();
    ClickTool(XTreeCtrl::TOOL_PREV);
    EXPECT_EQ(TakeVisited(), (Labels{"T2", "T1", "G1"}));
    EXPECT_EQ(Found(), "T3");

    // G2 is T3's ancestor: Next never climbs back to it.
    owner.matching = {"G2"};
    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(TakeVisited(), Labels{});
    EXPECT_EQ(Found(), "T3");
    EXPECT_EQ(Selected(), "T3");
}

TEST_F(XTreeCtrlTest, SearchFromTheTopSelectsATextBeforeItsGroup) {
    Fill({{"Menu", {"MenuTitle", "Options"}}, {"Sound", {"Volume", "MenuMusic"}}});
    Type("MENU");
    EXPECT_EQ(Selected(), "MenuTitle");
    EXPECT_EQ(Found(), "MenuTitle");

    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(Selected(), "MenuMusic");
    ClickTool(XTreeCtrl::TOOL_PREV);
    EXPECT_EQ(Selected(), "MenuTitle");
    // Before MenuTitle there is nothing; its group is an ancestor.
    ClickTool(XTreeCtrl::TOOL_PREV);
    EXPECT_EQ(Selected(), "MenuTitle");
    EXPECT_EQ(Found(), "MenuTitle");
}

TEST_F(XTreeCtrlTest, NextAtTheLastMatchKeepsItAndPreviousContinuesFromIt) {
    Fill({{"Alpha", {"key1", "key2"}}, {"Beta", {"key3"}}});
    Type("key");
    EXPECT_EQ(Selected(), "key1");
    ClickTool(XTreeCtrl::TOOL_NEXT);
    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(Selected(), "key3");
    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(Selected(), "key3");
    EXPECT_EQ(Found(), "key3");
    ClickTool(XTreeCtrl::TOOL_PREV);
    EXPECT_EQ(Selected(), "key2");
}

TEST_F(XTreeCtrlTest, NextContinuesFromTheLastMatchAfterTheUserClickedElsewhere) {
    Fill({{"Alpha", {"key1", "key2"}}, {"Beta", {"key3"}}});
    Type("key");
    ASSERT_EQ(Selected(), "key1");

    // A real click on key3.
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(Item("key3"), rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(3, rect.height / 2)));
    wxYield();
    sim.MouseClick();
    wxYield();
    ASSERT_EQ(Selected(), "key3");

    ClickTool(XTreeCtrl::TOOL_NEXT);
    EXPECT_EQ(Selected(), "key2");
    EXPECT_EQ(Found(), "key2");
}

TEST_F(XTreeCtrlTest, EmptyingTheFieldClearsTheMatchAndSelectsNothingNew) {
    Fill({{"Alpha", {"key1", "key2"}}, {"Beta", {"key3"}}});
    Type("key2");
    ASSERT_EQ(Found(), "key2");
    Type("");
    EXPECT_EQ(Found(), "<none>");
    EXPECT_EQ(Selected(), "key2");
    ClickTool(XTreeCtrl::TOOL_NEXT);
    ClickTool(XTreeCtrl::TOOL_PREV);
    EXPECT_EQ(Found(), "<none>");
    EXPECT_EQ(Selected(), "key2");
}

TEST_F(XTreeCtrlTest, SearchWaitsForTheRootAndFoldsCaseOfAccentedCapitals) {
    // Before the owner's first fill there is no root: typing does nothing.
    wxTreeItemId root = tree->AddRoot("Texts");
    const wxString label = wxString::FromUTF8("\xC3\x89T\xC3\x89_TITLE");  // ÉTÉ_TITLE
    tree->AppendItem(root, label);
    Type(wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));  // été
    EXPECT_EQ(Found(), "<none>");

    tree->SetRootItem(root);
    Type(wxString::FromUTF8("\xC3\xA9t\xC3\xA9_t"));
    EXPECT_EQ(Found(), label);
}

TEST_F(XTreeCtrlTest, FilterRebuildsThroughTheCallbackOnEachChange) {
    Fill({{"Alpha", {"key1", "key2", "other"}}, {"Beta", {"key3"}}});
    tree->SetFilterCallback(&RebuildTree);
    ClickTool(XTreeCtrl::TOOL_FILTER);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{""}));

    Type("k");
    Type("key");
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"", "k", "key"}));
    EXPECT_EQ(Selected(), "key1");
    EXPECT_FALSE(Item("other").IsOk());
    EXPECT_TRUE(tree->IsExpanded(Item("Alpha")));
    EXPECT_TRUE(tree->IsExpanded(Item("Beta")));

    Type("key3");
    EXPECT_FALSE(Item("Alpha").IsOk());
    EXPECT_EQ(Selected(), "key3");

    Type("nothing");
    EXPECT_EQ(tree->GetCount(), 1u);  // only the root, which the tree keeps current
    EXPECT_EQ(Selected(), "Texts");

    // Released: the full tree comes back and the plain search runs again.
    Type("key3");
    owner.calls.clear();
    ClickTool(XTreeCtrl::TOOL_FILTER);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(tree->GetCount(), 7u);
    EXPECT_EQ(Selected(), "key3");
    EXPECT_EQ(Found(), "key3");

    // Typing searches again instead of filtering.
    Type("key2");
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(Selected(), "key2");
}

TEST_F(XTreeCtrlTest, SearchInTextSwitchesTheMatchAndFiltersAgainAtOnce) {
    Fill({{"Alpha", {"key1", "key2", "other"}}, {"Beta", {"key3"}}});
    owner.translations = {
        {"key1", "Hello"}, {"key2", "World"}, {"other", "hello world"}, {"key3", "Bye"}};
    probeByTranslation = true;
    tree->SetFilterCallback(&RebuildTree);

    // Filter up: the search itself matches translations.
    ClickTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT);
    EXPECT_TRUE(tree->IsSearchInText());
    Type("bye");
    EXPECT_EQ(Selected(), "key3");

    ClickTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT);
    EXPECT_FALSE(tree->IsSearchInText());
    ClickTool(XTreeCtrl::TOOL_FILTER);
    Type("hello");
    EXPECT_EQ(tree->GetCount(), 1u);  // no label holds "hello"

    owner.calls.clear();
    owner.callsInText.clear();
    ClickTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(owner.callsInText, (std::vector<bool>{true}));
    EXPECT_EQ(Selected(), "key1");
    EXPECT_TRUE(Item("other").IsOk());
    EXPECT_FALSE(Item("key2").IsOk());

    // Still one handler on the field: one rebuild per change.
    Type("world");
    EXPECT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(Selected(), "key2");

    owner.calls.clear();
    owner.callsInText.clear();
    // Back to labels while filtering: one rebuild, by label.
    ClickTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"world"}));
    EXPECT_EQ(owner.callsInText, (std::vector<bool>{false}));
    EXPECT_EQ(tree->GetCount(), 1u);
}

namespace {
std::string g_logged;
void CaptureLine(const char* fmt, va_list args) {
    char line[512];
    vsnprintf(line, sizeof line, fmt, args);
    g_logged += line;
}
}  // namespace

// A label handed over as the store's bytes shows as the same characters as
// one converted first, in the order appended.
TEST_F(XTreeCtrlTest, LabelsGivenAsStoreBytesShowTheirCharacters) {
    wxTreeItemId root = tree->AddRoot("Texts");
    // The long one needs more than one byte to say its length.
    const std::string longLabel(300, 'L');
    const char* labels[] = {"PLAIN_ID", "CAF\xC9_\x80_\x85_\x81", "", longLabel.c_str()};
    for (const char* label : labels)
        tree->AppendCp1252Item(root, label, 2, -1, nullptr);
    tree->AppendItem(root, "LAST");
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(root, cookie);
    for (const char* label : labels) {
        ASSERT_TRUE(item.IsOk());
        EXPECT_EQ(tree->GetItemText(item), Cp1252ToWx(label));
        EXPECT_EQ(tree->GetItemImage(item), 2);
        item = tree->GetNextChild(root, cookie);
    }
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(tree->GetItemText(item), "LAST");
}

TEST_F(XTreeCtrlTest, FilterWithoutCallbackLogsAndLeavesTheTree) {
    Fill(Example());
    RLogState saved = LogState();
    LogState().mask = 0xFFFFFFFF;
    LogState().error = CaptureLine;
    g_logged.clear();

    ClickTool(XTreeCtrl::TOOL_FILTER);
    Type("T1");
    LogState() = saved;

    EXPECT_EQ(g_logged,
              "XTreeCtrl::OnFilter: callback not set!\nXTreeCtrl::OnFilter: callback not set!\n");
    EXPECT_EQ(tree->GetCount(), 6u);
}

TEST_F(XTreeCtrlTest, CtrlFInTheTreeFocusesTheSearchField) {
    Fill(Example());
    tree->SetFocus();
    wxYield();
    ASSERT_EQ(wxWindow::FindFocus(), tree);

    wxUIActionSimulator sim;
    sim.Char('f', wxMOD_CONTROL);
    wxYield();
    EXPECT_EQ(wxWindow::FindFocus(), tree->GetSearchField());
}

TEST_F(XTreeCtrlTest, SearchFieldHoldsAtMost259CharactersOfTheCodePage) {
    Fill({{"Alpha", {"key1"}}});
    wxTextCtrl* field = tree->GetSearchField();
    Type(wxString('a', 300));
    EXPECT_LE(field->GetValue().length(), 259u);

    // Typing at the limit is refused by the field, never reported as an overflow.
    Type(wxString('k', 257));
    field->SetFocus();
    wxYield();
    field->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text("abcd");
    wxYield();
    EXPECT_EQ(field->GetValue(), wxString('k', 257) + "ab");

    // Characters no text can hold are taken out, the rest is searched.
    Type(wxString::FromUTF8("key\xC5\x91"));
    EXPECT_EQ(field->GetValue(), "key");
    EXPECT_EQ(Found(), "key1");
}

TEST(XTreeAutoScroll, StepIsFiveHundredthsOfALinePerPixelBeyondTheEdge) {
    struct Case {
        int y, lines;
    };
    // Tree from y 0 to 99.
    const Case cases[] = {{0, 0},    {99, 0},   {50, 0},  {-1, 0},  {-19, 0}, {-20, -1},
                          {-39, -1}, {-40, -2}, {100, 0}, {118, 0}, {119, 1}, {159, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(xtree::AutoScrollLines(c.y, 0, 100), c.lines) << "y " << c.y;
}

TEST_F(XTreeCtrlTest, TimerRunsWhileAButtonIsHeldOutsideTheTree) {
    const wxTimer& timer = tree->GetScrollTimer();
    auto send = [&](wxEventType type, bool left, bool right) {
        wxMouseEvent event(type);
        event.SetEventObject(tree);
        event.SetLeftDown(left);
        event.SetRightDown(right);
        tree->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEAVE_WINDOW, false, false);
    EXPECT_FALSE(timer.IsRunning());

    send(wxEVT_LEAVE_WINDOW, true, false);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetInterval(), 100);
    EXPECT_FALSE(timer.IsOneShot());
    send(wxEVT_ENTER_WINDOW, true, false);
    EXPECT_FALSE(timer.IsRunning());

    send(wxEVT_LEAVE_WINDOW, true, true);
    send(wxEVT_LEFT_UP, false, true);  // the right button is still down
    EXPECT_TRUE(timer.IsRunning());
    send(wxEVT_RIGHT_UP, false, false);
    EXPECT_FALSE(timer.IsRunning());
}

// A line is the tree's scroll unit; the view start counts them.
TEST_F(XTreeCtrlTest, TimerTickScrollsByTheDistanceBeyondTheEdge) {
    Group many{"Many", {}};
    for (int i = 0; i < 200; i++)
        many.texts.push_back("text" + std::to_string(i));
    Fill({many});
    frame->Move(10, 80);  // room above the tree for the pointer
    wxYield();
    tree->Scroll(0, 10);

    const wxRect area = tree->GetRect();
    const int left = tree->ClientToScreen(wxPoint(20, 0)).x;
    const int top = tree->ClientToScreen(wxPoint(0, area.y)).y;
    const int bottom = tree->ClientToScreen(wxPoint(0, area.y + area.height - 1)).y;
    wxUIActionSimulator sim;
    auto linesScrolledWithPointerAt = [&](int screenY) {
        sim.MouseMove(left, screenY);
        wxYield();
        int x, before, after;
        tree->GetViewStart(&x, &before);
        wxTimerEvent tick(const_cast<wxTimer&>(tree->GetScrollTimer()));
        tree->GetEventHandler()->ProcessEvent(tick);
        tree->GetViewStart(&x, &after);
        return after - before;
    };
    EXPECT_EQ(linesScrolledWithPointerAt(bottom - 5), 0);
    EXPECT_EQ(linesScrolledWithPointerAt(bottom + 19), 0);
    EXPECT_EQ(linesScrolledWithPointerAt(bottom + 45), 2);
    EXPECT_EQ(linesScrolledWithPointerAt(top + 5), 0);
    EXPECT_EQ(linesScrolledWithPointerAt(top - 25), -1);
    EXPECT_EQ(linesScrolledWithPointerAt(top - 60), -3);
}

namespace {
int g_imageListsDeleted = 0;
class CountedImageList : public wxImageList {
public:
    CountedImageList() : wxImageList(16, 16, true, 1) {}
    ~CountedImageList() override { g_imageListsDeleted++; }
};
}  // namespace

TEST_F(XTreeCtrlTest, OwnsTheImageListHandedToItAndStartsWithoutImages) {
    EXPECT_EQ(tree->m_openImage, 255);
    EXPECT_EQ(tree->m_closedImage, 255);
    EXPECT_EQ(tree->GetPanel(), tree->GetParent());
    EXPECT_EQ(tree->GetSearchField()->GetId(), 4);
    EXPECT_EQ(tree->GetToolBar()->GetToolsCount(), 5u);  // Next, Previous, |, Filter, In Text
    EXPECT_EQ(tree->GetToolBar()->GetToolShortHelp(XTreeCtrl::TOOL_FILTER), "Filter Element/s");
    EXPECT_EQ(tree->GetToolBar()->GetToolShortHelp(XTreeCtrl::TOOL_SEARCH_IN_TEXT),
              "Search in Text");

    g_imageListsDeleted = 0;
    tree->SetImageList(new CountedImageList);
    delete frame;
    frame = nullptr;
    EXPECT_EQ(g_imageListsDeleted, 1);
}

TEST_F(XTreeCtrlTest, PressingInTheTreeAndLeavingItStartsTheTimerUntilRelease) {
    Fill(Example());
    wxYield();
    const wxRect area = tree->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    wxYield();
    sim.MouseDown();
    wxYield();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height + 40);
    wxYield();
    EXPECT_TRUE(tree->GetScrollTimer().IsRunning());
    sim.MouseUp();
    wxYield();
    EXPECT_FALSE(tree->GetScrollTimer().IsRunning());
}

// By hand: a press on a row and the pointer held past the bottom edge
// scroll the tree on their own, a row at a time, until the button is let go.
TEST_F(XTreeCtrlTest, HoldingTheButtonPastTheBottomEdgeScrollsUntilRelease) {
    Group many{"Many", {}};
    for (int i = 0; i < 200; i++)
        many.texts.push_back("text" + std::to_string(i));
    Fill({many});
    wxYield();
    const wxRect area = tree->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(area.x + 40, area.y + area.height / 2);
    wxYield();
    sim.MouseDown();
    wxYield();
    sim.MouseMove(area.x + 40, area.y + area.height + 60);
    // The timer's ticks come through the event loop.
    auto runLoopFor = [](long milliseconds) {
        for (wxStopWatch watch; watch.Time() < milliseconds;) {
            wxYield();
            wxMilliSleep(10);
        }
    };
    int x, before, during, after;
    tree->GetViewStart(&x, &before);
    runLoopFor(800);
    tree->GetViewStart(&x, &during);
    EXPECT_GT(during, before) << "the tree scrolled down while the button was held";
    sim.MouseUp();
    wxYield();
    tree->GetViewStart(&x, &during);
    runLoopFor(300);
    tree->GetViewStart(&x, &after);
    EXPECT_EQ(after, during) << "the scrolling stops with the button";
}

// The button-up events the control watches still reach the tree: a second
// click on the selected label starts renaming it.
TEST_F(XTreeCtrlTest, SlowClickOnTheSelectedLabelStillStartsRenaming) {
    Fill(Example());
    tree->SelectItem(Item("T2"));
    tree->SetFocus();
    wxYield();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(Item("T2"), rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(3, rect.height / 2)));
    wxYield();
    sim.MouseClick();
    wxStopWatch watch;
    while (tree->GetEditControl() == nullptr && watch.Time() < 3000) {
        wxYield();
        wxMilliSleep(20);
    }
    ASSERT_NE(tree->GetEditControl(), nullptr);
    tree->EndEditLabel(Item("T2"), true);
    wxYield();
}
