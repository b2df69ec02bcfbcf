// What a translation file hands to the import: its units, read by one of the
// format readers, before anything is matched against the store.
#pragma once

#include <string>
#include <vector>

struct ImportUnit {
    std::string id;    // the identifier, UTF-8
    std::string text;  // the translation, UTF-8
    // Why the unit is not imported even when its identifier is known (a
    // fuzzy or plural PO entry, an XLIFF target with markup); "" otherwise.
    std::string skipped;
};

struct ImportFile {
    std::string language;  // the language the file declares; "" when it declares none
    std::vector<ImportUnit> units;
};
