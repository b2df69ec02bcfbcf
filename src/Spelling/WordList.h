// The project's word list: WordList.txt in the text folder, one word per line,
// the words spell checking takes as correct in every language. It is a plain
// text file the team shares through version control, read in UTF-8 (with or
// without a byte-order mark) or Windows-1252, and read whole or refused as
// every file of the project is.
#pragma once

#include <string>
#include <vector>

// The path of the word list of the text folder (which ends in a separator).
std::string WordListPath(const std::string& textFolder);

// "" with the list's words (Windows-1252 bytes, as the texts; empty lines
// and spaces around a word dropped) in *words, or the one-line reason the
// file cannot be used. A missing file is an empty list.
std::string ReadWordList(const std::string& textFolder, std::vector<std::string>* words);

// Adds word (Windows-1252 bytes) to the list unless it is in it, keeping the
// file's encoding and line ends (a new file is UTF-8 with LF line ends). The
// file is replaced whole, never left half written. "" or the reason.
std::string AddToWordList(const std::string& textFolder, const std::string& word);
