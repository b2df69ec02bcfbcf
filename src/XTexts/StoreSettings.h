// Settings of the program that the store and the header export read. They
// start from compiled-in defaults; the editor may replace them at start-up
// from its own settings, the command-line tool keeps the defaults.
#pragma once

// The maker's credit text written on the fifth line of every exported header,
// after two spaces.
constexpr const char* kDefaultMakerCredit = "(c) Korvane - www.korvane.example";

const char* GetMakerCredit();
// Keeps text up to its first line break: the credit is one header line.
void SetMakerCredit(const char* text);
