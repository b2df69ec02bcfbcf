// Benchmarks of the browser start from the settings of a first run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Points the program's settings at an empty folder of their own, to be called
// before the first window. The browser keeps its layout between runs: a layout
// left by an earlier run or by the editor itself (an editor squeezed to a
// strip, say) would change what every row of a benchmark draws.
inline void UseScratchSettings(const std::string& folder) {
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}
