// Window tests cancel every dialog no test answered. A test that drives a
// dialog's own modal loop with real input names the dialogs it lets run.
#pragma once

#include <functional>

class wxDialog;

// While set, dialogs for which isReal returns true run their modal loop as in
// the product; an empty function restores the default (none run).
void SetRealModalDialogs(std::function<bool(wxDialog*)> isReal);
