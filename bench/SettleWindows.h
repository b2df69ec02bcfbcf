// Waiting in a window benchmark until a step's effects are over.
#pragma once

#include <wx/app.h>
#include <wx/window.h>

// Handles every event the step caused, idle processing and repaints included
// (of window, when given).
inline void Settle(wxWindow* window) {
    for (int round = 0; round < 4; round++) {
        wxYield();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        if (window != nullptr)
            window->Update();
    }
}
