// Kept apart from the tests: X11's headers define words (None, True, Bool)
// that the test framework uses as names.
#include "tests/src/Tree/WheelInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

void SendWheelNotchDown() {
    Display* display = gdk_x11_get_default_xdisplay();
    XTestFakeButtonEvent(display, 5, True, CurrentTime);
    XTestFakeButtonEvent(display, 5, False, CurrentTime);
    XFlush(display);
}
