#include "game/show/EventShow.h"

#include "game/audio/SoundSystem.h"
#include "game/controls/Controls.h"
#include "game/gui/Gui.h"
#include "game/show/Announcer.h"
#include "game/world/EffectsManager.h"

#include <cinttypes>
#include <cstdio>

namespace {

const float hitScorchSize = 0.3f;    // scorch under a hit player (fades in 11 s)
const float groundScorchSize = 0.2f; // scorch of a ground impact (fades in 17 s)
const float bloodSize = 0.1f;        // blood under a hit player (fades in 33 s)
const int hitSmokeLevel = 3;         // a hit player trails fast-fading smoke until it lands
const float bombletScorchSize = 0.12f;
const float groundExplosionSize = 2, bombletExplosionSize = 1; // world units across
const char* const dustPart = "data/dust.part";
const char* const burstPart = "data/burstsmoke.part";
const char* const playerNames[2] = {"blue", "red"};

} // namespace

EventShow::EventShow(EffectsManager& effects, SoundSystem& sound, Gui& gui, Announcer& announcer,
                     Controls& controls)
    : effects(effects), sound(sound), gui(gui), announcer(announcer), controls(controls) {}

void EventShow::show(World& world, const WorldEvent& event) {
    announcer.followScore(event);
    switch (event.kind) {
    case WorldEvent::ShotFired:
        showShotFired(world, event);
        break;
    case WorldEvent::PlayerHit:
        showPlayerHit(world, event);
        break;
    case WorldEvent::ShotLanded:
        showShotLanded(event);
        break;
    case WorldEvent::PlayerLanded:
        effects.setPlayerSmoke(event.player, 0);
        break;
    case WorldEvent::Jumped:
        sound.playJump();
        break;
    case WorldEvent::BonusTaken:
        showAmmo(world);
        sound.playPickup();
        break;
    case WorldEvent::RoundStarted:
        showRoundStart(world);
        break;
    case WorldEvent::RoundWon:
        showRoundWon(world, event.player);
        break;
    case WorldEvent::SuddenDeath:
        announcer.announce("%s", announcer.text(TextId::SuddenDeath));
        break;
    case WorldEvent::AmmoRefilled:
        showAmmo(world);
        break;
    case WorldEvent::ShotBurst:
        showBurst(world, event);
        break;
    case WorldEvent::ShotBounced:
        effects.addPuff(dustPart, event.x, event.y);
        sound.playSpecial(BouncingRocket);
        break;
    default:
        break;
    }
}

// The trail starts at the shooter's feet and joins the shot at its first move.
void EventShow::showShotFired(World& world, const WorldEvent& event) {
    showAmmo(world);
    const int trail = effects.newTrail(event.x, event.y);
    for (Projectile& shot : world.projectiles)
        if (shot.serial == event.shot) shot.trailId = trail;
    sound.playFire();
}

// A dirt bomb throws up earth where its heap rises (its trail's last smoke and its dust come from
// the heap's top); a bomblet's explosion is smaller.
void EventShow::showShotLanded(const WorldEvent& event) {
    if (event.special == DirtBomb) {
        const float top = event.y + ShotRules::heapRadius;
        effects.moveTrail(event.trailId, event.x, top);
        if (event.trailId != -1) effects.endTrail(event.trailId);
        effects.addPuff(dustPart, event.x, top);
        sound.playSpecial(DirtBomb);
        return;
    }
    if (event.trailId != -1) effects.endTrail(event.trailId);
    const bool bomblet = event.special == Bomblet;
    effects.addScorch(event.x, event.y, bomblet ? bombletScorchSize : groundScorchSize);
    effects.addExplosion(event.x, event.y, bomblet ? bombletExplosionSize : groundExplosionSize);
    sound.playExplosion();
}

// The cluster's trail ends where it burst, in a puff of smoke; each bomblet trails its own.
void EventShow::showBurst(World& world, const WorldEvent& event) {
    if (event.trailId != -1) effects.endTrail(event.trailId);
    effects.addPuff(burstPart, event.x, event.y);
    effects.addExplosion(event.x, event.y, bombletExplosionSize);
    sound.playSpecial(ClusterBomb);
    for (Projectile& shot : world.projectiles)
        if (shot.serial - event.shot < uint32_t(ShotRules::bombletCount))
            shot.trailId = effects.newTrail(event.x, event.y);
}

void EventShow::showPlayerHit(const World& world, const WorldEvent& event) {
    // The burst shows where the player is now.
    effects.trackPlayers(world.players[0].x, world.players[0].y, world.players[1].x, world.players[1].y);
    effects.addScorch(event.x, event.y, hitScorchSize);
    effects.setPlayerSmoke(event.player, hitSmokeLevel);
    effects.playerBurst(event.player);
    effects.addBlood(event.x, event.y, bloodSize);
    if (event.trailId != -1) effects.endTrail(event.trailId); // the trail lives 3 seconds more
    sound.playExplosion();
    sound.playHit();
}

void EventShow::showRoundStart(const World& world) {
    gui.showMainMenu(false);
    showAmmo(world);
    effects.reset();
    sound.playBuzzer();
    announcer.roundStarted();
    controls.lookForPadsBeforeNextFrame();
}

// The cheer, the announcer's last words and score, and the live tick and state hash for
// comparing with a replay.
void EventShow::showRoundWon(const World& world, int winnerIndex) {
    sound.playCheer();
    announcer.roundWon(winnerIndex);
    std::printf("round won by %s at tick %" PRIu64 ", state hash %016" PRIx64 "\n",
                playerNames[winnerIndex & 1], world.ticks(), world.stateHash());
    std::fflush(stdout);
}

void EventShow::showAmmo(const World& world) {
    gui.setAmmo(world.players[0].ammo, world.players[1].ammo);
}
