#pragma once
// The rules of play of one duel, apart from the window, the GUI and the sound: both players, the
// shots in flight, the bonuses, the ground, the round state and the one random generator of play.
// It advances in fixed ticks of tickSeconds; between ticks it takes inputs (keys and menu choices,
// WorldInput) and map texts. It draws nothing and plays nothing: what happens is reported as
// WorldEvents, which the game turns into effects, sounds and messages. The application, the
// computer players, replays, the network and tests all drive it the same way, and the same seed,
// rules, map and inputs at the same ticks give the same round to the last bit (stateHash).
// World units (x 0..20 left to right, y 0..20 upwards), seconds, degrees.
#include "game/world/Bonus.h"
#include "game/world/Ground.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"
#include "game/world/RoundRandom.h"
#include "game/world/ShotRules.h"
#include "game/world/WorldEvent.h"
#include "game/world/WorldInput.h"

#include <cstdint>
#include <string>
#include <vector>

enum GameState { Idle = 0, Playing = 3, RoundOver = 4 };

// The settings that change play (config.ini's), recorded with every replay and sent by a
// network duel's host. The defaults are the classic game.
struct WorldRules {
    static const int maxWind = 2;           // 0 off, 1 light, 2 strong
    static const int maxSuddenDeath = 3600; // seconds
    int startHealth = 5;                    // a player's health at round start
    int maxHealth = 10;                     // the ceiling a health change may not pass
    int wind = 0;          // 0 none, 1 light, 2 strong: shots and falling bonuses drift with it
    bool craters = false;  // shots dig craters in the ground
    int suddenDeath = 0;   // seconds of play into a round before sudden death; 0 never
    bool specials = false; // crates of special shots drop too (cluster, dirt, bouncing)

    // True when wind, craters, sudden death and specials are all off (a replay of the first
    // format holds it).
    bool onlyHealth() const { return wind == 0 && !craters && suddenDeath == 0 && !specials; }
    bool inRange() const {
        return wind >= 0 && wind <= maxWind && suddenDeath >= 0 && suddenDeath <= maxSuddenDeath;
    }
};

class World {
public:
    // 1/120 s: a full-power rocket (15 units/s) moves 0.125 units a tick, a quarter of the 0.5
    // that counts as a hit, so no shot passes through a player or a thin peak unseen; the barrel
    // turns 1.7 degrees a tick. A tick costs microseconds, and 120 is a whole multiple of the
    // common 30 and 60 frames per second.
    static constexpr double tickSeconds = 1.0 / 120;
    static const int maxEvents = 64; // reported per drain; more are dropped (and counted)
    static constexpr float bombGravity = -0.9f, rocketGravity = -0.1f;
    static constexpr double windChangeSeconds = 10; // of play between two changes of the wind
    static constexpr double refillSeconds = 5;      // sudden death: an empty player's shot back
    static constexpr float bombCrater = 1.0f, rocketCrater = 0.6f; // radii of the craters shots dig

    // Idle behind the menu (paused), flat ground at 0, players off the field at (-1, -1).
    explicit World(uint64_t seed = 1, const WorldRules& rules = WorldRules());
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Back to the state of a new world with this seed and rules; the players keep their models.
    void reset(uint64_t seed, const WorldRules& rules);

    // Applies one input now, before the next tick; an input out of range is ignored.
    void apply(const WorldInput& input);
    // The ground from a map file's text; players keep their x and stand on it. False (nothing
    // changes) for malformed text.
    bool loadMap(const std::string& mapText);
    // One tick of tickSeconds: play time, players, shots, bonuses, then the round's rules while
    // playing (or the winner's hops once the round is over).
    void tick();
    // Applies `count` inputs in order, then ticks once.
    void tick(const WorldInput* inputs, int count);

    // What happened since the last clearEvents(), in order.
    const WorldEvent* events() const { return eventList; }
    int eventCount() const { return eventsHeld; }
    void clearEvents() { eventsHeld = 0; }
    int droppedEvents() const { return eventsDropped; }

