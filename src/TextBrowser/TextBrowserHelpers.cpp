// The translator's helpers beside the browser's own commands: find and
// replace in the edited language (Ctrl+H, one undo step for all its
// changes), the reference translation copied into the editor (Ctrl+Shift+R,
// also in the editor's popup menu), and the tools that offer them and the
// search row's filter of the texts needing work (TextBrowserConsistency.cpp).
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
#include <gtk/gtk.h>
#endif

#include "src/CompactToolBar.h"
#include "src/Encoding.h"
#include "src/TextBrowser/ReplaceDialog.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextEditor.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTreeCtrl.h"

namespace {

const char* const kCopyReferenceLabel = "Copy the Reference";

}  // namespace

void TextBrowser::BuildHelpers() {
    m_toolBar->AddTool(ID_TB_FIND_REPLACE, "Find and Replace", LoadResourceBitmap("rename"),
                       wxNullBitmap, wxITEM_NORMAL, "Find and Replace (Ctrl+H)", "");
    m_toolBar->Realize();
    MakeToolBarCompact(m_toolBar);
    m_tree->AddOwnerFilter("Only the Texts Needing Work", "log_warning");
    m_tree->UpdateLayout();
    Bind(wxEVT_MENU, &TextBrowser::OnHelperCommand, this, ID_TB_FIND_REPLACE, ID_TB_COPY_REFERENCE);
    Bind(wxEVT_TOOL, &TextBrowser::OnHelperCommand, this, ID_TB_FIND_REPLACE);
#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
    // The editor keeps the toolkit's own popup menu; the command is added to it.
    g_signal_connect(m_editText->GetConnectWidget(), "populate-popup",
                     G_CALLBACK(&TextBrowser::OnEditPopup), this);
#endif
}

#if defined(__WXGTK__)
void TextBrowser::OnEditPopup(void* view, void* menu, void* browser) {
    (void)view;
#if defined(SCRIVANE_GTK_HEADERS)
    if (!GTK_IS_MENU(menu))
        return;
    GtkWidget* separator = gtk_separator_menu_item_new();
    GtkWidget* item = gtk_menu_item_new_with_label(kCopyReferenceLabel);
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    if (GTK_IS_ACCEL_LABEL(label))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), GDK_KEY_R,
                                  (GdkModifierType)(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    auto* self = static_cast<TextBrowser*>(browser);
    gtk_widget_set_sensitive(item, self->m_editText->IsEnabled());
    g_signal_connect_swapped(item, "activate", G_CALLBACK(+[](TextBrowser* owner) {
                                 if (!owner->CopyReference())
                                     wxBell();
                             }),
                             self);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), separator);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(separator);
    gtk_widget_show(item);
#else
    (void)menu;
    (void)browser;
#endif
}
#endif

void TextBrowser::OnHelperCommand(wxCommandEvent& event) {
    if (event.GetId() == ID_TB_FIND_REPLACE) {
        OpenReplaceDialog();
        return;
    }
    // Only into the editor the user is in.
    if (FindFocus() != m_editText || !CopyReference())
        wxBell();
}

// ---------------------------------------------------------------------------
// Find and replace

void TextBrowser::OpenReplaceDialog() {
    int language = SelectedLanguage(m_editNotebook);
    if (language < 0 || language >= GetLanguageCount()) {
        wxBell();
        return;
    }
    WatchEdit();  // what was typed last is a step of its own
    ReplaceDialog dialog(this, m_store, language, Cp1252ToWx(GetLanguageName(language)));
    if (dialog.ShowModal() != wxID_OK)
        return;
    size_t made = ApplyReplacement(dialog.Chosen(), language);
    ShowStatus(wxString::Format(made == 1
                                    ? "Replaced in %zu text (Ctrl+Z in the editor undoes it)."
                                    : "Replaced in %zu texts (Ctrl+Z in the editor undoes it).",
                                made));
}

size_t TextBrowser::ApplyReplacement(const std::vector<PlannedChange>& changes, int language) {
    std::vector<const PlannedChange*> applied = ApplyReplace(changes, language);
    if (applied.empty())
        return 0;
    ReplaceStep step;
    step.language = language;
    for (const PlannedChange* change : applied)
        step.changes.push_back(*change);
    m_modified = true;
    TranslationsChanged(language);
    step.serial = m_storeSerial;
    m_replaceUndo.push_back(std::move(step));
    m_replaceRedo.clear();
    ShowStoreAgain();
    return applied.size();
}

// After translations changed behind the editors: the counts and every mark
// follow the store, and the shown text is shown anew without being taken for
// typing.
void TextBrowser::ShowStoreAgain() {
    m_watchedEntry = nullptr;
    m_memoryStale = true;  // the reference texts it was built from may have changed
    RefreshProgress();     // every mark made anew
    m_twinsToMark.clear();
    m_markAllTwins = false;
    ShowText(m_editText, SelectedLanguage(m_editNotebook));
    ShowText(m_refText, SelectedLanguage(m_refNotebook));
    RefreshTranslatorView();
}

bool TextBrowser::UndoReplacement() {
    std::vector<ReplaceStep>& from = m_replaceUndo;
    if (from.empty() || from.back().serial != m_storeSerial)
        return false;
    ReplaceStep step = std::move(from.back());
    from.pop_back();
    for (const PlannedChange& change : step.changes) {
        if (change.after == TranslationOf(change.entry, step.language))
            StoreTranslation(change.entry, step.language, change.before);
    }
    TranslationsChanged(step.language);
    step.serial = m_storeSerial;
    m_replaceRedo.push_back(std::move(step));
    ShowStoreAgain();
    return true;
}

bool TextBrowser::RedoReplacement() {
    if (m_replaceRedo.empty() || m_replaceRedo.back().serial != m_storeSerial)
        return false;
    ReplaceStep step = std::move(m_replaceRedo.back());
    m_replaceRedo.pop_back();
    std::vector<ReplaceStep> redo = std::move(m_replaceRedo);
    ApplyReplacement(step.changes, step.language);
    m_replaceRedo = std::move(redo);
    return true;
}

void TextBrowser::TranslationsChanged(int language) {
    m_storeSerial++;
    m_sameReference.ForgetTranslations();
    if (language == m_sameReference.Reference())
        m_sameReferenceValid = false;
}

// ---------------------------------------------------------------------------
// Copy the reference

bool TextBrowser::CopyReference() {
    TextItemRef* ref = GetSelectedRef();
    int language = SelectedLanguage(m_editNotebook);
    int reference = ReferenceLanguage(language);
    if (ref == nullptr || ref->IsGroup() || reference < 0 ||
        TranslationRecord(ref->text, language) == nullptr)
        return false;
    std::string copied = TranslationOf(ref->text, reference);
    WatchEdit();  // nothing typed may be left unrecorded
    std::string stored = TranslationOf(ref->text, language);
    if (copied == stored)
        return false;
    EditHistory& history = m_editHistory[{ref->text, language}];
    history.undo.push_back(stored);
    history.redo.clear();
    StoreTranslation(ref->text, language, copied);
    m_watchedValue = copied;
    m_runKind = 0;  // what is typed next is a step of its own
    ShowText(m_editText, language);
    m_editText->SetInsertionPointEnd();
    RefreshTranslatorView();
    return true;
}
