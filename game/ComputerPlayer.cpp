#include "game/ComputerPlayer.h"

#include "game/KeyBindings.h"
#include "game/world/Bonus.h"
#include "game/world/Ground.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/WorldMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct SkillLevel {
    float aimError;    // world units: the farthest it aims from the opponent's feet (most often far less)
    double reaction;   // seconds before it starts anything after a round start, a pause or a shot
    double dodgeTime;  // it can dodge shots due later than this many seconds
    float dodgeChance; // how often it sees a shot coming in time, 0..1
};
const SkillLevel skillLevels[ComputerPlayer::maxSkill] = {
    {2.5f, 1.0, 0.0, 0.0f},
    {1.2f, 0.6, 0.6, 0.5f},
    {0.3f, 0.3, 0.35, 0.8f},
};

const double timeTolerance = 1e-6;    // frame times are summed in double precision
const double doubleTapMargin = 0.025; // aim-up presses meant for aiming wait this much longer
const double jumpPatience = 0.6;      // seconds to get a jump off before giving it up
const float walkFactor = Player::walkFactor * Player::moveScale; // units per second per unit of speed
const float minElevation = -40, maxElevation = 85;
const float powerProbe = 0.005f;  // spacing of the powers tried beside a choice
const float widestMargin = 0.05f; // margins are measured up to this much power
const float flightCost = 0.015f;  // power margin given up to shorten a flight by one second
// With wind, a longer flight would likely meet one of its changes on the way (every 10 s).
const float longestWindyFlight = 5.0f;          // seconds
const float fieldLow = 0.3f, fieldHigh = 19.7f; // where it walks to, clear of the edges
const float closestDistance = 3;                // it backs off when the opponent is nearer than this
const float approachStep = 1.5f;                // a walk towards the opponent when no shot hits
const float spotStep = 0.5f;                    // places tried for a firing spot are this far apart
const float spotReach = 8;                      // and at most this far away
const float roughTurn = 5;                      // degrees between the elevations of a rough search
const float roughPower = 0.05f;                 // power between the shots of a rough search
const float lowestChargedPower = 0.2f;          // the least a charge of keyGap seconds gives
const float bonusReach = 4;                     // it walks to a useful bonus this near
const float dodgeStep = 1;                      // a dodging walk's length
const float flatShotGravity = -0.5f;            // shots with less pull than this fly flat: jump over them
const double jumpWindow = 1.0;                  // a flat shot due within this many seconds is jumped over
const double settleSeconds = 0.3;               // an opponent standing this long has stopped walking
const double patienceSeconds = 2.0;             // the longest it waits for that before it shoots anyway
const double retrySeconds = 1.0;                // between searches for a shot when none was found
const int maxFruitlessSearches = 3;             // searches without a shot before it tries elsewhere
const float samePlace = 0.05f;   // world units: shots from and at places this close are aimed alike
const float homingFactor = 0.6f; // each such shot's aim error is this much of the one before
const float finestTurn = 1;      // degrees: elevations tried at most this close together
const double pi = 3.14159265358979323846;
const float wallDistance = 2.5f; // a dirt bomb's heap is raised this far in front of it
const float dirtAimReach = 0.3f; // a dirt bomb landing this near the point aimed at is on target

const char* const playerNames[2] = {"blue", "red"};

} // namespace

ComputerPlayer::ComputerPlayer(int playerIndex, int skill, uint32_t seed)
    : index(playerIndex == 0 ? 0 : 1), skill(std::clamp(skill, minSkill, maxSkill)), random(seed) {
    keysOf(index, keys);
}

void ComputerPlayer::keysOf(int i, SDLKey out[roleCount]) {
    for (int k = 0; k < roleCount; ++k)
        out[k] = KeyBindings::instance().keyOf(i, PlayerKey(k));
}

bool ComputerPlayer::playerKeyOf(SDLKey sym, int& player, PlayerKey& key) {
    return KeyBindings::instance().playerKeyOf(sym, player, key);
}

