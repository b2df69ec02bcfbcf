// Small tool buttons for the narrow toolbars of the text browser's tree pane.
#pragma once

class wxToolBar;

// Call after every Realize. On GTK the theme pads each tool button to about
// 37 pixels, and a pane of 250 pixels shows only some of the tools: the rest
// go to an overflow menu. This draws the buttons just around their images,
// and gives every tool without a label its tooltip text as the name its
// overflow menu entry shows (labels are never drawn in the bar itself).
void MakeToolBarCompact(wxToolBar* toolbar);
