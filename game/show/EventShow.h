#pragma once
// What the world's events look and sound like: effects, sounds, the HUD's counters and the
// announcer's words for each of them, in the order the world reported them. The world decides;
// this only shows and sounds. It changes nothing of play (a shot's trail is a drawing-only value).
#include "game/world/World.h"

class Announcer;
class Controls;
class EffectsManager;
class Gui;
class SoundSystem;

class EventShow {
public:
    EventShow(EffectsManager& effects, SoundSystem& sound, Gui& gui, Announcer& announcer,
              Controls& controls);

    // One of the world's events, shown; the score follows it.
    void show(World& world, const WorldEvent& event);
    void showAmmo(const World& world); // both players' counters

private:
    void showShotFired(World& world, const WorldEvent& event);
    void showPlayerHit(const World& world, const WorldEvent& event);
    void showShotLanded(const WorldEvent& event);
    void showBurst(World& world, const WorldEvent& event);
    void showRoundStart(const World& world);
    void showRoundWon(const World& world, int winnerIndex);

    EffectsManager& effects;
    SoundSystem& sound;
    Gui& gui;
    Announcer& announcer;
    Controls& controls;
};
