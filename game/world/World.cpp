#include "game/world/World.h"

#include "game/world/WorldMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const float degreesToRadians = float(3.14159265358979323846 / 180.0);
const float fieldRight = float(Ground::sampleCount - 1);
const float leftEdge = 0.05f, rightEdge = fieldRight - 0.01f; // where walking stops
const float startInset = 1.0f;                                // players start this far from the edges
const float startHopX = 1.0f, startHopY = 4.0f;               // both hop in towards the middle
const float doubleTapJumpX = 0.5f, doubleTapJumpY = 5.0f;
const float winnerHopX = 0.3f, winnerHopY = 4.0f;
const float knockBackX = 2.0f, knockBackY = 8.0f; // units per second, away from the shot
const double bonusSeconds = 25.0;                 // of play time between two bonuses
const float bonusDropHeight = 3.0f;               // above the ground where a bonus appears
const float bonusReach = 0.2f;                    // with the player's 0.2: taken closer than 0.4
const float heightEditStep = 0.1f;
const float rocketWindShare = 0.25f;   // rockets are heavy and fast: a quarter of the wind moves them
const float bonusDriftSeconds = 0.25f; // a falling bonus drifts at wind x this, units per second
const float bonusRightEdge = 19.98f;   // the rightmost place a bonus drops at

// FNV-1a over the bytes of each value, in a fixed order.
class Hasher {
public:
    template <typename T> void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            hash ^= byte;
            hash *= 0x100000001B3ull;
        }
    }
    uint64_t value() const { return hash; }

private:
    uint64_t hash = 0xCBF29CE484222325ull;
};

void addPlayer(Hasher& h, const Player& p) {
    h.add(p.x), h.add(p.y), h.add(p.aimAngle), h.add(p.health), h.add(p.power), h.add(p.speed);
    h.add(p.ammo), h.add(p.cooldown), h.add(p.jumpVelocity.x), h.add(p.jumpVelocity.y);
    h.add(p.inAir), h.add(p.jumpCount), h.add(p.facingRight), h.add(p.animation);
}

} // namespace

bool WorldInput::isValid() const {
    switch (kind) {
    case KeyDown:
    case KeyUp:
        return player < 2 && key < playerKeyCount;
    case StartRound:
        return value >= 0 && value < roundModeCount;
    case SetPaused:
        return value == 0 || value == 1;
    case SpawnBonus:
        return true;
    case EditHeight:
        return player < Ground::sampleCount && (value == 1 || value == -1);
    default:
        return false;
    }
}

World::World(uint64_t seed, const WorldRules& rules) {
    projectiles.reserve(64); // grows only at the rate of play
    bonuses.reserve(16);
    reset(seed, rules);
}

void World::reset(uint64_t seed, const WorldRules& rules) {
    random = RoundRandom(seed);
    worldRules = rules;
    ground = Ground();
    winner = -1;
    projectiles.clear();
    bonuses.clear();
    state = Idle;
    playTime = 0;
    paused = true;
    projectileGravity = 0;
    for (int i = 0; i < 2; ++i) {
        moveLeft[i] = moveRight[i] = aimUp[i] = aimDown[i] = fireHeld[i] = false;
        lastAimUpPress[i] = 0;
        Player& p = players[i];
        p.index = i;
        p.startHealth = rules.startHealth;
        p.maxHealth = rules.maxHealth;
        p.reset();
        p.setPosition(-1, -1); // off the field until the first round
        p.previousX = p.previousY = -1;
        p.jumpVelocity = {0, 0};
        p.inAir = false;
        p.facingRight = true;
        p.animation = Player::walkAnimation;
    }
    lastSpawnTime = 0;
    lastKind = -1;
    wind = 0;
    nextWindChange = roundStartTime = nextRefill = 0;
    suddenDeath = false;
    tickCount = 0;
    nextShotSerial = 1;
    eventsHeld = eventsDropped = 0;
}

void World::report(WorldEvent event) {
    if (eventsHeld == maxEvents) {
        ++eventsDropped;
        return;
    }
    eventList[eventsHeld++] = event;
}

