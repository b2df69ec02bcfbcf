// Running other programs: a command template from the settings is split into
// words and then filled, and the program runs from that argument list without
// a shell, so a filled-in value (a folder name with spaces, quotes or shell
// characters) stays one argument and can never run anything else.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <utility>
#include <vector>

typedef std::vector<wxString> ProgramArgs;
// A placeholder name (without braces) and the value it stands for.
typedef std::vector<std::pair<wxString, wxString>> PlaceholderValues;

// Splits a command template into words the way the platform's shell would
// (quotes group words and are removed), then replaces every "{name}" of the
// given placeholders inside each word by its value. Values are inserted once
// and never split or scanned again. Unknown "{...}" text is kept as it is.
ProgramArgs FillCommandTemplate(const wxString& commandTemplate, const PlaceholderValues& values);

// Where the program named by the first word is found (the word itself when it
// names a path), or empty when there is no executable file of that name. On
// Windows the system finds the program, and the word is returned unchanged.
wxString FindProgram(const wxString& word);

struct ProgramRun {
    bool started = false;  // false: the program could not be started at all
    int exitCode = -1;     // meaningful only when started
    wxArrayString output;  // standard output, one entry per line
    wxArrayString errors;  // standard error, or why the program did not start
};

// Runs the program and waits for it, capturing its output. The program's
// windows and ours stay usable: events keep being processed while it runs.
// A program that exits with 255 counts as started, unlike one that is missing.
ProgramRun RunCapturingOutput(const ProgramArgs& args);

// Runs the program and waits for it with the application's windows disabled.
// A program that cannot be started is reported by the toolkit's error log.
// Returns whether it was started.
bool RunWithWindowsDisabled(const ProgramArgs& args);
