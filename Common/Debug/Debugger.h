// Whether a debugger is attached to the process: the check handler offers to
// stop in it instead of ending the program.
#pragma once

bool IsDebuggerAttached();

// Tests replace the probe to take the handler's debugger path without a
// debugger; null restores the real one. Returns the previous probe.
typedef bool (*DebuggerProbeFn)();
DebuggerProbeFn SetDebuggerProbe(DebuggerProbeFn probe);
