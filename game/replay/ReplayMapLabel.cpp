/*
 * Labels a map known only by its text, comparing that text byte for byte with each listed file
 * before turning to the name inside it.
 */
#include "game/replay/ReplayMapLabel.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/PropertyFile.h"

std::string replayMapLabel(const std::string& mapText, const std::vector<std::string>& mapPaths) {
    for (const std::string& path : mapPaths) {
        std::string text;
        // A file that can't be read is passed over like one with other text.
        if (DataFile::read(FileLookup::pathToOpen(path.c_str()).c_str(), DataFile::textLimit, text) &&
            text == mapText)
            return path;
    }
    char name[PropertyFile::valueSize];
    PropertyFile::fromText(mapText).getString("name", name);
    return name[0] ? name : "?";
}