void World::apply(const WorldInput& input) {
    if (!input.isValid()) return;
    switch (input.kind) {
    case WorldInput::KeyDown:
        pressKey(input.player, PlayerKey(input.key));
        break;
    case WorldInput::KeyUp:
        releaseKey(input.player, PlayerKey(input.key));
        break;
    case WorldInput::StartRound:
        startRound(RoundMode(input.value));
        break;
    case WorldInput::SetPaused:
        paused = input.value != 0;
        break;
    case WorldInput::SpawnBonus:
        trySpawnBonus();
        break;
    case WorldInput::EditHeight:
        editHeight(input.player, input.value);
        break;
    default:
        break;
    }
}

// Keys pressed while the menu is open work the menu only, not the players.
void World::pressKey(int i, PlayerKey key) {
    if (paused) return;
    switch (key) {
    case WalkLeft:
        moveLeft[i] = true;
        break;
    case WalkRight:
        moveRight[i] = true;
        break;
    case AimUp:
        pressAimUp(i);
        break;
    case AimDown:
        aimDown[i] = true;
        break;
    case Fire:
        fireHeld[i] = true;
        break;
    case Jump:
        pressJump(i);
        break;
    default:
        break;
    }
}

void World::releaseKey(int i, PlayerKey key) {
    switch (key) {
    case WalkLeft:
        moveLeft[i] = false;
        break;
    case WalkRight:
        moveRight[i] = false;
        break;
    case AimUp:
        aimUp[i] = false;
        break;
    case AimDown:
        aimDown[i] = false;
        break;
    case Fire:
        releaseFire(i);
        break;
    default:
        break;
    }
}

// An aim-up press turns the barrel while held; two presses within 0.3 s of play time jump
// instead. Ignored once a round is over.
void World::pressAimUp(int i) {
    if (state == RoundOver) return;
    aimUp[i] = true;
    if (playTime - lastAimUpPress[i] < Player::doubleTapSeconds) {
        aimUp[i] = false;
        keyJump(i);
    }
    lastAimUpPress[i] = playTime;
}

// The jump key (a pad's jump button) jumps at once, as a double tap does; the aim is left as it is.
void World::pressJump(int i) {
    if (state != RoundOver) keyJump(i);
}

// The jump a player asks for with its keys, towards where it faces.
void World::keyJump(int i) {
    Player& p = players[i];
    p.jump(p.facingRight ? doubleTapJumpX : -doubleTapJumpX, doubleTapJumpY);
    p.setAnimation(Player::walkAnimation);
    report({WorldEvent::Jumped, int8_t(i)}); // also when the player refuses a fourth jump
}

bool World::mayFire(int i) const {
    const Player& p = players[i];
    return p.ammo > 0 && p.cooldown < 0.0f && !paused;
}

// A shot leaves when the fire key is released, with the power built up while it was held.
void World::releaseFire(int i) {
    fireHeld[i] = false;
    if (!mayFire(i)) return;
    const float aim = players[i].aimAngle * degreesToRadians;
    fire(players[i], WorldMath::cos(aim), WorldMath::sin(aim));
}

void World::fire(Player& p, float dirX, float dirY) {
    Projectile shot;
    shot.serial = nextShotSerial++;
    shot.owner = p.index;
    shot.kind = uint8_t(p.special);
    shot.x = shot.previousX = p.x;
    shot.y = shot.previousY = p.y + Player::muzzleHeight;
    shot.vx = p.power * dirX;
    shot.vy = p.power * dirY;
    shot.acceleration = {0, ShotRules::gravityOf(shot.kind, projectileGravity)};
    p.special = OrdinaryShot; // used up: the shot after is ordinary again
    p.startCooldown();
    p.setAmmo(p.ammo - 1);
    projectiles.push_back(shot);
    WorldEvent fired{WorldEvent::ShotFired, int8_t(p.index), 0, p.x, p.y};
    fired.shot = shot.serial;
    fired.special = shot.kind;
    report(fired);
}

