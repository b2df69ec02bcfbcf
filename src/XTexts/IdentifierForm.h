// Which identifiers a language file can hold as keys. The reader splits a key
// line at its first '=' and its first ',', takes a line starting with '#' as
// a comment and one starting with '[' and holding ']' as a section header:
// an identifier like that would be written, but never found again.
#pragma once

#include <string>

// "holds '='", "holds ','", "starts with '#'", "reads as a section header",
// or "" when the file form keeps the identifier as typed (the empty
// identifier included: it is written as an empty line and stays as settled).
std::string IdentifierFormProblem(const std::string& id);