KeyChange ComputerPlayer::think(const DuelView& view, double seconds) {
    clock += seconds;
    if (seconds > 0) frameSeconds = seconds;
    followRound(view);
    const float opponentX = opponent(view).x;
    if (opponentX != lastOpponentX) opponentMovedAt = clock;
    lastOpponentX = opponentX;
    KeyChange change;
    if (clock - lastChange >= keyGap - timeTolerance) change = changeTowards(chooseRole(view));
    lastPower = self(view).power;
    return change;
}

void ComputerPlayer::followRound(const DuelView& view) {
    const SkillLevel& level = skillLevels[skill - 1];
    if (view.playing && !wasPlaying) {
        roundStart = view.playTime;
        preferredDistance = 9 + 4 * uniform();
        plan.active = walking = jumping = false;
        fruitlessSearches = 0;
        readyAt = clock + level.reaction;
    }
    if (view.roundOver && wasPlaying) {
        std::printf("%s (computer) %s the round after %.1f s of play\n", playerNames[index],
                    view.winner == index ? "won" : "lost", view.playTime - roundStart);
        std::fflush(stdout);
    }
    wasPlaying = view.playing;
}

int ComputerPlayer::chooseRole(const DuelView& view) {
    if (!view.roundRunning) {
        // Keys pressed now would work the menu; it only lets go, and waits once play resumes.
        plan.active = walking = jumping = false;
        readyAt = clock + skillLevels[skill - 1].reaction;
        return NoKey;
    }
    const Player& me = self(view);
    if (jumping && (me.inAir || clock > jumpDeadline)) jumping = false;
    if (me.inAir) return NoKey;
    if (!jumping && !held[Fire]) watchForShots(view);
    if (jumping) return jumpKeys();
    if (walking) return walkKeys(view);
    if (clock < readyAt) return NoKey;
    if (!held[Fire] && goForBonus(view)) return walkKeys(view);
    return attack(view);
}

// Sees the opponent's shots coming: a flat one (a rocket) is jumped over, a falling one (a bomb)
// is walked away from, if it is seen early enough to act.
void ComputerPlayer::watchForShots(const DuelView& view) {
    const SkillLevel& level = skillLevels[skill - 1];
    const Player& me = self(view);
    const FlightSimulator flight(*view.ground);
    const float dt = float(World::tickSeconds); // shots fly in the world's ticks
    bool threatened = false;
    for (int s = 0; s < view.shotCount; ++s) {
        const DuelView::Shot& shot = view.shots[s];
        if (shot.owner != 1 - index) continue;
        const FlightSimulator::Launch launch{shot.x,  shot.y,    shot.vx,   shot.vy,
                                             shot.ay, view.wind, shot.kind, shot.bounced};
        const FlightSimulator::Outcome coming = flight.fly(launch, me.x, me.y, dt);
        if (!coming.hit) continue;
        // Whether it sees this danger in time is decided once, when the danger first appears; with
        // its own shot in the air it is watching that one and misses the opponent's.
        if (!threatened && !inDanger) seesDanger = !hasShotInFlight(view) && uniform() < level.dodgeChance;
        threatened = true;
        if (!seesDanger || coming.seconds < level.dodgeTime) continue;
        if (shot.ay > flatShotGravity) {
            if (coming.seconds <= jumpWindow && me.jumpCount < Player::maxJumps) {
                jumping = true;
                jumpDeadline = clock + jumpPatience;
                plan.active = false;
            }
            continue;
        }
        const float towards = opponent(view).x >= me.x ? 1.0f : -1.0f;
        for (const float side : {towards, -towards}) {
            const float x = me.x + side * dodgeStep;
            if (x < fieldLow || x > fieldHigh) continue;
            if (!flight.fly(launch, x, view.ground->heightAt(x), dt).hit) {
                walkTo(x);
                plan.active = false;
                break;
            }
        }
    }
    inDanger = threatened;
}

