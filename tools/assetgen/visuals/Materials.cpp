// explosion.shader with its frames, and the particle files (msltrail.part, pexp.part, dust.part,
// burstsmoke.part).
// Explosions are drawn 2 x 2 world units with (ONE, ONE_MINUS_SRC_ALPHA), so the frames are stored
// premultiplied: where colour exceeds alpha the fire adds light instead of covering.
#include "common/Files.h"
#include "common/Noise.h"
#include "common/Rng.h"
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/Palette.h"
#include "visuals/Pictures.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int fireFrames = 16;
const float fireFrameSecs = 0.065f; // 16 frames outlast the 1 s explosion, so it never wraps to the flash

// A noise-edged disc, crisp like a cartoon: 1 inside, 0 outside, a 1.5 px soft edge.
float blob(const Noise& noise, float x, float y, float cx, float cy, float radius, float wobble, float seed) {
    if (radius <= 0) return 0;
    float a = std::atan2(y - cy, x - cx);
    float n = float(noise.fbm(std::cos(a) * 1.5f + seed, std::sin(a) * 1.5f + seed * 0.7f, 3)) - 0.5f;
    float edge = radius * (1 + wobble * n * 2);
    return clamp01((edge - std::hypot(x - cx, y - cy)) / 1.5f + 0.5f);
}

// One frame of the fireball, layered like a cartoon: a white flash that gives way to a yellow and
// orange ball, wrapped in dark smoke that rises and thins out. Designed at 4:3 like everything on
// square quads; stored premultiplied, the fire with more colour than coverage so that it glows.
Image fireball(int frame) {
    const int w = 128, h = 96;
    float t = float(frame) / (fireFrames - 1);
    Noise noise(71, 4);
    float grow = 1 - std::pow(1 - std::min(t * 2.2f, 1.0f), 2.0f); // 0 -> 1 over the first 45 %
    float cool = smoothstep(0.25f, 0.8f, t);                       // fire shrinks into the smoke
    float cx = w / 2.0f, cy = h / 2.0f + 2;
    float smokeR = (12 + 19 * grow) * (1 + 0.1f * t), smokeRise = 9 * t * t;
    float orangeR = (12 + 26 * grow) * (1 - cool);
    float yellowR = (9 + 18 * grow) * (1 - smoothstep(0.15f, 0.6f, t));
    float whiteR = (8 + 10 * grow) * (1 - smoothstep(0.0f, 0.3f, t));
    float smokeFade = 1 - smoothstep(0.55f, 1.0f, t);
    Image img(w, h);
    fill(img, [&](float x, float y) {
        // Smoke puffs: several discs around the ball, drifting up and apart with time.
        float smokeCover = blob(noise, x, y, cx, cy - smokeRise, smokeR, 0.18f, 3);
        for (int k = 0; k < 5; ++k) {
            float a = k * 1.26f + 0.4f, spread = smokeR * (0.5f + 0.25f * t);
            float px = cx + std::cos(a) * spread, py = cy - smokeRise + std::sin(a) * spread * 0.8f - 5 * t;
            smokeCover =
                std::max(smokeCover, blob(noise, x, y, px, py, smokeR * (0.42f + 0.05f * k), 0.2f, 5.0f + k));
        }
        float breakUp = clamp01(1.6f - t * 1.8f + float(noise.fbm(x / 14, y / 14 + t * 3, 3)) * 1.2f);
        smokeCover *= breakUp * smokeFade * smoothstep(0.0f, 0.2f, t + 0.05f);
        float shade = 0.75f + 0.25f * clamp01((cy - smokeRise - y) / smokeR + 0.5f);
        Color smokeCol = scaled(mix(rgb(0x6B5A50), rgb(0x3A3436), t), shade);
        float orange = blob(noise, x, y, cx, cy - smokeRise * 0.5f, orangeR, 0.22f, 11);
        float yellow = blob(noise, x, y, cx, cy - smokeRise * 0.4f, yellowR, 0.25f, 17);
        float white = blob(noise, x, y, cx, cy, whiteR, 0.2f, 23);
        Color fire = mix(mix(rgb(0xF2521B), rgb(0xFFC62E), yellow), rgb(0xFFFBE6), white);
        float fireCover = std::max(orange, std::max(yellow, white));
        // Premultiplied "fire over smoke": fire covers 70 % and adds its full colour.
        float fireAlpha = fireCover * 0.7f;
        float alpha = fireAlpha + smokeCover * 0.85f * (1 - fireAlpha);
        Color out{fire.r * fireCover + smokeCol.r * smokeCover * 0.85f * (1 - fireAlpha),
                  fire.g * fireCover + smokeCol.g * smokeCover * 0.85f * (1 - fireAlpha),
                  fire.b * fireCover + smokeCol.b * smokeCover * 0.85f * (1 - fireAlpha), alpha};
        // The first frames add a bright shock ring.
        if (frame < 3) {
            float d = std::fabs(std::hypot(x - cx, (y - cy) * 1.0f) - (16 + frame * 12.0f));
            float ring = std::exp(-d * d / 10) * (1 - frame / 3.0f) * 0.9f;
            out = {out.r + ring, out.g + ring, out.b + ring * 0.8f, std::max(out.a, ring * 0.3f)};
        }
        // Nothing may reach the picture's border, or the quad's edge would show.
        float border = std::min(std::min(x, w - x), std::min(y, h - y));
        float keep = smoothstep(2, 8, border);
        return Color{out.r * keep, out.g * keep, out.b * keep, out.a * keep};
    });
    return resized(img, 128, 128);
}

