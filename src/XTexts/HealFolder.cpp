/*
 * Names the text folder's files and passes them to the save journal's healing.
 */
#include "src/XTexts/HealFolder.h"

#include "src/XTexts/LanguageList.h"

std::vector<std::string> TextFolderFileNames() {
    // Built anew on each call, from the languages listed then.
    std::vector<std::string> names = {"Languages.ini"};
    for (int lang = 0; lang < GetLanguageCount(); lang++)
        names.push_back(std::string(GetLanguageFile(lang)) + ".ini");
    return names;
}

SaveHealing HealTextFolder(const std::string& textFolder) {
    return HealUnfinishedSave(textFolder, TextFolderFileNames());
}