// A bonus it can use, lying nearer to it than to the opponent and within reach; out of shots, it
// goes for ammunition anywhere, even nearer the opponent.
bool ComputerPlayer::goForBonus(const DuelView& view) {
    const Player &me = self(view), &foe = opponent(view);
    float nearest = me.ammo > 0 ? bonusReach : 2 * Ground::sampleCount;
    const DuelView::Pickup* chosen = nullptr;
    for (int b = 0; b < view.bonusCount; ++b) {
        const DuelView::Pickup& bonus = view.bonuses[b];
        const bool useful = bonus.kind == Health         ? me.health < me.maxHealth
                            : bonus.kind == SpecialCrate ? me.special == OrdinaryShot
                                                         : me.ammo < Player::maxAmmo;
        const float distance = std::fabs(bonus.x - me.x);
        const bool race = me.ammo <= 0 && bonus.kind == Ammo;
        if (!useful || distance < fieldLow || distance > nearest ||
            (!race && std::fabs(bonus.x - foe.x) < distance))
            continue;
        nearest = distance;
        chosen = &bonus;
    }
    if (chosen) walkTo(chosen->x);
    return chosen != nullptr;
}

int ComputerPlayer::attack(const DuelView& view) {
    const Player &me = self(view), &foe = opponent(view);
    const float step = float(frameSeconds);
    if (held[Fire]) {
        // Let go at the planned power; a charge that stopped rising is let go as it is.
        const bool stalled = me.power <= lastPower;
        if (me.power < plan.power - step * 0.5f && !stalled && plan.active) return Fire;
        rememberShot();
        plan.active = false;
        readyAt = clock + skillLevels[skill - 1].reaction;
        return NoKey;
    }
    if (me.ammo <= 0 || foe.inAir) return NoKey;

    const float towards = foe.x >= me.x ? 1.0f : -1.0f;
    const float distance = std::fabs(foe.x - me.x);
    if (distance > preferredDistance + 0.5f) {
        walkTo(foe.x - towards * preferredDistance);
        return walkKeys(view);
    }
    if (distance < closestDistance) {
        walkTo(me.x - towards * approachStep);
        return walkKeys(view);
    }
    if (!plan.active || planIsStale(view)) makePlan(view);
    if (plan.active) fruitlessSearches = 0;
    if (!plan.active) {
        // Its rough search for a place to shoot from can mislead it (an opponent deep in a narrow
        // valley): after a few searches that found no shot it tries somewhere else, on either
        // side, rather than stand idle or pace between two places for good.
        if (++fruitlessSearches > maxFruitlessSearches) {
            fruitlessSearches = 0;
            readyAt = clock + retrySeconds;
            walkTo(wanderSpot(view));
            return walkKeys(view);
        }
        // No shot hits from here: the nearest place that does, or closer to the opponent.
        const float spot = firingSpot(view);
        const bool closer = distance - approachStep >= closestDistance;
        if (spot == me.x && !closer) {
            readyAt = clock + retrySeconds; // nowhere to go: it looks again in a while
            return NoKey;
        }
        // A spot farther off than it likes becomes the distance it likes.
        preferredDistance = std::max(preferredDistance, std::fabs(foe.x - spot) + spotStep);
        walkTo(spot != me.x ? spot : me.x + towards * approachStep);
        return walkKeys(view);
    }

    const float elevation = elevationOf(me);
    const float halfStep = float(aimStep()) * 0.5f + 0.01f;
    if (held[AimUp]) return plan.elevation - elevation > halfStep ? AimUp : NoKey;
    if (held[AimDown]) return elevation - plan.elevation > halfStep ? AimDown : NoKey;
    if (plan.elevation - elevation > halfStep) return mayPressAimUp(view) ? AimUp : NoKey;
    if (elevation - plan.elevation > halfStep) return AimDown;
    if (!plan.powerChecked) {
        // The barrel stops on a frame, not on the degree: the power is chosen for where it stopped.
        const Choice choice = bestPower(view, elevation);
        plan.active = choice.found;
        plan.power = choice.power;
        plan.powerChecked = true;
        return NoKey;
    }
    // It watches where its last shot goes before it takes the next.
    if (me.cooldown >= 0 || me.power > basePower(view) || hasShotInFlight(view)) return NoKey;
    // It lets a walking opponent stop before it shoots, though not for ever.
    if (clock - opponentMovedAt < settleSeconds) {
        if (!waitingToShoot) waitStart = clock;
        waitingToShoot = true;
        if (clock - waitStart < patienceSeconds) return NoKey;
    }
    waitingToShoot = false;
    return Fire;
}

