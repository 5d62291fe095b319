// The character's animations: key poses at the game's three frames per second. Every animation loops in
// the game, so each one ends near where it starts, except the death, which ends lying still for a while.
#include "models/Character.h"

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

// Sets a leg's joints with the foot at the given angle to the ground (positive: toes up).
void setLeg(Pose& p, int side, float hip, float knee, float footToGround = 0) {
    p.leg[side] = {hip, knee, footToGround - p.lean - hip - knee};
}

void setArm(Pose& p, int side, float shoulder, float elbow) {
    p.arm[side] = {shoulder, elbow, 0};
}

// Feet flat after a change of lean.
void flattenFeet(Pose& p) {
    for (int side = 0; side < 2; ++side)
        setLeg(p, side, p.leg[side].upper, p.leg[side].lower);
}

// Ready stance: weight on both feet, both hands forward at the height the game draws the gun barrel.
Pose ready() {
    Pose p;
    setLeg(p, 0, 12, -14);
    setLeg(p, 1, -10, -8);
    setArm(p, 0, 18, 58);
    setArm(p, 1, 34, 42);
    return p;
}

// Standing to attention: legs together, arms down.
Pose attention() {
    Pose p;
    setLeg(p, 0, 2, -2);
    setLeg(p, 1, -2, -1);
    setArm(p, 0, 2, 6);
    setArm(p, 1, -2, 6);
    return p;
}

// Kneeling on the far knee, near foot planted.
Pose kneeling() {
    Pose p;
    p.spine = -6;
    setLeg(p, 0, 72, -110);
    setLeg(p, 1, -12, -86, -40);
    setArm(p, 0, 24, 62);
    setArm(p, 1, 40, 44);
    return p;
}

float wave(int frame, int count, float phase = 0) {
    return std::sin(2 * pi * (float(frame) / count + phase));
}

Animation stand() {
    Animation a{"stand", {}};
    for (int f = 0; f < 6; ++f) {
        float b = wave(f, 6);
        Pose p = ready();
        setLeg(p, 0, 12 + 4 * b, -14 - 8 * b);
        setLeg(p, 1, -10 + 4 * b, -8 - 8 * b);
        p.spine = 1.5f * b;
        p.neck = -2.5f * b;
        setArm(p, 0, 18 - 3 * b, 58 + 4 * b);
        setArm(p, 1, 34 - 3 * b, 42 + 4 * b);
        a.frames.push_back(p);
    }
    return a;
}

// A stepping cycle: thighs swing opposite, the swinging knee bends, arms swing against the legs.
Animation gait(const char* name, int frames, float swing, float kneeBend, float kneeSwing, float armSwing,
               float elbow, float lean, float bounce) {
    Animation a{name, {}};
    for (int f = 0; f < frames; ++f) {
        Pose p;
        p.lean = lean;
        p.spine = lean * 0.5f;
        for (int side = 0; side < 2; ++side) {
            float s = wave(f, frames, 0.25f + 0.5f * side); // thigh forward when positive
            float c = wave(f, frames, 0.5f + 0.5f * side);  // swinging forward when positive
            float hip = swing * s - lean;
            float knee = -kneeBend - kneeSwing * std::fmax(0.0f, c);
            float toe = s > 0 ? 12 * s : 22 * s;
            setLeg(p, side, hip, knee, toe - 10 * std::fmax(0.0f, c));
            setArm(p, side, -armSwing * s - lean * 0.5f, elbow);
        }
        p.lift = bounce * std::fabs(wave(f, frames, 0.0f));
        a.frames.push_back(p);
    }
    return a;
}

Animation jump() {
    Animation a{"jump", {}};
    Pose crouch = ready();
    crouch.spine = -14;
    setLeg(crouch, 0, 58, -92);
    setLeg(crouch, 1, 40, -88);
    setArm(crouch, 0, -40, 30);
    setArm(crouch, 1, -30, 30);
    Pose launch = attention();
    launch.lift = 6;
    setLeg(launch, 0, 4, -2, -40);
    setLeg(launch, 1, -6, -4, -45);
    setArm(launch, 0, 160, 10);
    setArm(launch, 1, 150, 20);
    Pose tuck = ready();
    tuck.lift = 22;
    tuck.spine = -10;
    setLeg(tuck, 0, 95, -120, -10);
    setLeg(tuck, 1, 80, -115, -20);
    setArm(tuck, 0, 70, 40);
    setArm(tuck, 1, 60, 50);
    Pose drop = tuck;
    drop.lift = 16;
    setLeg(drop, 0, 40, -40, -20);
    setLeg(drop, 1, 25, -50, -25);
    setArm(drop, 0, 100, 20);
    setArm(drop, 1, 90, 20);
    Pose land = crouch;
    land.spine = -8;
    setArm(land, 0, 50, 40);
    setArm(land, 1, 60, 30);
    a.frames = {crouch, launch, tuck, drop, land, ready()};
    return a;
}

