#pragma once
// What the map label says while a replay is watched: the replay's own map, not the one this
// folder would start with. A replay holds a map's text, not its file name.
#include <string>
#include <vector>

// The first of `mapPaths` (this folder's map files, as the terrain lists them) whose file holds
// exactly `mapText`; otherwise the name written in the map (its "name" key), or "?" without one.
std::string replayMapLabel(const std::string& mapText, const std::vector<std::string>& mapPaths);
