// The map label while a replay is watched names the replay's map, found among this folder's map
// files by its text, or by the name written in it; never the map this folder would start with.
#include "OpenGame.h"

#include "engine/resources/DataFile.h"
#include "game/replay/ReplayMapLabel.h"
#include "game/world/Terrain.h"
#include "support/GlWindow.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> shippedMaps = {"data/kanyon.map", "data/tepeler.map", "data/vadi.map",
                                              "data/yayla.map"};

std::string mapText(const char* path) {
    std::string text;
    DataFile::read(path, DataFile::textLimit, text);
    return text;
}

TEST(ReplayMapLabel, IsTheFileWithTheSameTextOrElseTheMapsName) {
    const std::string valley = mapText("data/vadi.map");
    ASSERT_FALSE(valley.empty());
    const std::pair<std::string, const char*> cases[] = {
        {valley, "data/vadi.map"},
        {valley + "# changed by a modder\n", "Derin_Vadi"},
        {"h.0 = 1\nname = Elsewhere\n", "Elsewhere"},
        {"h.0 = 1\n", "?"},
    };
    for (const auto& [text, label] : cases)
        EXPECT_EQ(replayMapLabel(text, shippedMaps), label) << text.substr(0, 40);
}

// This folder starts on tepeler.map; the replay was recorded on vadi.map.
TEST(WatchedReplayMap, TheLabelNamesTheReplaysMap) {
    if (Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI in this process";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen());
    Replay replay;
    replay.seed = 5;
    replay.endTick = 120;
    ReplayEntry map;
    map.isMap = true;
    map.mapText = mapText("data/vadi.map");
    replay.entries.push_back(map);

    OpenGame* viewer = new OpenGame; // left to the end of the process, as the GUI it builds
    viewer->watchReplay(replay);
    viewer->onInit();
    EXPECT_STREQ(viewer->terrain->currentMapPath(), "data/tepeler.map") << "the folder's own start-up map";
    viewer->frames(2);
    EXPECT_STREQ(viewer->terrain->name(), "Derin_Vadi") << "the replay's map is drawn";
    EXPECT_STREQ(viewer->theGui().getMapLabel()->getText(), "data/vadi.map") << "and named";
}

} // namespace