Animation pain() {
    Animation a{"pain", {}};
    Pose hit = ready();
    hit.lean = 10;
    hit.spine = 14;
    hit.neck = 24;
    setLeg(hit, 0, 22, -8);
    setLeg(hit, 1, -14, -12);
    setArm(hit, 0, 70, 30);
    setArm(hit, 1, 95, 20);
    Pose hunch = ready();
    hunch.spine = -22;
    hunch.neck = -14;
    setLeg(hunch, 0, 18, -30);
    setLeg(hunch, 1, -4, -28);
    setArm(hunch, 0, 20, 100);
    setArm(hunch, 1, 30, 95);
    Pose recover = ready();
    recover.spine = -8;
    recover.neck = -6;
    a.frames = {hit, hunch, recover, ready()};
    return a;
}

Animation waveHand() {
    Animation a{"wave", {}};
    // The hand waves up and down in front of the face, clear of the big helmet.
    float shoulders[] = {60, 80, 84, 80, 84, 60};
    float elbows[] = {30, 70, 36, 70, 36, 30};
    for (int f = 0; f < 6; ++f) {
        Pose p = attention();
        p.neck = 8;
        p.spine = 3;
        setArm(p, 0, shoulders[f], elbows[f]);
        setArm(p, 1, 4, 10);
        a.frames.push_back(p);
    }
    return a;
}

// Hands on the hips, laughing back and forth, then beckoning the other one over.
Animation taunt() {
    Animation a{"taunt", {}};
    float spines[] = {0, 14, -8, 16, 2, 2};
    float necks[] = {0, 22, -12, 24, 6, 6};
    for (int f = 0; f < 6; ++f) {
        Pose p = attention();
        p.spine = spines[f];
        p.neck = necks[f];
        setLeg(p, 0, 10, -6);
        setLeg(p, 1, -10, -4);
        setArm(p, 0, -34, 96);
        setArm(p, 1, -30, 92);
        if (f == 4) setArm(p, 0, 84, 4);
        if (f == 5) setArm(p, 0, 84, 80);
        a.frames.push_back(p);
    }
    return a;
}

Animation salute() {
    Animation a{"salute", {}};
    Pose up = attention();
    setArm(up, 0, 100, 98);
    Pose rising = attention();
    setArm(rising, 0, 60, 70);
    Pose nod = up;
    nod.neck = -5;
    a.frames = {attention(), rising, up, up, nod, rising};
    return a;
}

Animation point() {
    Animation a{"point", {}};
    Pose aim = ready();
    aim.spine = -6;
    aim.neck = 10;
    setLeg(aim, 0, 24, -10);
    setLeg(aim, 1, -12, -4);
    setArm(aim, 0, 105, 0);
    setArm(aim, 1, 20, 90);
    Pose jab = aim;
    jab.spine = -10;
    setArm(jab, 0, 95, -4);
    Pose raise = ready();
    setArm(raise, 0, 60, 30);
    a.frames = {ready(), raise, aim, jab, aim};
    return a;
}

Animation crouch() {
    Animation a{"crouch", {}};
    for (int f = 0; f < 4; ++f) {
        float b = wave(f, 4);
        Pose p = kneeling();
        p.spine = -6 + 2 * b;
        p.neck = -2 * b;
        setArm(p, 0, 24 - 3 * b, 62 + 4 * b);
        a.frames.push_back(p);
    }
    return a;
}

Animation crouchWalk() {
    Animation a{"crouchwalk", {}};
    for (int f = 0; f < 4; ++f) {
        Pose p;
        p.spine = -22;
        p.neck = 12;
        for (int side = 0; side < 2; ++side) {
            float s = wave(f, 4, 0.25f + 0.5f * side);
            float c = wave(f, 4, 0.5f + 0.5f * side);
            setLeg(p, side, 62 + 24 * s, -108 + 14 * s - 18 * std::fmax(0.0f, c), 8 * s);
        }
        setArm(p, 0, 30, 58);
        setArm(p, 1, 44, 42);
        a.frames.push_back(p);
    }
    return a;
}

Animation crouchPain() {
    Animation a{"crouchpain", {}};
    Pose hit = kneeling();
    hit.spine = 18;
    hit.neck = 26;
    setArm(hit, 0, 80, 30);
    setArm(hit, 1, 100, 20);
    Pose hunch = kneeling();
    hunch.spine = -30;
    hunch.neck = -16;
    setArm(hunch, 0, 20, 100);
    setArm(hunch, 1, 30, 100);
    Pose recover = kneeling();
    recover.spine = -14;
    a.frames = {hit, hunch, recover, kneeling()};
    return a;
}