// Resets and places both players (they hop in from the edges), clears the bonuses and unpauses.
// Shots in flight stay in flight.
void World::startRound(RoundMode mode) {
    projectileGravity = mode == RocketRound ? rocketGravity : bombGravity;
    state = Playing;
    if (worldRules.craters)
        ground.refine(); // the map's own ground again
    else if (ground.isFine())
        ground.coarsen(); // a dirt bomb's heap made it fine for the last round only
    roundStartTime = playTime;
    suddenDeath = false;
    if (worldRules.wind) blowWind();
    Player &blue = players[0], &red = players[1];
    blue.reset();
    blue.setPosition(startInset, ground.heightAt(startInset));
    blue.facingRight = true;
    blue.setAnimation(Player::walkAnimation);

    red.reset();
    red.setPosition(fieldRight - startInset, ground.heightAt(fieldRight - startInset));
    red.setAnimation(Player::walkAnimation);
    red.facingRight = false;
    red.rotateAim(180.0f);

    blue.jump(startHopX, startHopY);
    red.jump(-startHopX, startHopY);
    for (Player& p : players)
        p.previousX = p.x, p.previousY = p.y; // no streak drawn from the old place
    bonuses.clear();
    paused = false;
    report({WorldEvent::RoundStarted, -1, int8_t(mode)});
}

bool World::loadMap(const std::string& mapText) {
    if (!ground.readMapText(mapText)) return false;
    for (Player& p : players)
        p.y = p.previousY = ground.heightAt(p.x);
    report({WorldEvent::MapChanged});
    return true;
}

// The keypad height editor changes the ground in memory only.
void World::editHeight(int sample, int direction) {
    ground.setHeight(sample, ground.heightAt(float(sample)) + float(direction) * heightEditStep);
}

void World::tick(const WorldInput* inputs, int count) {
    for (int k = 0; k < count; ++k)
        apply(inputs[k]);
    tick();
}

void World::tick() {
    const float dt = float(tickSeconds);
    ++tickCount;
    rememberPositions();
    if (!paused) {
        playTime += tickSeconds;
        players[0].update(dt);
        players[1].update(dt);
    }
    // Shots and bonuses move on in every state, also while paused.
    for (Projectile& shot : projectiles) {
        if (worldRules.wind) shot.acceleration.x = windOnShot(wind, shot.acceleration.y);
        shot.update(dt);
    }
    burstClusters(); // only the specials rule brings clusters
    for (Bonus& bonus : bonuses) {
        if (worldRules.wind) driftBonus(bonus, dt);
        bonus.update(dt);
        bonus.landOn(ground.heightAt(bonus.x));
    }
    if (state == Playing && !paused)
        playRound();
    else if (state == RoundOver)
        hopWinner();
}

// Where everything was before this tick, for drawing between the last two ticks.
void World::rememberPositions() {
    for (Player& p : players)
        p.previousX = p.x, p.previousY = p.y;
    for (Projectile& shot : projectiles)
        shot.previousX = shot.x, shot.previousY = shot.y;
    for (Bonus& bonus : bonuses)
        bonus.previousY = bonus.y;
}

void World::playRound() {
    if (worldRules.wind) changeWind();
    if (worldRules.suddenDeath) runSuddenDeath();
    trySpawnBonus();
    for (int i = 0; i < 2; ++i)
        walk(i);
    for (int i = 0; i < 2; ++i)
        aim(i);
    for (int i = 0; i < 2; ++i)
        charge(i);
    testProjectiles();
    endRoundIfDecided();
    pickUpBonuses();
}

void World::walk(int i) {
    Player& p = players[i];
    if (moveLeft[i] || moveRight[i]) {
        const float direction = moveLeft[i] ? -1.0f : 1.0f; // left wins when both are held
        movePlayer(p, p.speed * Player::walkFactor * direction * float(tickSeconds));
        p.setAnimation(Player::walkAnimation);
    } else {
        if (!p.inAir) p.setAnimation(Player::standAnimation);
        movePlayer(p, 0); // lands a falling player, keeps a standing one on the ground
    }
}

void World::aim(int i) {
    if (aimUp[i])
        aimPlayer(players[i], +1);
    else if (aimDown[i])
        aimPlayer(players[i], -1);
}

// Turns the barrel upwards (+1) or downwards (-1) at Player::aimRate degrees per second.
void World::aimPlayer(Player& p, int direction) {
    const float step = float(direction) * float(tickSeconds) * Player::aimRate;
    if (p.facingRight) {
        p.rotateAim(step);
        if (p.aimAngle > 90) p.aimAngle = 90;
        if (p.aimAngle < -90) p.aimAngle = -90;
    } else {
        p.rotateAim(-step);
        if (p.aimAngle > 270) p.aimAngle = 270;
        if (p.aimAngle < 90) p.aimAngle = 90;
    }
}

