/*
 * Keeps the credit in one string shared by the whole program; a pointer from GetMakerCredit is
 * good until the next SetMakerCredit.
 */
#include "src/XTexts/StoreSettings.h"

#include <string>

namespace {

std::string& MakerCredit() {
    static std::string credit = kDefaultMakerCredit;
    return credit;
}

}  // namespace

const char* GetMakerCredit() {
    return MakerCredit().c_str();
}

void SetMakerCredit(const char* text) {
    std::string credit = text ? text : "";
    // Without a line break the search gives npos, and substr keeps the whole text.
    credit = credit.substr(0, credit.find_first_of("\r\n"));
    MakerCredit() = credit;
}