// Stage 1: an added, rotating and pulsing glow with rays; black at its edges, as the stage clamps.
Image glow() {
    const int size = 128;
    Image img(size, size, {0, 0, 0, 255});
    fill(img, [&](float x, float y) {
        float dx = (x - size / 2.0f) / (size / 2.0f), dy = (y - size / 2.0f) / (size / 2.0f);
        float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        float rays = std::pow(std::fabs(std::cos(a * 3)), 6.0f) * 0.35f +
                     std::pow(std::fabs(std::cos(a * 5 + 0.4f)), 14.0f) * 0.25f;
        float falloff = std::pow(clamp01(1 - r), 2.2f);
        float v = falloff * (0.5f + rays) * clamp01((0.95f - r) * 8);
        return Color{0.5f * v, 0.26f * v, 0.07f * v, 1};
    });
    return img;
}

std::string framePath(int f) {
    return "fx/fireball_" + std::to_string(f) + ".png";
}

std::string shaderText() {
    std::string s;
    s += "// Explosion: stage 0 plays the fireball frames, tinted by a fast flicker;\n";
    s += "// stage 1 adds a rotating, pulsing glow.\n";
    s += "stages = 2\n\n";
    s += "texture_0 = data/" + framePath(0) + "\n";
    s += "tex_env_mode_0 = GL_MODULATE\n";
    s += "anim_0 = true\n";
    s += "anim_frame_secs_0 = " + decimal(fireFrameSecs) + "\n";
    s += "anim_frame_count_0 = " + std::to_string(fireFrames) + "\n";
    for (int f = 0; f < fireFrames; ++f)
        s += "anim_frame_" + std::to_string(f) + "_0 = data/" + framePath(f) + "\n";
    s += "\ntexture_1 = data/fx/glow.png\n";
    s += "tex_env_mode_1 = GL_ADD\n";
    s += "rotate_1 = true\n";
    s += "rot_speed_1 = 140\n";
    s += "scale_sin_1 = true\n";
    s += "scale_sin_base_1 = 1.35\n";
    s += "scale_sin_amp_1 = 0.25\n";
    s += "scale_sin_period_1 = 0.35\n";
    s += "rgb_sin_1 = true\n";
    s += "rgb_sin_base_r_1 = 0.92\n";
    s += "rgb_sin_amp_r_1 = 0.08\n";
    s += "rgb_sin_base_g_1 = 0.85\n";
    s += "rgb_sin_amp_g_1 = 0.15\n";
    s += "rgb_sin_base_b_1 = 0.85\n";
    s += "rgb_sin_amp_b_1 = 0.15\n";
    s += "rgb_sin_period_1 = 0.12\n";
    return s;
}

// Particle system parameters; velocities are world units per hundredth of a second, accelerations
// per hundredth of a second squared, the scales per second.
struct Vec3 {
    float x, y, z;
};