// Power rises by one unit per second of holding and falls as fast otherwise; setPower refuses
// the step that would leave 0.1..1.
void World::charge(int i) {
    Player& p = players[i];
    const float step = float(tickSeconds);
    if (!fireHeld[i])
        p.setPower(p.power - step);
    else if (p.ammo > 0 && p.cooldown < 0.0f)
        p.setPower(p.power + step);
}

void World::movePlayer(Player& p, float dx) {
    float nx = p.x + Player::moveScale * dx;
    if (nx > fieldRight) nx = rightEdge;
    if (nx < leftEdge) nx = leftEdge;
    const float height = ground.heightAt(nx);
    float ny = p.y;
    if (!p.inAir) {
        ny = height;
    } else if (p.y < height) {
        p.inAir = false;
        p.jumpCount = 0;
        report({WorldEvent::PlayerLanded, int8_t(p.index)});
        ny = height;
    }
    p.setPosition(nx, ny);

    const Player& other = players[&p == &players[0] ? 1 : 0];
    const bool faceRight = other.x >= p.x;
    if (faceRight != p.facingRight) {
        p.aimAngle = 180 - p.aimAngle; // the barrel is mirrored with the body
        p.facingRight = faceRight;
    }
}

// Each shot, in firing order, meets the shooter's opponent and then the ground; a shot that
// strikes is removed and the walk goes on with the next one.
void World::testProjectiles() {
    for (size_t i = 0; i < projectiles.size();) {
        if (strike(projectiles[i]))
            projectiles.erase(projectiles.begin() + long(i));
        else
            ++i;
    }
}

// True when the shot hit the opponent of its owner or went below the ground (ShotRules). The hit
// wins when both happen in the same tick; a bouncing rocket's first touch of the ground bounces it.
bool World::strike(Projectile& shot) {
    Player& target = players[shot.owner == 1 ? 0 : 1]; // never the shooter
    switch (ShotRules::meet(shot, ground, target.x, target.y)) {
    case ShotRules::Meeting::Hit:
        hitPlayer(target, shot);
        return true;
    case ShotRules::Meeting::Landed:
        landShot(shot, shot.y);
        return true;
    case ShotRules::Meeting::Bounced:
        bounceShot(shot);
        return false;
    default:
        return false;
    }
}

// A dirt bomb raises its heap where it lands; any other shot explodes, digging its crater when
// the rule is on.
void World::landShot(const Projectile& shot, float height) {
    WorldEvent landed{WorldEvent::ShotLanded, int8_t(shot.owner), 0, shot.x, height};
    landed.shot = shot.serial;
    landed.trailId = shot.trailId;
    landed.special = shot.kind;
    report(landed);
    if (shot.kind == DirtBomb)
        raiseHeap(shot.x, height);
    else if (worldRules.craters)
        digCrater(shot, height);
}

void World::bounceShot(const Projectile& shot) {
    WorldEvent bounced{WorldEvent::ShotBounced, int8_t(shot.owner), 0, shot.x, shot.y};
    bounced.shot = shot.serial;
    bounced.special = shot.kind;
    report(bounced);
}

// The heap needs the fine ground, which it makes without the crater rule too (for this round).
// A standing player is lifted onto it with its next step (movePlayer), one in the air lands on it.
void World::raiseHeap(float x, float height) {
    if (!ground.isFine()) ground.refine();
    ground.raise(x, height, ShotRules::heapRadius);
}

// A cluster bomb that has begun to fall becomes its five bomblets, in its place in the list.
void World::burstClusters() {
    for (size_t i = 0; i < projectiles.size(); ++i) {
        if (!ShotRules::bursts(projectiles[i])) continue;
        const Projectile cluster = projectiles[i];
        Projectile bomblets[ShotRules::bombletCount];
        ShotRules::burst(cluster, bomblets);
        WorldEvent burst{WorldEvent::ShotBurst, int8_t(cluster.owner), 0, cluster.x, cluster.y};
        burst.shot = nextShotSerial;
        burst.trailId = cluster.trailId;
        burst.special = cluster.kind;
        for (Projectile& b : bomblets)
            b.serial = nextShotSerial++;
        projectiles[i] = bomblets[0];
        projectiles.insert(projectiles.begin() + long(i) + 1, bomblets + 1,
                           bomblets + ShotRules::bombletCount);
        i += ShotRules::bombletCount - 1;
        report(burst);
    }
}