    // A stable 64-bit hash (FNV-1a) of the whole state of play: round state, ticks, play time,
    // players, shots, bonuses, ground, held keys, spawn clock and the generator. Drawing-only
    // values (trails, model animations shown) are left out.
    uint64_t stateHash() const;
    uint64_t ticks() const { return tickCount; }
    const WorldRules& rules() const { return worldRules; }
    int winnerIndex() const { return winner; } // -1 before the first decided round

    // Rules open to the game's tests and to the computer's view: walks player p by
    // Player::moveScale x dx units, clamped to [0.05, 19.99], landing it when it falls below the
    // ground, then turns it to face the opponent (mirroring its aim).
    void movePlayer(Player& p, float dx);
    // True when player i's released fire key launches a shot: ammunition, cooldown over, not paused.
    bool mayFire(int i) const;
    // A bonus of the other kind 3 units above a random point of the ground, once 25 s of play
    // have passed since the last one; otherwise nothing. With specials the kinds take turns:
    // health, ammunition, a crate holding a random special.
    void trySpawnBonus();
    // Launches a shot from above p's feet along the unit direction (dirX, dirY) with p's power
    // and the round's gravity; starts p's cooldown and takes one shot of ammunition. A special p
    // holds is this shot (with its own gravity), and p holds none after it.
    void fire(Player& p, float dirX, float dirY);
    // The strongest wind of a wind rule (0, 1, 2) in world units per second squared on a bomb:
    // half a bomb's fall when strong, a quarter when light.
    static float windLimit(int windRule);
    // The horizontal acceleration, in launch units per second squared, that `wind` gives a shot
    // flown under `gravity` (its mode's): all of it for bombs, a quarter for rockets.
    static float windOnShot(float wind, float gravity);
    // True once this round has reached its sudden death.
    bool inSuddenDeath() const { return suddenDeath; }

    Ground ground;
    Player players[2];                   // 0 blue, 1 red
    int winner = -1;                     // index of the last decided round's winner
    std::vector<Projectile> projectiles; // in flight, in firing order
    std::vector<Bonus> bonuses;          // on the field, in order of appearance
    int state = Idle;                    // a GameState
    double playTime = 0;                 // seconds of ticks that ran while not paused
    bool paused = true;                  // the main menu is open
    float projectileGravity = 0;         // launch units/s^2 given to new shots
    bool moveLeft[2] = {}, moveRight[2] = {}, aimUp[2] = {}, aimDown[2] = {}, fireHeld[2] = {};
    double lastAimUpPress[2] = {}; // playTime of each player's last aim-up press
    double lastSpawnTime = 0;      // playTime of the last bonus; never reset
    int lastKind = -1;             // BonusKind of the last bonus; -1 before the first
    RoundRandom random;            // every chance of play draws from it
    float wind = 0;                // world units per second squared on a bomb, + to the right
    double nextWindChange = 0;     // playTime of the wind's next change
    double roundStartTime = 0;     // playTime when the round started
    bool suddenDeath = false;      // the round is in its sudden death
    double nextRefill = 0;         // sudden death: playTime when empty players get a shot back

private:
    void pressKey(int i, PlayerKey key);
    void releaseKey(int i, PlayerKey key);
    void pressAimUp(int i);
    void pressJump(int i);
    void keyJump(int i);
    void releaseFire(int i);
    void startRound(RoundMode mode);
    void editHeight(int sample, int direction);
    void rememberPositions();
    void playRound();
    void walk(int i);
    void aim(int i);
    void aimPlayer(Player& p, int direction);
    void charge(int i);
    void testProjectiles();
    bool strike(Projectile& shot);
    void hitPlayer(Player& target, const Projectile& shot);
    void endRoundIfDecided();
    void pickUpBonuses();
    void giveBonus(Player& p, const Bonus& bonus);
    void hopWinner();
    void blowWind();
    void changeWind();
    void digCrater(const Projectile& shot, float height);
    void landShot(const Projectile& shot, float height);
    void bounceShot(const Projectile& shot);
    void raiseHeap(float x, float height);
    void burstClusters();
    void runSuddenDeath();
    void driftBonus(Bonus& bonus, float dt) const;
    void report(WorldEvent event);

    WorldRules worldRules;
    uint64_t tickCount = 0;
    uint32_t nextShotSerial = 1;
    WorldEvent eventList[maxEvents];
    int eventsHeld = 0;
    int eventsDropped = 0;
};
