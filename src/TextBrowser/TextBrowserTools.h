// The browser's tools that hand work to other programs: the version-control
// client, the character map and the web browser showing the bug tracker.
#pragma once

#include <wx/string.h>

// Ends the output of every version-control run in the diagnostic log.
extern const char* const kVersionControlSeparator;

// The bug tracker's report page on the configured host (setting
// "BugTrackerHost").
wxString BugReportAddress();

// Opens a web address in the user's browser; false when that failed (the
// toolkit has then told the user). Replaceable so that tests can record the
// address instead of starting a browser; returns the opener it replaced.
typedef bool (*WebPageOpener)(const wxString& address);
WebPageOpener SetWebPageOpener(WebPageOpener opener);

// What the browser says when it is asked to close while a tool's program runs.
extern const char* const kProgramWaitNotice;
