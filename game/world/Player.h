#pragma once
// One of the two duellists: where its feet are, where its barrel points, its health, ammunition,
// shot power and jumps, and its tinted animated character. The record keeps its own limits
// (power, health, ammunition, jumps); walking, aiming and facing are the game's rules, since they
// need the terrain and the opponent. Positions in world units (0..20), angles in degrees
// counter-clockwise from +x, times in seconds.
#include <memory>

class Md2Model;
class ObjMesh;

class Player {
public:
    static const int maxAmmo = 15;
    static const int maxJumps = 3; // jumps (hops and knock-backs included) before a landing
    static constexpr float minPower = 0.1f, maxPower = 1.0f;
    static constexpr float gravity = 10.0f;     // units per second squared, while in the air
    static constexpr float cooldownTime = 0.5f; // seconds after a shot
    static constexpr float touchMargin = 0.2f;  // isTouching reaches this much beyond the radius
    static constexpr float muzzleHeight = 0.3f; // the barrel (and a shot leaving it) above the feet
    static constexpr float aimRate = 200;       // degrees per second the barrel turns while held
    // Walking: a held key moves speed x walkFactor x moveScale units per second.
    static constexpr float walkFactor = 1.1f * 0.2f;
    static constexpr float moveScale = 3;
    static constexpr double doubleTapSeconds = 0.3; // a second aim-up press this soon jumps
    // Model animations the game selects.
    static const int standAnimation = 0, walkAnimation = 2, deathAnimation = 14;

    // At (0, 0), index -1, facing right, with the round-start values of reset().
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The character model (with animation 2) and the two meshes; needs the GL context.
    // A file that cannot be loaded leaves its model out: the player then draws only its barrel.
    void loadAssets();
    // Round-start values: colour by index, startHealth, full ammunition, power 0.1, aim 0, no
    // jumps, speed 2, ready to fire, no special.
    void reset();
    void setPosition(float newX, float newY);
    void rotateAim(float degrees);
    void setPower(float p);    // kept only within [0.1, 1]; otherwise power is unchanged
    void setHealth(int value); // kept only up to maxHealth
    void setAmmo(int value);   // kept only up to 15
    // Takes off with (vx, vy) units per second unless three jumps were made since the last landing.
    void jump(float vx, float vy);
    void startCooldown();
    // One tick of dt seconds: cooldown, flight under gravity (landing is the world's).
    void update(float dt);
    // The model's animation: the one the rules chose (when it changed), then dt seconds of it.
    void animate(float dt);
    // True when the point lies strictly closer than r + 0.2 to the feet.
    bool isTouching(float px, float py, float r) const;
    // The same test for feet at (feetX, feetY).
    static bool touches(float feetX, float feetY, float px, float py, float r);
    // The character tinted (r, g, b), mirrored when facing left, and the barrel in the player's
    // own colour, at `between` (0..1) of the way from the last tick's place to this one's.
    // Expects texturing off; leaves the modelview stack as it found it.
    void draw(float r, float g, float b, float between = 1);
    // The rules' choice of animation; the model shows it from the next animate().
    void setAnimation(int chosen);
    // Shows model animation `shown` now (the debug key); ignored without a model or out of range.
    void showAnimation(int shown);
    int animationCount() const; // 0 without a model

    int index = -1; // 0 blue, 1 red
    float x = 0, y = 0;
    float previousX = 0, previousY = 0; // where the feet were before the last tick
    float aimAngle = 0;                 // facing right within [-90, 90], facing left within [90, 270]
    int health = 0;
    float power = minPower;
    float speed = 2.0f;
    int ammo = maxAmmo;
    float cooldown = -1.0f; // a shot may be charged or fired only while below 0
    struct Velocity {
        float x, y;
    } jumpVelocity = {0, 0};
    bool inAir = false;
    int jumpCount = 0; // jumps since the last landing, 0..3
    bool facingRight = true;
    float colour[3] = {1, 0, 0};
    int animation = walkAnimation; // the rules' choice
    int startHealth, maxHealth;    // the round's rules (config.ini start_health, max_health)
    int special = 0;               // the ShotKind of the special its next shot is (0: none)
    std::unique_ptr<Md2Model> model;
    std::unique_ptr<ObjMesh> vehicle, wheel; // loaded and kept, never drawn

private:
    void drawBarrel(float atX, float atY) const;
    int animationShown = -1; // the rules' choice the model last took
};
