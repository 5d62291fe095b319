#pragma once
// A computer player: plays one of the two players only by pressing and releasing that player's
// keys, which the game feeds to the world like a person's, so every rule of the game applies to
// it unchanged. At a human pace: at least keyGap seconds between two key changes.
//
// It walks to a good distance from its opponent, or to a place from which a shot can hit, or to
// a useful bonus nearby (a crate when it holds no special); it aims by trying shots in a
// FlightSimulator for the current mode, the special it holds (a cluster's bomblets, a bounce off
// the ground) and the world's ticks and wind, charges for the right time, fires, and watches the
// shot land before the next; a dirt bomb it lands in front of itself, a wall against rockets; it
// walks or jumps out of the way of a shot it sees coming, though not while it watches its own shot
// fly (else two computers trading bombs dodge each other until both are out of shots, and a round
// crawls on one bonus shot at a time). Out of shots, it goes for ammunition anywhere. Its skill
// (1..3) sets how far from the opponent's feet it aims (less with each shot from the same place at
// a standing opponent), how quickly it reacts and how often it sees a shot coming. Every random
// choice comes from its own generator started from a fixed seed, so the same duel gives the same
// play.
#include "game/DuelView.h"
#include "game/FlightSimulator.h"
#include "game/KeyChange.h"
#include "game/world/WorldInput.h"

#include <cstdint>
#include <random>

class Player;

class ComputerPlayer {
public:
    static constexpr double keyGap = 0.1; // seconds, at least, between two key changes
    static constexpr int minSkill = 1, maxSkill = 3;

    // Plays player playerIndex (0 blue, 1 red) at skill 1..3 (others are clamped), drawing its
    // random choices from a generator started with seed.
    ComputerPlayer(int playerIndex, int skill, uint32_t seed);

    // One look at the duel, `seconds` after the last (a tick in the game): returns at most one
    // change of its own player's keys (none while its last change is younger than keyGap). Outside a running
    // round it only lets go of keys it holds. Prints one line on standard output when a round it played ends
    // (who won, after how many seconds of play).
    KeyChange think(const DuelView& view, double seconds);

    int playerIndex() const { return index; }
    // The five keys of player i (0 or 1) in force (KeyBindings), in PlayerKey order: walk left,
    // walk right, aim up, aim down, fire.
    static void keysOf(int i, SDLKey keys[5]);
    // Which player's which key an SDL key is (KeyBindings); false for keys that are no player's.
    static bool playerKeyOf(SDLKey sym, int& player, PlayerKey& key);
    // The fixed seed of the computer playing player i: the same duel gives the same play.
    static uint32_t seedFor(int i) { return i == 0 ? 1001 : 2002; }

private:
    enum Role { WalkLeft, WalkRight, AimUp, AimDown, Fire, roleCount, NoKey = -1 };

    // A shot chosen before it is taken: the barrel's elevation (degrees above the horizontal,
    // towards the opponent), the power to release at, and what it was chosen for.
    struct Plan {
        bool active = false;
        float elevation = 0;
        float power = 0;
        bool powerChecked = false; // power re-chosen for the elevation the barrel really reached
        float fromX = 0;           // own x when planned
        float opponentX = 0;       // the opponent's x when planned
        float aimX = 0, aimY = 0;  // the point aimed at (the opponent's feet, off by the aim error)
        float gravity = 0;         // the mode planned for
        float wind = 0;            // the wind planned for
        int special = 0;           // the special planned for (a ShotKind)
    };
    // A candidate shot's power and its score: how far that power may be off before it misses,
    // less a little for a long flight.
    struct Choice {
        bool found = false;
        float power = 0;
        float score = 0;
    };

    // The key it wants held now (NoKey: none); keys held but not wanted are let go first.
    int chooseRole(const DuelView& view);
    int attack(const DuelView& view);
    void watchForShots(const DuelView& view); // may start a dodging walk or a jump
    bool goForBonus(const DuelView& view);    // may start a walk to a useful bonus nearby
    void walkTo(float x);
    int walkKeys(const DuelView& view); // towards walkTarget; stops walking on arrival
    int jumpKeys() const;               // aim-up pressed twice: a double tap jumps
    KeyChange changeTowards(int wanted);
    void followRound(const DuelView& view); // notices round starts; reports round ends

    void makePlan(const DuelView& view);
    void aimAt(const DuelView& view, float x);  // the plan's point: x on the ground
    Choice bestElevation(const DuelView& view); // sets the plan's elevation when it finds one
    bool planIsStale(const DuelView& view) const;
    bool groundMovedUnderAim(const DuelView& view) const;
    // The best power on the lattice the fire key can reach for the barrel at `elevation`, aiming
    // at the plan's point; none when no power hits.
    Choice bestPower(const DuelView& view, float elevation) const;
    // A shot at `elevation` (degrees above the horizontal, towards the opponent) and `power` from
    // feet at (x, y), flown against feet at (targetX, targetY) in the last frame time's steps.
    FlightSimulator::Outcome tryShot(const DuelView& view, float x, float y, float elevation, float power,
                                     float targetX, float targetY) const;
    bool canHitFrom(const DuelView& view, float x) const;
    // Whether a tried shot reaches its aim: hits the target (a bomblet of it, after a bounce), or
    // for a dirt bomb, which hits nobody, lands near aimX.
    bool onAim(const DuelView& view, const FlightSimulator::Outcome& outcome, float aimX) const;
    float firingSpot(const DuelView& view) const;
    float wanderSpot(const DuelView& view); // somewhere else to look for a shot from
    float elevationOf(const Player& p) const;
    float basePower(const DuelView& view) const;    // the power a charge starts from once it has settled
    double aimStep() const;                         // degrees the barrel turns between two looks
    int framesOf(double seconds) const;             // looks, at the last interval, that last this long
    float uniform();                                // a random number in 0..1 (1 excluded)
    float noise();                                  // a random number in -1..1, most often near 0
    bool mayPressAimUp(const DuelView& view) const; // no accidental double tap
    bool hasShotInFlight(const DuelView& view) const;
    void rememberShot(); // where the shot just taken was planned from and aimed at

    const Player& self(const DuelView& view) const { return *view.players[index]; }
    const Player& opponent(const DuelView& view) const { return *view.players[1 - index]; }

    int index;
    int skill;
    SDLKey keys[roleCount];
    bool held[roleCount] = {};
    std::mt19937 random;

    double clock = 0;                // seconds of play seen
    double lastChange = -1e9;        // clock of the last key change
    double frameSeconds = 1.0 / 120; // since the last look
    double readyAt = 0;              // clock before which it does not start anything new
    bool wasPlaying = false;
    double roundStart = 0;        // playTime when the round began
    float preferredDistance = 10; // from the opponent, chosen each round
    int fruitlessSearches = 0;    // searches for a shot in a row that found none
    bool walking = false;
    float walkTarget = 0;
    bool inDanger = false;   // one of the opponent's shots would hit it where it stands
    bool seesDanger = false; // and it saw that in time
    bool jumping = false;
    double jumpDeadline = 0;                    // clock when a jump not yet taken is given up
    float lastShotFromX = -1, lastShotAtX = -1; // its own and the opponent's x at its last shot
    int shotsFromHere = 0;                      // shots taken in a row from and at those places
    float lastOpponentX = -1;                   // the opponent's x as last seen
    double opponentMovedAt = 0;                 // clock when the opponent's x last changed
    bool waitingToShoot = false;                // ready to fire, waiting for the opponent to stop
    double waitStart = 0;                       // clock when that wait began
    float lastPower = 0.1f;                     // own power as last seen, to notice a charge that stalled
    Plan plan;
};
