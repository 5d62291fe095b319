// The running score in the game: hidden until a round has ended, then each player's rounds under
// the message bar; with a match length, the round that reaches it ends the match with its own
// message and the winner's cheer and line, and the next round starts a new match. Each test runs
// in a process of its own (the GUI is built once a process), so a test may choose the settings
// its game starts with.
#include "CombatGame.h"

#include "engine/resources/DataFile.h"
#include "game/Settings.h"
#include "game/replay/ComputerRound.h"
#include "support/GlWindow.h"

#include <algorithm>

namespace {

const char* const cheerSound = "data/sound/ms_cheer.wav";

class ScoreTest : public CombatTest {
protected:
    // The settings this test's game starts with (when it is the first game of the process).
    void startWith(Language language, int roundsToWin) {
        if (!game) {
            Settings::instance().language = language;
            Settings::instance().rounds_to_win = roundsToWin;
        } else if (game->announcer->language() != language ||
                   game->announcer->score().roundsToWin() != roundsToWin) {
            GTEST_SKIP() << "needs a game of its own: run it alone, as CTest does";
        }
        CombatTest::SetUp();
    }
    void SetUp() override { startWith(Language::Turkish, 0); }

    // The loser's health falls below zero and the world ends the round at its next tick.
    static void winRound(int winner) {
        game->players[1 - winner].health = -1;
        game->frames(1);
        ASSERT_EQ(game->state, RoundOver) << "the round is over";
        ASSERT_EQ(game->winner(), &game->players[winner]);
    }
    static void startRound() {
        game->choose(CombatGame::Rockets);
        game->frames(1);
    }
    static BoxedLabel& scoreLabel() { return *game->theGui().getScoreLabel(); }
    static const char* message() { return game->theGui().getDebugLabel()->getText(); }
    static bool cheered() {
        const std::vector<std::string> sounds = soundsStarted();
        return std::find(sounds.begin(), sounds.end(), cheerSound) != sounds.end();
    }
};

TEST_F(ScoreTest, ShowsOnceARoundHasEndedAndCountsEveryRoundSince) {
    EXPECT_FALSE(scoreLabel().visible) << "no score before the first round has ended";
    winRound(1);
    EXPECT_TRUE(scoreLabel().visible) << "the score shows once a round has ended";
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 0 - 1 Kirmizi");
    EXPECT_STREQ(message(), "BRAVO!! super zapradun!!!") << "endless rounds: no match ends";
    startRound();
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 0 - 1 Kirmizi") << "the score stays through the next round";
    winRound(0);
    startRound();
    winRound(0);
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 2 - 1 Kirmizi");
    EXPECT_STREQ(message(), "BRAVO!! super zapradun!!!");
    EXPECT_STREQ(game->announcer->speech(0), "eyooooo!!! zapradum!");
}

// Under the message bar at its left end, left of the map and web labels: over sky only.
TEST_F(ScoreTest, SitsUnderTheMessageBarClearOfTheLabelsAtTheRight) {
    winRound(0);
    const BoxedLabel& bar = *game->theGui().getDebugLabel();
    const BoxedLabel& score = scoreLabel();
    const Font& font = game->theGui().getRoot().getFont();
    EXPECT_LE(score.y, bar.y - bar.box.height) << "the score's box starts below the bar";
    EXPECT_GE(score.box.width, font.textWidth(score.getText()) * Label::fontScale)
        << "the box holds the text";
    EXPECT_LT(score.x + score.box.width, game->theGui().getWebLabel()->x) << "clear of the web label";
    EXPECT_GT(score.y - score.box.height, 0.9f) << "well above the logo, the menu and the players' ground";
}

class MatchOfTwoTest : public ScoreTest {
protected:
    void SetUp() override { startWith(Language::Turkish, 2); }
};

TEST_F(MatchOfTwoTest, TheRoundThatReachesTheLengthEndsTheMatchAndTheNextRoundStartsANewOne) {
    winRound(0);
    EXPECT_STREQ(message(), "BRAVO!! super zapradun!!!") << "one round is not yet the match";
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 1 - 0 Kirmizi  (2 alan kazanir)") << "the length is shown too";
    startRound();
    winRound(1);
    startRound();
    silence();
    winRound(0);
    EXPECT_STREQ(message(), "MAC BITTI!! Mavi 2 - 1 kazandi!!!") << "the match's own message";
    EXPECT_STREQ(game->announcer->speech(0), "sampiyon benim!!!") << "the champion's line";
    EXPECT_STREQ(game->announcer->speech(1), "aarrrgggghh!");
    EXPECT_TRUE(cheered()) << "the crowd cheers the winner";
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 2 - 1 Kirmizi  (2 alan kazanir)") << "the final score stays";
    game->frames(60);
    EXPECT_EQ(game->state, RoundOver) << "the winner celebrates until a round is started";
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 2 - 1 Kirmizi  (2 alan kazanir)");

    startRound();
    EXPECT_STREQ(scoreLabel().getText(), "Mavi 0 - 0 Kirmizi  (2 alan kazanir)") << "a new match";
    EXPECT_STREQ(message(), "oyun basladi! buyrun zapraun...");
    winRound(1);
    startRound();
    winRound(1);
    EXPECT_STREQ(message(), "MAC BITTI!! Kirmizi 2 - 0 kazandi!!!");
    EXPECT_STREQ(game->announcer->speech(1), "sampiyon benim!!!");
    EXPECT_STREQ(game->announcer->speech(0), "aarrrgggghh!");
}

// The game started with language = en: the GUI, the quotes, the messages, the speech lines and
// the score in English.
class EnglishGameTest : public ScoreTest {
protected:
    void SetUp() override { startWith(Language::English, 2); }
};

TEST_F(EnglishGameTest, SpeaksEnglishInTheMenuPanelsMessagesSpeechAndScore) {
    const Gui& gui = game->theGui();
    const char* items[] = {"Zap with bombs!", "Zap with rockets!", "Change map",
                           "How do I play?",  "Who made it?",      "Exit"};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_STREQ(gui.getMainMenu()->item(i).getText(), items[i]) << "menu item " << i;
    EXPECT_STREQ(static_cast<const Label&>(*gui.getHowToPanel()->getChildren()[1]).getText(),
                 "arrow keys + p");
    EXPECT_STREQ(static_cast<const Label&>(*gui.getCreditsPanel()->getChildren()[0]).getText(),
                 "Sweated over the code:");
    EXPECT_STREQ(gui.getWebLabel()->getText(), "web: none");
    EXPECT_STREQ(message(), "the game is on! go ahead and zap...");

    const std::vector<std::string>& quotes = game->announcer->quotes();
    ASSERT_FALSE(quotes.empty()) << "data/quotes_en.txt was read";
    EXPECT_EQ(quotes.front(), "Ready or not, here I come!") << "the English quotes, in file order";
    for (int k = 0; k < 2; ++k)
        EXPECT_NE(std::find(quotes.begin(), quotes.end(), game->announcer->speech(k)), quotes.end())
            << "player " << k << " says an English quote at round start";

    game->tap(SDLK_m);
    EXPECT_STREQ(message(), "sound off (m: on)");
    game->tap(SDLK_m);
    EXPECT_STREQ(message(), "sound on (m: off)");

    winRound(1);
    EXPECT_STREQ(message(), "BRAVO!! super zap!!!");
    EXPECT_STREQ(game->announcer->speech(1), "yeeeeah!!! zapped you!");
    EXPECT_STREQ(game->announcer->speech(0), "aarrrgggghh!");
    EXPECT_STREQ(scoreLabel().getText(), "Blue 0 - 1 Red  (first to 2)");
    startRound();
    winRound(1);
    EXPECT_STREQ(message(), "MATCH OVER!! Red wins 2 - 0!!!");
    EXPECT_STREQ(game->announcer->speech(1), "champion of the hill!!!");
}

// A recording of two rounds: the computer's round, then a rocket round started once it was won.
// The viewer plays the first unseen and shows the second with the first one's winner counted.
TEST(WatchedReplayScore, ShowsTheRoundsWonBeforeTheRoundItShows) {
    if (Gui::instance().getMainMenu()) GTEST_SKIP() << "another game already built the GUI in this process";
    std::string map;
    ASSERT_TRUE(DataFile::read("data/tepeler.map", DataFile::textLimit, map));
    Replay replay = recordComputerRound(77, map, BombRound, 3, 120 * 600);
    ASSERT_NE(replay.winner, -1) << "the computers finish the round";
    ReplayEntry nextRound;
    nextRound.tick = replay.endTick;
    nextRound.input = WorldInput::startRound(RocketRound);
    replay.entries.push_back(nextRound);
    replay.endTick += 120;

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen());
    OpenGame* viewer = new OpenGame; // left to the end of the process, as the GUI it builds
    viewer->watchReplay(replay);
    viewer->onInit();
    viewer->frames(2);
    const BoxedLabel& score = *viewer->theGui().getScoreLabel();
    EXPECT_TRUE(score.visible) << "a round had ended before the one shown";
    EXPECT_STREQ(score.getText(), replay.winner == 0 ? "Mavi 1 - 0 Kirmizi" : "Mavi 0 - 1 Kirmizi");
    EXPECT_EQ(viewer->state, Playing) << "the second round is being shown";
}

} // namespace
