// A notch of the mouse wheel sent through the X server's test extension, as
// a mouse sends it: the toolkit's input simulator has no wheel.
#pragma once

void SendWheelNotchDown();