void ComputerPlayer::rememberShot() {
    const bool sameAgain = std::fabs(plan.fromX - lastShotFromX) < samePlace &&
                           std::fabs(plan.opponentX - lastShotAtX) < samePlace;
    shotsFromHere = sameAgain ? shotsFromHere + 1 : 1;
    lastShotFromX = plan.fromX;
    lastShotAtX = plan.opponentX;
}

bool ComputerPlayer::hasShotInFlight(const DuelView& view) const {
    for (int s = 0; s < view.shotCount; ++s)
        if (view.shots[s].owner == index) return true;
    return false;
}

void ComputerPlayer::walkTo(float x) {
    walkTarget = std::clamp(x, fieldLow, fieldHigh);
    walking = true;
}

int ComputerPlayer::walkKeys(const DuelView& view) {
    const Player& me = self(view);
    const float remaining = walkTarget - me.x;
    const int role = remaining < 0 ? WalkLeft : WalkRight;
    // While walking it stops within half a frame's step; from standing it does not start a walk
    // shorter than it could stop.
    const float frameStep = me.speed * walkFactor * float(frameSeconds);
    const float enough = held[role] ? frameStep * 0.5f : me.speed * walkFactor * float(keyGap);
    if (std::fabs(remaining) <= enough) {
        walking = false;
        return NoKey;
    }
    return role;
}

int ComputerPlayer::jumpKeys() const {
    return held[AimUp] ? NoKey : AimUp;
}

KeyChange ComputerPlayer::changeTowards(int wanted) {
    int role = NoKey;
    bool down = false;
    for (int r = 0; r < roleCount && role == NoKey; ++r)
        if (held[r] && r != wanted) role = r;
    if (role == NoKey && wanted != NoKey && !held[wanted]) {
        role = wanted;
        down = true;
    }
    if (role == NoKey) return {};
    held[role] = down;
    lastChange = clock;
    return {keys[role], down};
}

// Craters dug at the point aimed at since the plan was made (only a fine ground is ever dug).
bool ComputerPlayer::groundMovedUnderAim(const DuelView& view) const {
    if (!view.ground->isFine()) return false;
    const float fieldEnd = float(Ground::sampleCount - 1);
    return view.ground->heightAt(std::clamp(plan.aimX, 0.0f, fieldEnd)) != plan.aimY;
}

bool ComputerPlayer::planIsStale(const DuelView& view) const {
    return std::fabs(self(view).x - plan.fromX) > 0.05f ||
           std::fabs(opponent(view).x - plan.opponentX) > 0.3f || plan.gravity != view.projectileGravity ||
           plan.wind != view.wind || plan.special != self(view).special || groundMovedUnderAim(view);
}