void World::hitPlayer(Player& target, const Projectile& shot) {
    target.setHealth(target.health - (suddenDeath ? 2 : 1));
    WorldEvent hit{WorldEvent::PlayerHit, int8_t(target.index), 0, target.x, target.y};
    hit.shot = shot.serial;
    hit.trailId = shot.trailId;
    hit.special = shot.kind;
    report(hit);
    target.jump(shot.x < target.x ? knockBackX : -knockBackX, knockBackY); // refused after three jumps
}

void World::endRoundIfDecided() {
    Player &blue = players[0], &red = players[1];
    if (state != Playing || (blue.health >= 0 && red.health >= 0)) return;
    winner = blue.health < 0 ? 1 : 0; // red wins when both fall in the same tick
    blue.setAnimation(Player::deathAnimation);
    red.setAnimation(Player::deathAnimation);
    state = RoundOver;
    report({WorldEvent::RoundWon, int8_t(winner)});
}

// Play time moves in ticks: the first tick at or after the interval (to half a tick, so that the
// rounding of a sum of ticks does not hold a bonus back by one) spawns.
void World::trySpawnBonus() {
    if (suddenDeath) return; // no more gifts
    if (playTime - lastSpawnTime < bonusSeconds - tickSeconds / 2) return;
    lastSpawnTime = playTime;
    // The first kind is random; after it the kinds alternate (with specials: take turns).
    int kind;
    if (worldRules.specials) {
        kind = lastKind < 0 ? random.below(3) : (lastKind + 1) % 3;
    } else {
        do
            kind = random.below(2);
        while (kind == lastKind);
    }
    lastKind = kind;
    const float x = float(random.below(1000)) * 20 * 0.001f; // 0 to 19.98 in steps of 0.02
    const int special = kind == SpecialCrate ? firstSpecial + random.below(specialCount) : OrdinaryShot;
    bonuses.emplace_back(kind, x, ground.heightAt(x) + bonusDropHeight, special);
}

// Blue is asked first, so blue takes a bonus both players touch.
void World::pickUpBonuses() {
    for (size_t i = 0; i < bonuses.size();) {
        const Bonus& bonus = bonuses[i];
        Player* taker = nullptr;
        for (Player& p : players) {
            if (p.isTouching(bonus.x, bonus.y, bonusReach)) {
                taker = &p;
                break;
            }
        }
        if (!taker) {
            ++i;
            continue;
        }
        giveBonus(*taker, bonus);
        bonuses.erase(bonuses.begin() + long(i));
    }
}

// The limits may refuse the gift; the bonus is taken all the same. A crate's special replaces any
// the player held.
void World::giveBonus(Player& p, const Bonus& bonus) {
    if (bonus.kind == Ammo)
        p.setAmmo(p.ammo + 1);
    else if (bonus.kind == SpecialCrate)
        p.special = bonus.special;
    else
        p.setHealth(p.health + 1);
    WorldEvent taken{WorldEvent::BonusTaken, int8_t(p.index), int8_t(bonus.kind)};
    taken.special = uint8_t(bonus.special);
    report(taken);
}

// The round is over: the winner hops about at random, the loser comes down and stays down.
void World::hopWinner() {
    if (winner < 0) return;
    Player& hopper = players[winner];
    const float direction = random.below(2) ? -1.0f : 1.0f;
    if (!hopper.inAir) {
        hopper.jump(direction * winnerHopX, winnerHopY);
        report({WorldEvent::Jumped, int8_t(winner)});
    }
    movePlayer(hopper, 0);
    movePlayer(players[1 - winner], 0);
}

float World::windLimit(int windRule) {
    const float bombFall = -bombGravity * Projectile::verticalScale; // world units per second squared
    return windRule >= 2 ? bombFall / 2 : windRule == 1 ? bombFall / 4 : 0.0f;
}

float World::windOnShot(float wind, float gravity) {
    const float share = gravity == rocketGravity ? rocketWindShare : 1.0f;
    return wind * share / Projectile::horizontalScale;
}

// A round starts with a wind anywhere within its range.
void World::blowWind() {
    wind = windLimit(worldRules.wind) * float(random.below(2001) - 1000) * 0.001f;
    nextWindChange = playTime + windChangeSeconds;
}