struct PartSpec {
    std::string comment;
    int count = 0;
    bool fountain = false;
    float radius = 0, size = 0, sizeChange = 0, lifeLoss = 0;
    Vec3 minVel{}, maxVel{}, minAcc{}, maxAcc{}, gravity{};
    Color colour{};
    std::array<float, 3> colourChange{};
    float alphaChange = 0;
    std::string srcBlend = "GL_SRC_ALPHA", dstBlend = "GL_ONE";
    std::string texture;
};

// A short plume behind the shot: hot at the nozzle, cooling to grey, drifting up. It keeps smoking
// for three seconds where the shot landed. Born at random ages (fountain), so it streams evenly.
PartSpec missileTrail() {
    PartSpec p;
    p.comment = "Missile trail: a hot plume cooling to grey smoke that drifts upwards.";
    p.count = 200;
    p.fountain = true;
    p.radius = 0.12f;
    p.size = 0.13f;
    p.sizeChange = 0.45f;
    p.lifeLoss = 1.5f;
    p.minVel = {-0.003f, 0, 0};
    p.maxVel = {0.003f, 0.006f, 0};
    p.gravity = {0, 0.00002f, 0};
    p.colour = {1.0f, 0.85f, 0.5f, 0.85f};
    p.colourChange = {-0.45f, -0.2f, 0.35f};
    p.alphaChange = -1.1f;
    p.dstBlend = "GL_ONE_MINUS_SRC_ALPHA";
    p.texture = "data/smoke2.tga";
    return p;
}

// Hit burst: embers thrown up and out from the player's feet, falling back, gone within the
// half second the burst is shown (life 1 / 1.8 s, so no ember is reborn while visible).
PartSpec hitBurst() {
    PartSpec p;
    p.comment = "Hit burst: embers thrown up and out, falling back, gone within half a second.";
    p.count = 70;
    p.fountain = false;
    p.radius = 0.15f;
    p.size = 0.2f;
    p.sizeChange = -0.25f;
    p.lifeLoss = 1.8f;
    p.minVel = {-0.028f, -0.005f, 0};
    p.maxVel = {0.028f, 0.048f, 0};
    p.gravity = {0, -0.0009f, 0};
    p.colour = {1.0f, 0.8f, 0.35f, 1.0f};
    p.colourChange = {-0.4f, -1.3f, -0.7f};
    p.alphaChange = -1.6f;
    p.dstBlend = "GL_ONE_MINUS_SRC_ALPHA";
    p.texture = "data/fx/spark.png";
    return p;
}

// Dust: brown earth thrown up where a dirt bomb raises its heap or a bouncing rocket kicks off the
// ground, settling within the second it is shown (life 1 / 1.1 s, so none is reborn while seen).
PartSpec dustCloud() {
    PartSpec p;
    p.comment = "Dust: brown earth thrown up and settling, gone within a second.";
    p.count = 28;
    p.radius = 0.25f;
    p.size = 0.16f;
    p.sizeChange = 0.7f;
    p.lifeLoss = 1.1f;
    p.minVel = {-0.03f, 0.005f, 0};
    p.maxVel = {0.03f, 0.04f, 0};
    p.gravity = {0, -0.0006f, 0};
    p.colour = {0.62f, 0.45f, 0.28f, 0.55f};
    p.colourChange = {-0.1f, -0.08f, -0.05f};
    p.alphaChange = -0.55f;
    p.dstBlend = "GL_ONE_MINUS_SRC_ALPHA";
    p.texture = "data/smoke2.tga";
    return p;
}

// The cluster's burst: a hot flash of smoke opening all round and cooling to grey.
PartSpec burstSmoke() {
    PartSpec p;
    p.comment = "Cluster burst: a hot puff opening all round, cooling to grey, gone within a second.";
    p.count = 30;
    p.radius = 0.1f;
    p.size = 0.16f;
    p.sizeChange = 0.6f;
    p.lifeLoss = 1.1f;
    p.minVel = {-0.03f, -0.03f, 0};
    p.maxVel = {0.03f, 0.03f, 0};
    p.gravity = {0, 0.00003f, 0};
    p.colour = {1.0f, 0.85f, 0.45f, 0.7f};
    p.colourChange = {-0.55f, -0.45f, -0.1f};
    p.alphaChange = -0.7f;
    p.dstBlend = "GL_ONE_MINUS_SRC_ALPHA";
    p.texture = "data/smoke2.tga";
    return p;
}

