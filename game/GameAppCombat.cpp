// The game application's combat: shots fired, flown and landed on the opponent or the ground, and
// the bonuses that drop onto the field and are picked up.
#include "game/GameApp.h"

#include "game/gui/Gui.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include <cstdlib>

namespace {

const float hitScorchSize = 0.3f;                 // scorch under a hit player (fades in 11 s)
const float groundScorchSize = 0.2f;              // scorch of a ground impact (fades in 17 s)
const float bloodSize = 0.1f;                     // blood under a hit player (fades in 33 s)
const int hitSmokeLevel = 3;                      // a hit player trails fast-fading smoke until it lands
const float knockBackX = 2.0f, knockBackY = 8.0f; // units per second, away from the shot
const double bonusSeconds = 25.0;                 // of play time between two bonuses
const float bonusDropHeight = 3.0f;               // above the ground where a bonus appears
const float bonusReach = 0.2f;                    // with the player's 0.2: taken closer than 0.4

} // namespace

void GameApp::fire(Player& p, float dirX, float dirY) {
    auto shot = std::make_unique<Projectile>();
    shot->owner = p.index;
    shot->x = p.x;
    shot->y = p.y + Player::muzzleHeight;
    shot->vx = p.power * dirX;
    shot->vy = p.power * dirY;
    shot->acceleration = {0, projectileGravity};
    p.startCooldown();
    p.setAmmo(p.ammo - 1);
    gui->setAmmo(players[0].ammo, players[1].ammo);
    // The trail starts at the feet and joins the shot at its first move.
    shot->trailId = effects->newTrail(p.x, p.y);
    projectiles.push_back(std::move(shot));
    sound.playFire();
}

void GameApp::flyProjectiles(float dt) {
    for (const auto& shot : projectiles) {
        shot->update(dt);
        if (drawnLayers & ShotsLayer) shot->draw();
        if (shot->trailId != -1) effects->moveTrail(shot->trailId, shot->x, shot->y);
    }
}

// Each shot, in firing order, meets the shooter's opponent and then the ground; a shot that
// strikes is removed and the walk goes on with the next one.
void GameApp::testProjectiles() {
    for (size_t i = 0; i < projectiles.size();) {
        if (strike(*projectiles[i]))
            projectiles.erase(projectiles.begin() + long(i));
        else
            ++i;
    }
}

// True when the shot hit the opponent of its owner or went below the ground, with the effects and
// sounds of that started. The hit wins when both happen in the same frame.
bool GameApp::strike(Projectile& shot) {
    Player& target = players[shot.owner == 1 ? 0 : 1]; // never the shooter
    const float ground = terrain->heightAt(shot.x);
    if (target.isTouching(shot.x, shot.y, shot.radius))
        hitPlayer(target, shot);
    else if (shot.y < ground)
        explodeOnGround(shot, ground);
    else
        return false;
    if (shot.trailId != -1) effects->endTrail(shot.trailId); // the trail lives 3 seconds more
    return true;
}

void GameApp::hitPlayer(Player& target, const Projectile& shot) {
    target.setHealth(target.health - 1);
    effects->addScorch(target.x, target.y, hitScorchSize);
    effects->setPlayerSmoke(target.index, hitSmokeLevel);
    effects->playerBurst(target.index);
    effects->addBlood(target.x, target.y, bloodSize);
    target.jump(shot.x < target.x ? knockBackX : -knockBackX, knockBackY); // refused after three jumps
    sound.playExplosion();
    sound.playHit();
}

void GameApp::explodeOnGround(Projectile& shot, float ground) {
    shot.y = ground;
    effects->addScorch(shot.x, ground, groundScorchSize);
    effects->addExplosion(shot.x, ground);
    sound.playExplosion();
}

void GameApp::trySpawnBonus() {
    if (playTime - lastSpawnTime < bonusSeconds) return;
    lastSpawnTime = playTime;
    // The first kind is random; after it the kinds alternate.
    int kind;
    do
        kind = std::rand() % 2;
    while (kind == lastKind);
    lastKind = kind;
    const float x = float(std::rand() % 1000) * 20 * 0.001f; // 0 to 19.98 in steps of 0.02
    bonuses.push_back(std::make_unique<Bonus>(kind, x, terrain->heightAt(x) + bonusDropHeight));
}

void GameApp::moveBonuses(float dt) {
    for (const auto& bonus : bonuses) {
        bonus->update(dt);
        bonus->landOn(terrain->heightAt(bonus->x));
        if (drawnLayers & BonusesLayer) bonus->draw();
    }
}

// Blue is asked first, so blue takes a bonus both players touch.
void GameApp::pickUpBonuses() {
    for (size_t i = 0; i < bonuses.size();) {
        const Bonus& bonus = *bonuses[i];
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
        sound.playPickup();
    }
}

// The limits may refuse the gift; the bonus is taken all the same.
void GameApp::giveBonus(Player& p, const Bonus& bonus) {
    if (bonus.kind == Ammo) {
        p.setAmmo(p.ammo + 1);
        gui->setAmmo(players[0].ammo, players[1].ammo);
    } else {
        p.setHealth(p.health + 1);
    }
}