// Knocked onto the back, rolling over the shoulders and springing up again.
Animation fallBack() {
    Animation a{"fallback", {}};
    Pose hit = ready();
    hit.lean = 16;
    hit.neck = 20;
    setArm(hit, 0, 80, 30);
    setArm(hit, 1, 110, 20);
    flattenFeet(hit);
    Pose tip = hit;
    tip.lean = 40;
    tip.x = -2;
    setLeg(tip, 0, 30, -40, 20);
    setLeg(tip, 1, 10, -50, 10);
    setArm(tip, 0, 130, 30);
    setArm(tip, 1, 150, 20);
    Pose sit = tip;
    sit.lean = 55;
    sit.x = -4;
    sit.spine = -20;
    setLeg(sit, 0, 40, -30, 30);
    setLeg(sit, 1, 50, -60, 30);
    setArm(sit, 0, 60, 20);
    setArm(sit, 1, 40, 30);
    Pose back = sit;
    back.lean = 88;
    back.x = -2;
    back.spine = 0;
    back.neck = -20;
    setLeg(back, 0, 50, -20, 40);
    setLeg(back, 1, 60, -50, 40);
    setArm(back, 0, -20, 30);
    setArm(back, 1, -10, 30);
    Pose roll = back;
    roll.lean = 112;
    roll.x = 0;
    roll.spine = -30;
    roll.neck = -30;
    setLeg(roll, 0, 60, -90, 60);
    setLeg(roll, 1, 70, -100, 60);
    Pose rise = kneeling();
    rise.x = -2;
    rise.spine = -24;
    setArm(rise, 0, 40, 40);
    Pose up = ready();
    up.x = 0;
    a.frames = {hit, tip, sit, back, roll, back, rise, up};
    return a;
}

// A back flip: crouch, launch, eight turns of 45 degrees in a tuck, landing.
Animation flip() {
    Animation a{"flip", {}};
    Pose crouch = ready();
    crouch.spine = -16;
    setLeg(crouch, 0, 58, -96);
    setLeg(crouch, 1, 44, -92);
    setArm(crouch, 0, -40, 30);
    setArm(crouch, 1, -30, 30);
    a.frames.push_back(crouch);
    float lifts[] = {8, 22, 32, 36, 36, 32, 24, 12};
    for (int step = 0; step < 8; ++step) {
        Pose p;
        p.lean = 45.0f * step;
        p.lift = lifts[step];
        // Turn about the middle of the tucked body, not about the hips.
        Vec2 middle{6, 4};
        p.x = middle.x - Transform2::make({0, 0}, p.lean).apply(middle).x;
        p.spine = step == 0 ? 8 : -20;
        p.neck = step == 0 ? 10 : -10;
        float tuck = step == 0 ? 0.2f : 1.0f;
        setLeg(p, 0, 10 + 108 * tuck, -10 - 132 * tuck);
        setLeg(p, 1, 4 + 104 * tuck, -8 - 130 * tuck);
        p.leg[0].end = -20;
        p.leg[1].end = -20;
        setArm(p, 0, step == 0 ? 170 : 62, step == 0 ? 10 : 66);
        setArm(p, 1, step == 0 ? 160 : 56, step == 0 ? 10 : 72);
        a.frames.push_back(p);
    }
    Pose land = crouch;
    land.spine = -10;
    setArm(land, 0, 60, 30);
    setArm(land, 1, 70, 30);
    a.frames.push_back(land);
    return a;
}

// Hit, knees give, falls forward onto the face and lies still: the game loops it for the rest of the
// round, so most of its frames are the same still body.
Animation death() {
    Animation a{"death", {}};
    Pose hit = ready();
    hit.lean = 10;
    hit.spine = 16;
    hit.neck = 30;
    setArm(hit, 0, 120, 30);
    setArm(hit, 1, 140, 20);
    flattenFeet(hit);
    Pose buckle = ready();
    buckle.spine = -10;
    buckle.neck = -20;
    setLeg(buckle, 0, 34, -70);
    setLeg(buckle, 1, 20, -74);
    setArm(buckle, 0, 30, 20);
    setArm(buckle, 1, 40, 20);
    Pose kneel;
    kneel.spine = -20;
    kneel.neck = -30;
    setLeg(kneel, 0, 8, -92, -70);
    setLeg(kneel, 1, 2, -90, -70);
    setArm(kneel, 0, 10, 10);
    setArm(kneel, 1, 16, 10);
    Pose topple = kneel;
    topple.lean = -50;
    topple.x = 4;
    topple.spine = -10;
    topple.neck = 10;
    setLeg(topple, 0, 52, -92, -70);
    setLeg(topple, 1, 46, -90, -70);
    setArm(topple, 0, 110, 20);
    setArm(topple, 1, 90, 30);
    Pose down;
    down.lean = -90;
    down.x = 4;
    down.neck = 20;
    setLeg(down, 0, 4, -30, -90);
    setLeg(down, 1, 0, -8, -90);
    setArm(down, 0, 150, 20);
    setArm(down, 1, 30, 20);
    Pose still = down;
    still.neck = 8;
    setLeg(still, 0, 6, -40, -90);
    setLeg(still, 1, -2, -4, -90);
    a.frames = {hit, buckle, kneel, topple, down};
    for (int f = 0; f < 45; ++f)
        a.frames.push_back(still);
    return a;
}

} // namespace

std::vector<Animation> characterAnimations() {
    return {stand(),
            gait("run", 6, 42, 30, 70, 45, 90, -12, 4),
            gait("walk", 4, 28, 8, 45, 28, 40, -3, 0),
            jump(),
            pain(),
            waveHand(),
            taunt(),
            salute(),
            point(),
            crouch(),
            crouchWalk(),
            crouchPain(),
            fallBack(),
            flip(),
            death()};
}
