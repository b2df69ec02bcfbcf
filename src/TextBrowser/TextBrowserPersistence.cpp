// The browser's layout is remembered between runs: its size and position,
// both sash positions and the languages of both notebooks, kept with the
// program's other settings by the toolkit's persistence support. The first
// run keeps the layout the browser is built with.
#include <wx/config.h>
#include <wx/notebook.h>
#include <wx/persist.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>

#include <memory>

#include "src/Settings.h"
#include "src/TextBrowser/TextBrowser.h"

namespace {

// The browser saves its layout itself before its windows go, so these
// persistent objects are not tied to window destruction (the toolkit's own
// are, and name themselves by window name, which the browser's two splitters
// and two notebooks share).
class PersistentPart : public wxPersistentObject {
public:
    PersistentPart(void* object, const char* kind, const char* name)
        : wxPersistentObject(object), m_kind(kind), m_name(name) {}
    wxString GetKind() const override { return m_kind; }
    wxString GetName() const override { return m_name; }

private:
    wxString m_kind;
    wxString m_name;
};

class PersistentWindowGeometry : public PersistentPart,
                                 public wxTopLevelWindow::GeometrySerializer {
public:
    PersistentWindowGeometry(wxTopLevelWindow* window, const char* name)
        : PersistentPart(window, "Window", name) {}
    void Save() const override { Window()->SaveGeometry(*this); }
    bool Restore() override { return Window()->RestoreToGeometry(*this); }
    bool SaveField(const wxString& name, int value) const override {
        return SaveValue(name, value);
    }
    bool RestoreField(const wxString& name, int* value) override {
        return RestoreValue(name, value);
    }

private:
    wxTopLevelWindow* Window() const { return static_cast<wxTopLevelWindow*>(GetObject()); }
};

class PersistentSash : public PersistentPart {
public:
    PersistentSash(wxSplitterWindow* splitter, const char* name)
        : PersistentPart(splitter, "Splitter", name) {}
    void Save() const override { SaveValue("SashPosition", Splitter()->GetSashPosition()); }
    bool Restore() override {
        int position = 0;
        if (!RestoreValue("SashPosition", &position) || position <= 0)
            return false;
        Splitter()->SetSashPosition(position);
        return true;
    }

private:
    wxSplitterWindow* Splitter() const { return static_cast<wxSplitterWindow*>(GetObject()); }
};

class PersistentPage : public PersistentPart {
public:
    PersistentPage(wxNotebook* notebook, const char* name)
        : PersistentPart(notebook, "Book", name) {}
    void Save() const override { SaveValue("Selection", Notebook()->GetSelection()); }
    bool Restore() override {
        int page = -1;
        if (!RestoreValue("Selection", &page) || page < 0 ||
            (size_t)page >= Notebook()->GetPageCount())
            return false;
        Notebook()->SetSelection((size_t)page);
        return true;
    }

private:
    wxNotebook* Notebook() const { return static_cast<wxNotebook*>(GetObject()); }
};

// The zoom of the two text controls, in points over the desktop's font.
class PersistentZoom : public PersistentPart {
public:
    explicit PersistentZoom(TextBrowser* browser)
        : PersistentPart(browser->GetZoomKey(), "Zoom", "TextBrowserText"), m_browser(browser) {}
    void Save() const override { SaveValue("Points", m_browser->GetZoom()); }
    bool Restore() override {
        int zoom = 0;
        if (!RestoreValue("Points", &zoom))
            return false;
        m_browser->SetZoom(zoom);
        return true;
    }

private:
    TextBrowser* m_browser;
};

// Reads and writes through the program's settings store rather than the
// toolkit's default one, opened afresh for each batch so that it never
// overwrites values other parts of the program wrote meanwhile.
class SettingsPersistence : public wxPersistenceManager {
public:
    wxConfigBase* GetConfig() const override {
        if (!m_config)
            m_config.reset(OpenSettingsStore());
        return m_config.get();
    }
    // Writes what was saved and closes the store.
    void Done() { m_config.reset(); }

private:
    mutable std::unique_ptr<wxConfigBase> m_config;
};

SettingsPersistence& Persistence() {
    static SettingsPersistence manager;
    static bool installed = false;
    if (!installed) {
        wxPersistenceManager::Set(manager);
        installed = true;
    }
    return manager;
}

wxSplitterWindow* Splitter(wxWindow* browser, int id) {
    return static_cast<wxSplitterWindow*>(browser->FindWindow(id));
}

}  // namespace

void TextBrowser::RestoreLayout() {
    SettingsPersistence& manager = Persistence();
    manager.RegisterAndRestore(this, new PersistentWindowGeometry(this, "TextBrowser"));
    // The sashes are placed within the restored size.
    Layout();
    wxSplitterWindow* outer = Splitter(this, ID_TB_OUTER_SPLITTER);
    wxSplitterWindow* inner = Splitter(this, ID_TB_INNER_SPLITTER);
    manager.RegisterAndRestore(outer, new PersistentSash(outer, "TextBrowserTree"));
    manager.RegisterAndRestore(inner, new PersistentSash(inner, "TextBrowserNotebooks"));
    manager.RegisterAndRestore(m_refNotebook,
                               new PersistentPage(m_refNotebook, "TextBrowserUpper"));
    manager.RegisterAndRestore(m_editNotebook,
                               new PersistentPage(m_editNotebook, "TextBrowserLower"));
    manager.RegisterAndRestore(GetZoomKey(), new PersistentZoom(this));
    manager.Done();
}

void TextBrowser::SaveLayout() {
    SettingsPersistence& manager = Persistence();
    PrepareSettingsStore();
    for (wxWindow* window : {(wxWindow*)this, (wxWindow*)Splitter(this, ID_TB_OUTER_SPLITTER),
                             (wxWindow*)Splitter(this, ID_TB_INNER_SPLITTER),
                             (wxWindow*)m_refNotebook, (wxWindow*)m_editNotebook}) {
        if (window != nullptr && manager.Find(window) != nullptr)
            manager.SaveAndUnregister(window);
    }
    if (manager.Find(GetZoomKey()) != nullptr)
        manager.SaveAndUnregister(GetZoomKey());
    manager.Done();
}