// The best shot at a point near the opponent's feet, off by its aim error, from where it stands.
void ComputerPlayer::makePlan(const DuelView& view) {
    const Player &me = self(view), &foe = opponent(view);
    plan = Plan();
    plan.fromX = me.x;
    plan.opponentX = foe.x;
    plan.gravity = view.projectileGravity;
    plan.wind = view.wind;
    plan.special = me.special;
    float aimX = 0;
    if (me.special == DirtBomb) {
        // A heap in front of it, a wall against the opponent's shots.
        aimX = me.x + (foe.x >= me.x ? wallDistance : -wallDistance);
    } else {
        // Shots from the same place at the same standing opponent home in, as a person's would.
        const bool sameAgain =
            std::fabs(me.x - lastShotFromX) < samePlace && std::fabs(foe.x - lastShotAtX) < samePlace;
        const float errorScale = sameAgain ? WorldMath::power(homingFactor, shotsFromHere) : 1.0f;
        aimX = foe.x + skillLevels[skill - 1].aimError * errorScale * noise();
    }
    aimAt(view, aimX);
    Choice best = bestElevation(view);
    if (!best.found) {
        // The point chosen may lie where no shot reaches (up a valley's wall): the opponent's feet.
        aimAt(view, foe.x);
        best = bestElevation(view);
    }
    plan.active = best.found;
    plan.power = best.power;
}

// The point aimed at may lie beyond the field's edge; it stays at the height of the edge.
void ComputerPlayer::aimAt(const DuelView& view, float x) {
    const float fieldEnd = float(Ground::sampleCount - 1);
    plan.aimX = x;
    plan.aimY = view.ground->heightAt(std::clamp(x, 0.0f, fieldEnd));
}

// Tries every elevation the barrel can stop at (it turns at least keyGap seconds once it turns)
// and keeps the one whose best power scores highest, as the plan's elevation; the nearest wins a
// tie.
ComputerPlayer::Choice ComputerPlayer::bestElevation(const DuelView& view) {
    const float start = elevationOf(self(view)), step = float(aimStep());
    const int shortestTurn = framesOf(keyGap);
    const int stride = std::max(1, int(std::ceil(finestTurn / step)));
    Choice best;
    for (int k = 0; start - float(k) * step >= minElevation || start + float(k) * step <= maxElevation; ++k) {
        if (k > 0 && (k < shortestTurn || k % stride != 0)) continue;
        for (const float sign : {1.0f, -1.0f}) {
            const float elevation = start + sign * float(k) * step;
            if (elevation < minElevation || elevation > maxElevation || (k == 0 && sign < 0)) continue;
            const Choice choice = bestPower(view, elevation);
            if (choice.found && (!best.found || choice.score > best.score)) {
                best = choice;
                plan.elevation = elevation;
            }
        }
    }
    return best;
}

// Powers the charge can stop at: the settled power plus whole frames of charging, at least
// keyGap seconds of them, below the 1.0 ceiling. A hit scores by how far its power may be off
// before the shot misses, less a little for each second of flight (an opponent may walk away).
ComputerPlayer::Choice ComputerPlayer::bestPower(const DuelView& view, float elevation) const {
    const Player& me = self(view);
    const float step = float(frameSeconds);
    const int shortestCharge = framesOf(keyGap);
    const int stride = std::max(1, int(std::ceil(powerProbe / step)));
    Choice best;
    float power = basePower(view);
    for (int frames = 1; power + step <= Player::maxPower; ++frames) {
        power += step; // as the game adds it, frame by frame
        if (frames < shortestCharge || frames % stride != 0) continue;
        const auto aimedAt = [&](float p) {
            return tryShot(view, me.x, me.y, elevation, p, plan.aimX, plan.aimY);
        };
        const FlightSimulator::Outcome outcome = aimedAt(power);
        if (!onAim(view, outcome, plan.aimX) || (view.wind != 0 && outcome.seconds > longestWindyFlight))
            continue;
        float margin = 0;
        while (margin < widestMargin && onAim(view, aimedAt(power + margin + powerProbe), plan.aimX) &&
               onAim(view, aimedAt(power - margin - powerProbe), plan.aimX))
            margin += powerProbe;
        const float score = margin - flightCost * outcome.seconds;
        if (!best.found || score > best.score) best = {true, power, score};
    }
    return best;
}

