// Drives the editor the way a person does: the main window opens a project
// and shows the text browser modally, and a script of steps, run by a timer
// inside that modal loop (and inside any popup menu's loop), sends real mouse
// and keyboard events with wxUIActionSimulator. Assertions look at the store,
// the files and the windows.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/MainWindow/MainWindow.h"
#include "src/Settings.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/TextGroupProperty.h"
#include "src/XTreeCtrl.h"
#include "tests/src/TextBrowser/BrowserHarness.h"
#include "tests/support/RealModalDialogs.h"

// Runs one step per timer tick; a step returns true when it is done (a wait
// returns false until its condition holds). A script that stalls fails the
// test and ends every modal loop, so a broken build never hangs the run.
class InputScript : public wxTimer {
public:
    typedef std::function<bool()> Step;
    static constexpr long kTickMs = 40;
    static constexpr long kStepTimeoutMs = 8000;

    void Add(const std::string& what, Step step) { m_steps.emplace_back(what, std::move(step)); }
    // Sends input once and goes on after a pause that lets it arrive.
    void Do(const std::string& what, std::function<void()> action, long settleMs = 250) {
        Add(what, [action]() {
            action();
            return true;
        });
        if (settleMs > 0)
            Pause(settleMs);
    }
    void Pause(long ms) {
        auto started = std::make_shared<wxStopWatch>();
        auto first = std::make_shared<bool>(true);
        Add("pause", [started, first, ms]() {
            if (*first) {
                started->Start();
                *first = false;
            }
            return started->Time() >= ms;
        });
    }
    void Begin() {
        m_clock.Start();
        wxTimer::Start(kTickMs);
    }
    bool Finished() const { return m_index >= m_steps.size(); }
    // The step the script stopped at, numbered from 1.
    std::string Current() const {
        if (Finished())
            return std::string();
        return std::to_string(m_index + 1) + ". " + m_steps[m_index].first;
    }

    void Notify() override {
        if (m_running || Finished())
            return;  // a step's own nested loop ticks too
        if (m_clock.Time() > kStepTimeoutMs) {
            ADD_FAILURE() << "Step never completed: " << m_steps[m_index].first;
            m_index = m_steps.size();
            Stop();
            EndEveryModalLoop();
            return;
        }
        m_running = true;
        bool done = m_steps[m_index].second();
        m_running = false;
        if (done) {
            m_index++;
            m_clock.Start();
        }
        if (Finished())
            Stop();
    }

    static void EndEveryModalLoop() {
        wxUIActionSimulator().Char(WXK_ESCAPE);  // a popup menu, if one is open
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<wxDialog*>(window)) {
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            }
        }
    }

private:
    std::vector<std::pair<std::string, Step>> m_steps;
    size_t m_index = 0;
    bool m_running = false;
    wxStopWatch m_clock;
};

// Screen points of the things a person clicks.
inline wxPoint CentreOnScreen(wxWindow* window, const wxRect& clientRect) {
    return window->ClientToScreen(clientRect.GetPosition() + clientRect.GetSize() / 2);
}
inline wxPoint CentreOnScreen(wxWindow* window) {
    return CentreOnScreen(window, wxRect(window->GetClientSize()));
}
inline wxPoint TreeItemOnScreen(wxTreeCtrlBase* tree, const wxTreeItemId& item) {
    wxRect rect;
    tree->GetBoundingRect(item, rect, true);
    return CentreOnScreen(tree, rect);
}
// Where a tool is on the screen: an empty rectangle when the toolbar has no
// room for it and shows it only in its overflow menu.
inline wxRect ToolOnScreen(wxToolBar* toolbar, int id) {
    int pos = toolbar->GetToolPos(id);
    if (pos == wxNOT_FOUND)
        return wxRect();
    GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar->GTKGetToolbar(), pos);
    GtkWidget* widget = GTK_WIDGET(item);
    if (item == nullptr || !gtk_widget_get_mapped(widget) || !gtk_widget_get_child_visible(widget))
        return wxRect();
    GtkAllocation at;
    gtk_widget_get_allocation(widget, &at);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxRect(x + at.x, y + at.y, at.width, at.height);
}
// The whole screen as a PNG, for looking at what a test drove.
inline void SaveScreenshot(const wxString& path) {
    wxScreenDC screen;
    wxSize size = screen.GetSize();
    wxBitmap shot(size.x, size.y);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}
// The dialog of that kind in its modal loop on the screen, or null.
template <class Dialog>
Dialog* ShownDialog() {
    for (wxWindow* top : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<Dialog*>(top);
        if (dialog != nullptr && dialog->IsModal() && dialog->IsShownOnScreen())
            return dialog;
    }
    return nullptr;
}

inline void ClickAt(const wxPoint& point, int button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    sim.MouseClick(button);
}

// The main window, with the project file dialog answered.
class RealInputMainWindow : public MainWindow {
public:
    RealInputMainWindow() : MainWindow("Scrivane") {}
    wxString projectFile;

protected:
    bool AskProjectFile(const wxString&, long, wxString* chosen) override {
        *chosen = projectFile;
        return !projectFile.empty();
    }
};

class RealInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A save exports the headers: into the fixture, never the work folder.
        exportPath = project.ExportFolder();
        WriteSetting(kSettingExportPath, "");
        WriteSetting(kSettingEnableGroupProperties, 1);
        SetRealModalDialogs(
            [](wxDialog* dialog) { return dynamic_cast<TextBrowser*>(dialog) != nullptr; });
        window = new RealInputMainWindow;
        window->Show();
        ProcessPending();
    }
    void TearDown() override {
        script.Stop();
        SetRealModalDialogs(nullptr);
        window->Destroy();
        ProcessPending();
        WriteSetting(kSettingEnableGroupProperties, 0);
        exportPath.clear();
    }

    // Opens the project with "Load Project" and runs the script inside the
    // browser's modal loop; returns once the browser has closed.
    void LoadAndRun() {
        window->projectFile = project.ProjectPath();
        script.Begin();
        wxCommandEvent load(wxEVT_MENU, ID_LOAD_PROJECT);
        load.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(load);
        script.Stop();
        browser = nullptr;
    }

    // Steps that find the browser once the main window has shown it.
    void WaitForBrowser() {
        script.Add("browser shown", [this]() {
            for (wxWindow* top : wxTopLevelWindows) {
                auto* shown = dynamic_cast<TextBrowser*>(top);
                if (shown != nullptr && shown->IsModal() && shown->IsShownOnScreen())
                    browser = shown;
            }
            return browser != nullptr;
        });
        script.Pause(300);
    }
    wxTreeItemId Item(const wxString& label) const {
        return FindTreeItem(browser->m_tree, browser->m_tree->GetRootItem(), label);
    }
    void ClickItem(const wxString& label, int button = wxMOUSE_BTN_LEFT) {
        script.Do("click " + std::string(label.utf8_str()), [this, label, button]() {
            wxTreeItemId item = Item(label);
            EXPECT_TRUE(item.IsOk()) << label;
            ClickAt(TreeItemOnScreen(browser->m_tree, item), button);
        });
    }
    void ClickTool(int id, const std::string& what) {
        // The pointer rests on the tool first, as a hand would leave it.
        script.Do("point at tool " + what, [this, id]() {
            wxRect rect = ToolOnScreen(browser->m_toolBar, id);
            EXPECT_FALSE(rect.IsEmpty()) << "tool " << id << " is not shown";
            wxUIActionSimulator().MouseMove(rect.GetPosition() + rect.GetSize() / 2);
        });
        script.Do("click tool " + what, []() { wxUIActionSimulator().MouseClick(); });
    }
    // settleMs 0: the click ends the browser, and with it the script.
    void ClickButton(int id, long settleMs = 250) {
        script.Do(
            "click button " + std::to_string(id),
            [this, id]() {
                auto* button = wxDynamicCast(browser->FindWindow(id), wxButton);
                EXPECT_NE(button, nullptr);
                if (button != nullptr)
                    ClickAt(CentreOnScreen(button));
            },
            settleMs);
    }
    // A step that checks what the steps before it left; it never waits.
    void Expect(const std::string& what, std::function<void()> check) {
        script.Add(what, [check]() {
            check();
            return true;
        });
    }
    void Keys(const std::string& what, std::function<void(wxUIActionSimulator&)> keys) {
        script.Do(what, [keys]() {
            wxUIActionSimulator sim;
            keys(sim);
        });
    }

    // Opens group's properties window as a user does, by the last entry of
    // its popup menu ("New Text", "Rename", "Delete this group", "Property");
    // *properties is the window once it is shown.
    void OpenGroupProperties(const wxString& group, TextGroupProperty** properties) {
        ClickItem(group, wxMOUSE_BTN_RIGHT);
        Keys("choose Property", [](wxUIActionSimulator& sim) {
            for (int i = 0; i < 4; i++)
                sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        });
        script.Add("property window shown", [this, properties]() {
            *properties = nullptr;
            for (wxWindow* child : browser->GetChildren()) {
                if (auto* found = dynamic_cast<TextGroupProperty*>(child))
                    *properties = found;
            }
            return *properties != nullptr && (*properties)->IsShownOnScreen();
        });
        script.Pause(300);
    }
    // For looking at: the screen as the X server has it, as NAME.png in the
    // folder SCRIVANE_SCREENSHOT_DIR names, when it is set.
    void ScreenshotStep(const std::string& name) {
        Expect("screenshot " + name, [name]() {
            wxString folder;
            if (wxGetEnv("SCRIVANE_SCREENSHOT_DIR", &folder))
                wxExecute("import -window root " + folder + "/" + name + ".png",
                          wxEXEC_SYNC | wxEXEC_NODISABLE);
        });
    }

    ProjectFixture project;
    RealInputMainWindow* window = nullptr;
    TextBrowser* browser = nullptr;  // set while the browser is open
    InputScript script;
};