std::string partText(const PartSpec& p) {
    std::string s = "# " + p.comment + "\n";
    auto line = [&](const std::string& key, double v) { s += key + " = " + decimal(v) + "\n"; };
    auto vec = [&](const char* key, Vec3 v) {
        line(std::string(key) + ".x", v.x);
        line(std::string(key) + ".y", v.y);
        line(std::string(key) + ".z", v.z);
    };
    line("maxPartCount", p.count);
    line("isFountain", p.fountain ? 1 : 0);
    vec("center", {0, 0, 0});
    line("maxRadius", p.radius);
    line("size", p.size);
    line("scale_power", p.sizeChange);
    line("life_scale", p.lifeLoss);
    vec("minVel", p.minVel);
    vec("maxVel", p.maxVel);
    vec("minAcc", p.minAcc);
    vec("maxAcc", p.maxAcc);
    vec("gravity", p.gravity);
    line("color_r", p.colour.r);
    line("color_g", p.colour.g);
    line("color_b", p.colour.b);
    line("color_a", p.colour.a);
    line("color_scale_r", p.colourChange[0]);
    line("color_scale_g", p.colourChange[1]);
    line("color_scale_b", p.colourChange[2]);
    line("alpha_scale", p.alphaChange);
    s += "src_blend_mode = " + p.srcBlend + "\n";
    s += "dst_blend_mode = " + p.dstBlend + "\n";
    s += "texture = " + p.texture + "\n";
    return s;
}

// --- previews: the explosion and the particles as the game would draw them at 800 x 600 ---

struct Particle {
    float life = 0, size = 0, x = 0, y = 0, vx = 0, vy = 0;
    Color colour{};
};

struct Emitter {
    PartSpec spec;
    std::vector<Particle> particles;
    float cx, cy;
    Rng rng;
    Emitter(const PartSpec& s, float x, float y) : spec(s), particles(s.count), cx(x), cy(y), rng(5) {}

    void spawn(Particle& p) {
        float u1 = float(rng.unit()), u2 = float(rng.unit()), u3 = float(rng.unit());
        p.x = cx + spec.radius * u1;
        p.y = cy + spec.radius * u2;
        p.vx = spec.minVel.x + u3 * (spec.maxVel.x - spec.minVel.x);
        p.vy = spec.minVel.y + float(rng.unit()) * (spec.maxVel.y - spec.minVel.y);
        p.size = spec.size;
        p.colour = spec.colour;
        p.life = spec.fountain ? float(rng.unit()) : 1;
    }
    void respawnAll() {
        for (Particle& p : particles)
            spawn(p);
    }
    void update(float dt) {
        for (Particle& p : particles) {
            if (p.life <= 0) {
                spawn(p);
                continue;
            }
            p.x += 100 * dt * p.vx;
            p.y += 100 * dt * p.vy;
            p.vx += 100 * dt * spec.gravity.x;
            p.vy += 100 * dt * spec.gravity.y;
            p.life -= dt * spec.lifeLoss;
            p.size += dt * spec.sizeChange;
            p.colour.r += dt * spec.colourChange[0];
            p.colour.g += dt * spec.colourChange[1];
            p.colour.b += dt * spec.colourChange[2];
            p.colour.a += dt * spec.alphaChange;
        }
    }
};

// World (0..20) to screen pixels of an 800 x 600 picture.
float screenX(float x) {
    return x * 40;
}
float screenY(float y) {
    return 600 - y * 30;
}

void drawParticles(Image& screen, const Emitter& e, const Image& tex) {
    bool additive = e.spec.dstBlend == "GL_ONE";
    for (const Particle& p : e.particles) {
        if (p.life <= 0 || p.life >= 1) continue;
        Color c{clamp01(p.colour.r), clamp01(p.colour.g), clamp01(p.colour.b), clamp01(p.colour.a)};
        int x0 = int(screenX(p.x - p.size)), x1 = int(screenX(p.x + p.size));
        int y0 = int(screenY(p.y + p.size)), y1 = int(screenY(p.y - p.size));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float s = (x - x0 + 0.5f) / (x1 - x0 + 1), t = (y - y0 + 0.5f) / (y1 - y0 + 1);
                Color tc = fromRgba(tex.get(int(s * tex.width()), int(t * tex.height())));
                float a = tc.a * c.a;
                Color d = fromRgba(screen.get(x, y));
                float keep = additive ? 1 : 1 - a;
                screen.set(x, y,
                           toRgba({d.r * keep + tc.r * c.r * a, d.g * keep + tc.g * c.g * a,
                                   d.b * keep + tc.b * c.b * a, 1}));
            }
    }
}

