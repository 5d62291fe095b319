// Watching a replay in the game (ReplayWatch): a computer round recorded without a window is
// played again through the game's own stage, with its effects, sounds and words, to the same
// winner and state hash as the world alone gave; the cursor walks the recording's entries in
// step with the world's ticks. One game per process (the GUI is built once).
#include "OpenGame.h"

#include "engine/resources/DataFile.h"
#include "game/Texts.h"
#include "game/gui/BoxedLabel.h"
#include "game/play/ReplayWatch.h"
#include "game/replay/ComputerRound.h"
#include "support/GlWindow.h"

#include <gtest/gtest.h>

namespace {

class Viewer : public OpenGame {
public:
    ReplayWatch& watch() { return static_cast<ReplayWatch&>(*driver); }
};

TEST(ReplayWatch, PlaysTheRecordingToItsWinnerAndHashWithTheCursorInStep) {
    if (Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI in this process";
    std::string map;
    ASSERT_TRUE(DataFile::read("data/tepeler.map", DataFile::textLimit, map));
    const Replay replay = recordComputerRound(78, map, RocketRound, 3, 120 * 600);
    ASSERT_NE(replay.winner, -1) << "the computers finish the round";

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen());
    Viewer* viewer = new Viewer; // left to the end of the process, as the GUI it builds
    viewer->watchReplay(replay);
    viewer->onInit();
    EXPECT_FALSE(viewer->menuShown()) << "the menu is put away";

    ReplayWatch& watch = viewer->watch();
    watch.runFrame(1);
    EXPECT_STREQ(viewer->theGui().getDebugLabel()->getText(),
                 Texts::of(TextId::WatchingReplay, Language::Turkish))
        << "the message bar tells how to leave, not overwritten by the shown round's start";
    while (viewer->world.ticks() < replay.endTick) {
        const size_t next = watch.nextEntry();
        ASSERT_TRUE(next == 0 || replay.entries[next - 1].tick <= viewer->world.ticks())
            << "no entry is applied before its tick";
        ASSERT_TRUE(next == replay.entries.size() || replay.entries[next].tick >= viewer->world.ticks())
            << "none is left behind";
        watch.runFrame(1);
    }
    EXPECT_EQ(watch.nextEntry(), replay.entries.size()) << "every entry applied";
    EXPECT_EQ(viewer->world.winnerIndex(), replay.winner);
    EXPECT_EQ(viewer->world.stateHash(), replay.finalHash) << "the same round to the last bit";

    viewer->press(SDLK_a); // a person's key plays no part in a replay
    EXPECT_FALSE(viewer->moveLeft[0]);
}

} // namespace
