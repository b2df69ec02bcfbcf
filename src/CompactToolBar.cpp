/*
 * In wxGTK builds that define SCRIVANE_GTK_HEADERS, names the GTK widget behind a wxToolBar so
 * that a style sheet installed once shrinks its buttons, and copies tooltips into empty labels. In
 * other builds MakeToolBarCompact does nothing.
 */
#include "src/CompactToolBar.h"

#include <wx/toolbar.h>

#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
#include <gtk/gtk.h>
#endif

namespace {

#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
// Must stay equal to the name after "#" in the style rules below, or they match no toolbar.
const char kCompactName[] = "scrivane-compact-toolbar";

// Once per screen: the rules apply to every toolbar carrying the name.
void InstallCompactStyle() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "#scrivane-compact-toolbar { padding: 0; }\n"
                                    "#scrivane-compact-toolbar button {"
                                    " padding: 2px; min-width: 0; min-height: 0; }\n"
                                    "#scrivane-compact-toolbar separator { margin: 0 2px; }\n",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider, so the style stays after this one is
    // dropped.
    g_object_unref(css);
}
#endif

}  // namespace

void MakeToolBarCompact(wxToolBar* toolbar) {
#if defined(__WXGTK__) && defined(SCRIVANE_GTK_HEADERS)
    InstallCompactStyle();
    GtkToolbar* bar = toolbar->GTKGetToolbar();
    gtk_widget_set_name(GTK_WIDGET(bar), kCompactName);
    for (size_t pos = 0; pos < toolbar->GetToolsCount(); pos++) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos((int)pos);
        GtkToolItem* item = gtk_toolbar_get_nth_item(bar, (int)pos);
        // Separators have a position too but are no tool buttons, so they are passed over.
        if (tool == nullptr || item == nullptr || !GTK_IS_TOOL_BUTTON(item))
            continue;
        // A label the tool already has is kept.
        if (tool->GetLabel().empty() && !tool->GetShortHelp().empty())
            gtk_tool_button_set_label(GTK_TOOL_BUTTON(item), tool->GetShortHelp().utf8_str());
    }
#else
    (void)toolbar;
#endif
}
