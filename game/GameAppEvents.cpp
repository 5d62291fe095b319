// The game application's answer to what happens in the world: effects, sounds, counters and
// messages for each of its events. The world decides; this only shows and sounds.
#include "game/GameApp.h"

#include "game/Folders.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"

#include <cinttypes>
#include <cstdio>

namespace {

const float hitScorchSize = 0.3f;    // scorch under a hit player (fades in 11 s)
const float groundScorchSize = 0.2f; // scorch of a ground impact (fades in 17 s)
const float bloodSize = 0.1f;        // blood under a hit player (fades in 33 s)
const int hitSmokeLevel = 3;         // a hit player trails fast-fading smoke until it lands
const char* const playerNames[2] = {"blue", "red"};

} // namespace

void GameApp::trackPlayers() {
    const Player &blue = world.players[0], &red = world.players[1];
    effects->trackPlayers(blue.x, blue.y, red.x, red.y);
}

void GameApp::showEvents() {
    for (int i = 0; i < world.eventCount(); ++i)
        showEvent(world.events()[i]);
    world.clearEvents();
}

void GameApp::followScore() {
    for (int i = 0; i < world.eventCount(); ++i)
        score.follow(world.events()[i]);
    world.clearEvents();
}

void GameApp::showEvent(const WorldEvent& event) {
    score.follow(event);
    switch (event.kind) {
    case WorldEvent::ShotFired:
        showShotFired(event);
        break;
    case WorldEvent::PlayerHit:
        trackPlayers(); // the burst shows where the player is now
        effects->addScorch(event.x, event.y, hitScorchSize);
        effects->setPlayerSmoke(event.player, hitSmokeLevel);
        effects->playerBurst(event.player);
        effects->addBlood(event.x, event.y, bloodSize);
        if (event.trailId != -1) effects->endTrail(event.trailId); // the trail lives 3 seconds more
        sound.playExplosion();
        sound.playHit();
        break;
    case WorldEvent::ShotLanded:
        effects->addScorch(event.x, event.y, groundScorchSize);
        effects->addExplosion(event.x, event.y);
        if (event.trailId != -1) effects->endTrail(event.trailId);
        sound.playExplosion();
        break;
    case WorldEvent::PlayerLanded:
        effects->setPlayerSmoke(event.player, 0);
        break;
    case WorldEvent::Jumped:
        sound.playJump();
        break;
    case WorldEvent::BonusTaken:
        gui->setAmmo(world.players[0].ammo, world.players[1].ammo);
        sound.playPickup();
        break;
    case WorldEvent::RoundStarted:
        showRoundStart();
        break;
    case WorldEvent::RoundWon:
        showRoundWon(event.player);
        break;
    default:
        break;
    }
}

// The trail starts at the shooter's feet and joins the shot at its first move.
void GameApp::showShotFired(const WorldEvent& event) {
    gui->setAmmo(world.players[0].ammo, world.players[1].ammo);
    const int trail = effects->newTrail(event.x, event.y);
    for (Projectile& shot : world.projectiles)
        if (shot.serial == event.shot) shot.trailId = trail;
    sound.playFire();
}

void GameApp::showRoundStart() {
    gui->showMainMenu(false);
    gui->setAmmo(world.players[0].ammo, world.players[1].ammo);
    effects->reset();
    sound.playBuzzer();
    announce("%s", text(TextId::RoundStarted));
    pickQuotes();
    showScore();
    padsDue = true;
}

// The cheer, the last words (the match's when this round won it) and the score; the live tick
// and state hash for comparing with a replay, and the session written as a replay when
// config.ini asks for it.
void GameApp::showRoundWon(int winnerIndex) {
    sound.playCheer();
    if (score.matchWon()) {
        const TextId message = winnerIndex == 0 ? TextId::MatchWonByBlue : TextId::MatchWonByRed;
        announce(text(message), score.wins(winnerIndex), score.wins(1 - winnerIndex));
        say(winnerIndex, text(TextId::MatchWinnerLine));
    } else {
        announce("%s", text(TextId::RoundWon));
        say(winnerIndex, text(TextId::WinnerLine));
    }
    say(1 - winnerIndex, text(TextId::LoserLine));
    showScore();
    const uint64_t hash = world.stateHash();
    std::printf("round won by %s at tick %" PRIu64 ", state hash %016" PRIx64 "\n",
                playerNames[winnerIndex & 1], world.ticks(), hash);
    if (!replay && Settings::instance().record_replays) {
        recorder.finish(world.ticks(), winnerIndex, hash);
        const std::string path = recorder.write(Folders::program().outputPath("replays"));
        if (!path.empty()) std::printf("Replay: %s\n", path.c_str());
    }
    std::fflush(stdout);
}