// Every windChangeSeconds of play (to half a tick, as bonuses) the wind changes by up to half its
// range either way, kept within its range.
void World::changeWind() {
    if (playTime < nextWindChange - tickSeconds / 2) return;
    nextWindChange += windChangeSeconds;
    const float limit = windLimit(worldRules.wind);
    const float step = limit * 0.5f * float(random.below(2001) - 1000) * 0.001f;
    wind = std::min(limit, std::max(-limit, wind + step));
}

// A falling bonus is carried sideways by the wind, never off the field.
void World::driftBonus(Bonus& bonus, float dt) const {
    if (!bonus.falling) return;
    bonus.x = std::min(bonusRightEdge, std::max(0.0f, bonus.x + dt * wind * bonusDriftSeconds));
}

// The ground around the impact is dug away; a player standing on what went falls onto what is
// left (bonuses drop by their own landing rule).
void World::digCrater(const Projectile& shot, float height) {
    const float radius = shot.kind == Bomblet                   ? ShotRules::bombletCrater
                         : shot.acceleration.y == rocketGravity ? rocketCrater
                                                                : bombCrater;
    ground.dig(shot.x, height, radius);
    for (Player& p : players) {
        if (p.inAir || !(p.y > ground.heightAt(p.x))) continue;
        p.inAir = true;
        p.jumpVelocity = {0, 0};
    }
}

// After the rules' seconds of play in a round: hits cost double, no bonus drops, and every
// refillSeconds a player out of shots gets one back, so the round comes to an end.
void World::runSuddenDeath() {
    if (!suddenDeath) {
        if (playTime - roundStartTime < double(worldRules.suddenDeath) - tickSeconds / 2) return;
        suddenDeath = true;
        nextRefill = playTime + refillSeconds;
        report({WorldEvent::SuddenDeath});
        return;
    }
    if (playTime < nextRefill - tickSeconds / 2) return;
    nextRefill += refillSeconds;
    for (Player& p : players) {
        if (p.ammo > 0) continue;
        p.setAmmo(1);
        report({WorldEvent::AmmoRefilled, int8_t(p.index)});
    }
}

uint64_t World::stateHash() const {
    Hasher h;
    h.add(state), h.add(tickCount), h.add(playTime), h.add(paused), h.add(projectileGravity), h.add(winner);
    for (const Player& p : players)
        addPlayer(h, p);
    h.add(uint64_t(projectiles.size()));
    for (const Projectile& s : projectiles) {
        h.add(s.x), h.add(s.y), h.add(s.vx), h.add(s.vy), h.add(s.acceleration.y), h.add(s.owner);
        h.add(s.serial);
    }
    h.add(uint64_t(bonuses.size()));
    for (const Bonus& b : bonuses)
        h.add(b.kind), h.add(b.x), h.add(b.y), h.add(b.falling), h.add(b.vy), h.add(b.age);
    for (int i = 0; i < Ground::sampleCount; ++i)
        h.add(ground.sample(i));
    for (int i = 0; i < 2; ++i) {
        h.add(moveLeft[i]), h.add(moveRight[i]), h.add(aimUp[i]), h.add(aimDown[i]), h.add(fireHeld[i]);
        h.add(lastAimUpPress[i]);
    }
    h.add(lastSpawnTime), h.add(lastKind), h.add(random.stateValue()), h.add(nextShotSerial);
    // The added rules' state only where a rule is on, so the classic game's hash stays as it was.
    if (worldRules.wind) {
        h.add(wind), h.add(nextWindChange);
        for (const Projectile& s : projectiles)
            h.add(s.acceleration.x);
    }
    if (worldRules.craters) {
        h.add(ground.isFine());
        for (int k = 0; k < ground.pointCount(); ++k)
            h.add(ground.pointY(k));
    }
    if (worldRules.suddenDeath) h.add(roundStartTime), h.add(suddenDeath), h.add(nextRefill);
    if (worldRules.specials) {
        for (const Player& p : players)
            h.add(p.special);
        for (const Projectile& s : projectiles)
            h.add(s.kind), h.add(s.bounced), h.add(s.radius);
        for (const Bonus& b : bonuses)
            h.add(b.special);
        if (!worldRules.craters) { // a dirt bomb's heap makes the ground fine without the crater rule
            h.add(ground.isFine());
            for (int k = 0; ground.isFine() && k < ground.pointCount(); ++k)
                h.add(ground.pointY(k));
        }
    }
    return h.value();
}
