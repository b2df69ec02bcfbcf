// Paths go to and come from the file system in its own encoding; they are not
// texts of the store, so they skip the store's Windows-1252 conversion.
#pragma once

#include <wx/string.h>

#include <string>

// The bytes the file system takes for path ("" when it cannot be encoded).
inline std::string PathBytes(const wxString& path) {
    wxCharBuffer bytes = path.fn_str();
    return bytes.data() != nullptr ? std::string(bytes.data()) : std::string();
}

// A path (or a message holding one) as the file system gave it, for display.
inline wxString PathText(const char* path) {
    return wxString(path, *wxConvFileName);
}
inline wxString PathText(const std::string& path) {
    return PathText(path.c_str());
}