FlightSimulator::Outcome ComputerPlayer::tryShot(const DuelView& view, float x, float y, float elevation,
                                                 float power, float targetX, float targetY) const {
    const bool facingRight = opponent(view).x >= x;
    const double angle = (facingRight ? elevation : 180 - elevation) * pi / 180;
    const int kind = self(view).special; // the next shot is the special it holds
    const FlightSimulator::Launch launch{x,
                                         y + Player::muzzleHeight,
                                         power * float(WorldMath::cos(angle)),
                                         power * float(WorldMath::sin(angle)),
                                         ShotRules::gravityOf(kind, view.projectileGravity),
                                         view.wind,
                                         kind};
    const float dt = float(World::tickSeconds); // shots fly in the world's ticks
    return FlightSimulator(*view.ground).fly(launch, targetX, targetY, dt);
}

// A rough search: some elevation and power hits the opponent's feet from feet at x.
bool ComputerPlayer::canHitFrom(const DuelView& view, float x) const {
    const Player& foe = opponent(view);
    const float y = view.ground->heightAt(x);
    for (float elevation = minElevation; elevation <= maxElevation; elevation += roughTurn)
        for (float power = lowestChargedPower; power <= Player::maxPower; power += roughPower)
            if (onAim(view, tryShot(view, x, y, elevation, power, foe.x, foe.y), foe.x)) return true;
    return false;
}

// The nearest place on its own side of the opponent, not too close to it, from which a shot can
// hit; its own x when there is none within reach.
float ComputerPlayer::firingSpot(const DuelView& view) const {
    const Player &me = self(view), &foe = opponent(view);
    for (float offset = spotStep; offset <= spotReach; offset += spotStep)
        for (const float side : {1.0f, -1.0f}) {
            const float x = me.x + side * offset;
            const bool ownSide = (x - foe.x) * (me.x - foe.x) > 0;
            if (x < fieldLow || x > fieldHigh || !ownSide || std::fabs(x - foe.x) < closestDistance) continue;
            if (canHitFrom(view, x)) return x;
        }
    return me.x;
}

// A random place on either side of the opponent, between the closest distance it keeps and the
// distance it prefers; a side without room for that is not chosen.
float ComputerPlayer::wanderSpot(const DuelView& view) {
    const Player& foe = opponent(view);
    float side = uniform() < 0.5f ? -1.0f : 1.0f;
    const float nearest = foe.x + side * closestDistance;
    if (nearest < fieldLow || nearest > fieldHigh) side = -side;
    const float distance = closestDistance + uniform() * std::max(0.0f, preferredDistance - closestDistance);
    return std::clamp(foe.x + side * distance, fieldLow, fieldHigh);
}

float ComputerPlayer::elevationOf(const Player& p) const {
    return p.facingRight ? p.aimAngle : 180 - p.aimAngle;
}

// Without the fire key the power falls by the tick's length each tick, as long as it stays at
// least 0.1.
float ComputerPlayer::basePower(const DuelView& view) const {
    const float step = float(World::tickSeconds);
    float power = self(view).power;
    while (power - step >= Player::minPower)
        power -= step;
    return power;
}

int ComputerPlayer::framesOf(double seconds) const {
    return int(std::ceil((seconds - timeTolerance) / frameSeconds));
}

double ComputerPlayer::aimStep() const {
    return Player::aimRate * frameSeconds;
}

float ComputerPlayer::uniform() {
    return float(double(random()) / 4294967296.0);
}

float ComputerPlayer::noise() {
    return uniform() + uniform() - 1.0f;
}

bool ComputerPlayer::onAim(const DuelView& view, const FlightSimulator::Outcome& outcome, float aimX) const {
    if (self(view).special != DirtBomb) return outcome.hit;
    return outcome.landed && std::fabs(outcome.x - aimX) < dirtAimReach;
}

bool ComputerPlayer::mayPressAimUp(const DuelView& view) const {
    return view.playTime - view.lastAimUpPress[index] >= Player::doubleTapSeconds + doubleTapMargin;
}
