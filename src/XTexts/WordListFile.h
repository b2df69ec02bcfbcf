// The name of the text folder's word list (WordList.txt): the words the
// team's spell checking takes as correct, shared through version control
// with the rest of the project. No language may take its name as File value.
#pragma once

constexpr const char* WORD_LIST_BASE = "WordList";
constexpr const char* WORD_LIST_FILE = "WordList.txt";
