/*
 * Predicts where a shot ends by stepping a real Projectile under the shared shot rules. fly builds
 * the projectile and makes the first step, follow alternates testing and stepping until a hit, a
 * landing or the time limit, and scatter calls follow again for each bomblet of a burst, keeping
 * the best outcome.
 */
#include "game/FlightSimulator.h"

#include "game/world/Ground.h"
#include "game/world/Projectile.h"
#include "game/world/ShotRules.h"
#include "game/world/World.h"

#include <cmath>

FlightSimulator::Outcome FlightSimulator::fly(const Launch& launch, float targetX, float targetY,
                                              float dt) const {
    Projectile shot;
    shot.x = launch.x, shot.y = launch.y, shot.vx = launch.vx, shot.vy = launch.vy;
    shot.kind = uint8_t(launch.kind);
    shot.bounced = launch.bounced;
    shot.radius = ShotRules::radiusOf(launch.kind);
    shot.acceleration = {World::windOnShot(launch.wind, launch.ay), launch.ay};
    // Written as a negation so that NaN is turned away too; a dt above maxSeconds would leave no
    // whole step to fly.
    if (!(dt > 0) || maxSeconds < dt) {
        Outcome unflown;
        unflown.x = shot.x, unflown.y = shot.y;
        return unflown;
    }
    shot.update(dt); // a shot is tested after each step of its flight
    return follow(shot, 1, targetX, targetY, dt);
}

FlightSimulator::Outcome FlightSimulator::follow(Projectile shot, int step, float targetX, float targetY,
                                                 float dt) const {
    Outcome outcome;
    // With dt 0.5 this is 30: the shot is tested after step 30, then ++step gives 31 and ends the
    // flight at 15 seconds.
    const int steps = int(maxSeconds / dt);
    for (;;) {
        outcome.seconds = float(step) * dt;
        if (ShotRules::bursts(shot)) return scatter(shot, step, targetX, targetY, dt);
        const ShotRules::Meeting meeting = ShotRules::meet(shot, ground, targetX, targetY);
        outcome.hit = meeting == ShotRules::Meeting::Hit;
        outcome.landed = meeting == ShotRules::Meeting::Landed;
        if (outcome.hit || outcome.landed || ++step > steps) break;
        shot.update(dt);
    }
    outcome.x = shot.x;
    outcome.y = shot.y;
    return outcome;
}

// The bomblets fly on from the burst: the outcome is one that hits, or else the one that came
// down nearest the target.
FlightSimulator::Outcome FlightSimulator::scatter(const Projectile& cluster, int step, float targetX,
                                                  float targetY, float dt) const {
    Projectile bomblets[ShotRules::bombletCount];
    ShotRules::burst(cluster, bomblets);
    Outcome best;
    for (const Projectile& bomblet : bomblets) {
        const Outcome outcome = follow(bomblet, step, targetX, targetY, dt);
        const bool nearer = std::fabs(outcome.x - targetX) < std::fabs(best.x - targetX);
        // The first hit is kept and beats any landing; among landings the smaller horizontal
        // distance wins, so 1 unit away replaces 3. The first landing is taken without comparing,
        // as best.x is still only its default 0.
        if (outcome.hit ? !best.hit : !best.hit && outcome.landed && (!best.landed || nearer)) best = outcome;
    }
    return best;
}