void drawExplosion(Image& screen, const Image& frame, const Image& glowTex, float wx, float wy, float angle,
                   float scale) {
    int x0 = int(screenX(wx - 1)), x1 = int(screenX(wx + 1)), y0 = int(screenY(wy + 1)),
        y1 = int(screenY(wy - 1));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float s = (x - x0 + 0.5f) / (x1 - x0), t = (y - y0 + 0.5f) / (y1 - y0);
            Color f = fromRgba(frame.get(int(s * frame.width()), int(t * frame.height())));
            // The glow stage: texture coordinates scaled and turned about the centre, clamped.
            float gs = (s - 0.5f) * scale, gt = (t - 0.5f) * scale;
            float rs = gs * std::cos(angle) - gt * std::sin(angle) + 0.5f;
            float rt = gs * std::sin(angle) + gt * std::cos(angle) + 0.5f;
            Color g{0, 0, 0, 0};
            if (rs >= 0 && rs < 1 && rt >= 0 && rt < 1)
                g = fromRgba(glowTex.get(int(rs * glowTex.width()), int(rt * glowTex.height())));
            Color d = fromRgba(screen.get(x, y));
            screen.set(x, y,
                       toRgba({f.r + g.r + d.r * (1 - f.a), f.g + g.g + d.g * (1 - f.a),
                               f.b + g.b + d.b * (1 - f.a), 1}));
        }
}

Image effectsPreview(const std::vector<Image>& frames, const Image& glowTex, const Image& smokeTex,
                     const Image& sparkTex) {
    Image screen(800, 600);
    fill(screen, [](float, float y) {
        Color ground = rgb(0x5DAE3B), sky = mix(rgb(0x3C7DD9), rgb(0xA8DDFF), y / 400);
        return y > 420 ? ground : sky;
    });
    // A rocket arc with its trail, sampled at 60 frames per second.
    Emitter trail(missileTrail(), 1, 6.3f);
    trail.respawnAll();
    float px = 1, py = 6.3f, vx = 0.8f, vy = 0.45f;
    for (int i = 0; i < 70; ++i) {
        float dt = 1 / 60.0f;
        vy += dt * -0.1f;
        px += dt * vx * 15;
        py += dt * vy * 8;
        trail.cx = px;
        trail.cy = py;
        trail.update(dt);
    }
    drawParticles(screen, trail, smokeTex);
    // The burst, a quarter second after a hit.
    Emitter burst(hitBurst(), 16, 6.0f);
    burst.respawnAll();
    for (int i = 0; i < 15; ++i)
        burst.update(1 / 60.0f);
    drawParticles(screen, burst, sparkTex);
    // Explosion frames in a row along the ground line.
    for (int f = 0; f < fireFrames; f += 2)
        drawExplosion(screen, frames[f], glowTex, 1.3f + f * 1.15f, 6.0f - 2.5f, f * 0.4f,
                      1.35f + 0.25f * std::sin(f * 1.3f));
    return screen;
}

} // namespace

void generateMaterials(const GenContext& ctx) {
    ContactSheet sheet(128, 8);
    std::vector<Image> frames;
    for (int f = 0; f < fireFrames; ++f) {
        frames.push_back(fireball(f));
        savePicture(ctx.dataDir, framePath(f), frames.back(), Alpha::Premultiplied, sheet);
    }
    Image glowTex = glow();
    savePicture(ctx.dataDir, "fx/glow.png", glowTex, Alpha::Opaque, sheet);
    writeText(ctx.dataDir + "/explosion.shader", shaderText());
    writeText(ctx.dataDir + "/msltrail.part", partText(missileTrail()));
    writeText(ctx.dataDir + "/pexp.part", partText(hitBurst()));
    writeText(ctx.dataDir + "/dust.part", partText(dustCloud()));
    writeText(ctx.dataDir + "/burstsmoke.part", partText(burstSmoke()));
    sheet.write(ctx.previewDir + "/materials.png");
    effectsPreview(frames, glowTex, smoke(), spark()).writePng(ctx.previewDir + "/effects.png", false);
}
