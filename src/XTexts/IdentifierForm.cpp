/*
 * Checks an identifier in a fixed order; the first match is the reason, so "a=b,c" reports only
 * '='.
 */
#include "src/XTexts/IdentifierForm.h"

std::string IdentifierFormProblem(const std::string& id) {
    if (id.find('=') != std::string::npos)
        return "holds '='";
    if (id.find(',') != std::string::npos)
        return "holds ','";
    if (!id.empty() && id[0] == '#')
        return "starts with '#'";
    // "[a" passes, "[a]b" does not.
    if (!id.empty() && id[0] == '[' && id.find(']') != std::string::npos)
        return "reads as a section header";
    return "";
}
