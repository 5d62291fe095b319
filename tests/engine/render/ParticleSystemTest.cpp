// Particle systems: .part files, spawning with a seeded generator, the update rules, copies,
// and particles drawn as quads facing the viewer.
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Texture.h"

#include "AllocationCount.h"
#include "TextureUnits.h"
#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks ParticleSystem at three levels: parameters read from .part text, the birth and update
// rules of systems built in code, and the quads that reach a GL window. Tests that load a file or
// draw open the window first. Births depend on std::rand, so a test either seeds it and computes
// the same fractions beforehand, or uses a range whose minimum equals its maximum so that chance
// drops out. Helpers and tables supply the inputs, and the pixel tests read back single points
// whose window coordinates follow from a particle's centre and size.
const char* const fullPart = "center.x 1\ncenter.y 2\ncenter.z 3\n"
                             "maxAcc.x 4\nmaxAcc.y 5\nmaxAcc.z 6\nminAcc.x 7\nminAcc.y 8\nminAcc.z 9\n"
                             "maxVel.x 10\nmaxVel.y 11\nmaxVel.z 12\nminVel.x 13\nminVel.y 14\nminVel.z 15\n"
                             "maxRadius 16\nsize 17\nscale_power 18\nlife_scale 19\n"
                             "color_scale_r 20\ncolor_scale_g 21\ncolor_scale_b 22\nalpha_scale 23\n"
                             "maxPartCount 3\ngravity.x 24\ngravity.y 25\ngravity.z 26\nisFountain 1\n"
                             "color_r 0.1\ncolor_g 0.2\ncolor_b 0.3\ncolor_a 0.4\n"
                             "src_blend_mode GL_DST_COLOR\ndst_blend_mode GL_ONE_MINUS_SRC_COLOR\n";

// The nine or ten fractions spawn draws after srand(seed), in order.
std::vector<float> fractionsAfter(unsigned seed, int count) {
    // This seeds the generator shared by the whole process and uses up the numbers, so a caller
    // must call srand with the same seed again before the spawn it wants to predict.
    std::srand(seed);
    std::vector<float> u;
    // The remainder gives steps of 0.0001 from 0 to 0.9999: a remainder of 2500 becomes 0.25, and
    // 1 is never reached.
    for (int i = 0; i < count; ++i)
        u.push_back(float(std::rand() % 10000) * 0.0001f);
    return u;
}

// Every axis its own minimum and maximum, so a fraction used on the wrong axis shows.
SpawnRange distinctRange() {
    // The velocity spans are 2, 6 and 12 and the acceleration spans 0.6, 0.8 and 1.0. The spawn
    // test multiplies its fractions by these spans, so a change here must be carried over there.
    SpawnRange r;
    r.center = {1, 2, 3};
    r.minVel = {-1, -2, -3};
    r.maxVel = {1, 4, 9};
    r.minAcc = {-0.1f, -0.2f, -0.3f};
    r.maxAcc = {0.5f, 0.6f, 0.7f};
    r.maxRadius = 2;
    return r;
}

// A range with no randomness: birth exactly at the centre with the given motion.
SpawnRange fixedRange(Float3 center, Float3 velocity, Float3 acceleration) {
    SpawnRange r;
    r.center = center;
    // With minimum and maximum equal the span is 0, so whatever fraction is drawn the result is
    // the given value. maxRadius keeps its default, and a test that wants scattered births sets it
    // afterwards.
    r.minVel = r.maxVel = velocity;
    r.minAcc = r.maxAcc = acceleration;
    return r;
}

// Fixture for the tests that read .part files. The window is opened first because loading a system
// also uploads its texture, which needs a current GL context.
class PartFiles : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }

    // Loads the text as a .part file, keeping the texture cache's log out of the output.
    std::unique_ptr<ParticleSystem> load(const std::string& text) {
        // gtest allows one capture per stream at a time, so both captures are ended before
        // returning; otherwise the next load would abort.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The temporary path string lives until the end of this full expression, so its c_str()
        // stays valid throughout the constructor.
        auto system = std::make_unique<ParticleSystem>(dir.write("system.part", text).c_str());
        testing::internal::GetCapturedStdout();
        loadErrors = testing::internal::GetCapturedStderr();
        return system;
    }

    TempDir dir;
    // Holds what the latest load wrote to stderr; each load replaces it, so check it before
    // loading again.
    std::string loadErrors;
};

// The numeric keys carry 1 to 26 in file order, so two keys swapped in the reader show up as two
// wrong values.
TEST_F(PartFiles, EveryKeyReachesItsParameter) {
    const std::string texture = dir.write("dot.png", pngFile(1, 1, {255, 255, 255, 255}, true));
    const auto s = load(fullPart + std::string("texture ") + texture + "\n");
    const float expected[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    // Must list the fields in the order of fullPart's keys: entry 15 is maxRadius, which the text
    // sets to 16. The loop takes its length from this array, so expected needs at least as many
    // entries.
    const float read[] = {s->range.center.x, s->range.center.y, s->range.center.z, s->range.maxAcc.x,
                          s->range.maxAcc.y, s->range.maxAcc.z, s->range.minAcc.x, s->range.minAcc.y,
                          s->range.minAcc.z, s->range.maxVel.x, s->range.maxVel.y, s->range.maxVel.z,
                          s->range.minVel.x, s->range.minVel.y, s->range.minVel.z, s->range.maxRadius,
                          s->size,           s->scalePower,     s->lifeScale,      s->colorScaleR,
                          s->colorScaleG,    s->colorScaleB,    s->alphaScale,     s->gravity.x,
                          s->gravity.y,      s->gravity.z};
    for (size_t i = 0; i < sizeof read / sizeof read[0]; ++i)
        EXPECT_FLOAT_EQ(read[i], expected[i]) << "parameter " << i << " holds its key's value";
    EXPECT_TRUE(s->isFountain) << "isFountain 1 makes a fountain";
    EXPECT_EQ(s->srcBlend, GLenum(GL_DST_COLOR));
    EXPECT_EQ(s->dstBlend, GLenum(GL_ONE_MINUS_SRC_COLOR));
    // An ASSERT, because the loop below would otherwise index particles that do not exist.
    ASSERT_EQ(s->particleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Particle& p = s->particle(i);
        EXPECT_EQ(p.life, 0) << "particle " << i << " starts dead";
        for (int c = 0; c < 4; ++c) {
            // Channel c was given 0.1 times (c + 1), so channel 2 expects 0.3; EXPECT_FLOAT_EQ
            // allows for the rounding of the product.
            EXPECT_FLOAT_EQ(p.startColour[c], 0.1f * float(c + 1)) << "start colour channel " << c;
            EXPECT_FLOAT_EQ(p.colour[c], 0.1f * float(c + 1)) << "colour channel " << c;
        }
    }
    ASSERT_NE(s->texture, nullptr);
    EXPECT_NE(s->texture->id(), GLuint(-1)) << "the texture is uploaded";
}

// One row of the key table: a whole .part text and a function that picks the single value to
// check. The value is a double because that holds an int count, a bool and a GLenum exactly, so
// one comparison serves every row.
struct PartCase {
    const char* name;
    const char* text;
    double (*field)(const ParticleSystem&);
    double expected;
};

// This and the next three functions widen one field each to double, so that they all fit
// PartCase's function pointer; a bool becomes 0 or 1.
double count(const ParticleSystem& s) {
    return s.particleCount();
}
double fountain(const ParticleSystem& s) {
    return s.isFountain;
}
double source(const ParticleSystem& s) {
    return s.srcBlend;
}
double destination(const ParticleSystem& s) {
    return s.dstBlend;
}

// The blend rows pin down which names each side accepts: GL_SRC_COLOR is taken as a destination
// but falls back to GL_ONE as a source, and GL_DST_COLOR falls back as a destination though
// fullPart uses it as a source. Names are case-sensitive. Counts are cut toward zero, so 2.9 gives
// 2, and 1e12, which no 32-bit int can hold, must end at the limit.
const PartCase partCases[] = {
    {"count truncated", "maxPartCount 2.9\n", count, 2},
    {"negative count", "maxPartCount -4\n", count, 0},
    {"huge count", "maxPartCount 1e12\n", count, ParticleSystem::maxParticles},
    {"missing count", "size 1\n", count, 0},
    {"fountain 2", "isFountain 2\n", fountain, 0},
    {"missing fountain", "size 1\n", fountain, 0},
    {"source in other case", "src_blend_mode gl_src_alpha\n", source, GL_ONE},
    {"source one minus dst colour", "src_blend_mode GL_ONE_MINUS_DST_COLOR\n", source,
     GL_ONE_MINUS_DST_COLOR},
    {"source src colour", "src_blend_mode GL_SRC_COLOR\n", source, GL_ONE},
    {"missing source", "size 1\n", source, GL_ONE},
    {"destination dst colour", "dst_blend_mode GL_DST_COLOR\n", destination, GL_ONE},
    {"destination src colour", "dst_blend_mode GL_SRC_COLOR\n", destination, GL_SRC_COLOR},
    {"destination one minus dst alpha", "dst_blend_mode GL_ONE_MINUS_DST_ALPHA\n", destination,
     GL_ONE_MINUS_DST_ALPHA},
};

// PartFiles derives from plain Test, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class PartKeys : public PartFiles, public ::testing::WithParamInterface<PartCase> {};

TEST_P(PartKeys, ReadAsTheFormatSays) {
    const PartCase& c = GetParam();
    // The loaded system is a temporary that lasts to the end of this expression, long enough for
    // the field function to read through the reference.
    EXPECT_EQ(c.field(*load(c.text)), c.expected) << "the parameter read from '" << c.text << "'";
}

// gtest needs a different name for each case in a suite, so every new row must have a name of its
// own.
INSTANTIATE_TEST_SUITE_P(Table, PartKeys, ::testing::ValuesIn(partCases), CaseName());

TEST_F(PartFiles, UnreadableFilesGiveASystemWithNoParticles) {
    const auto missing = std::make_unique<ParticleSystem>(dir.file("missing.part").c_str());
    // The key size has no value here, which spoils the whole file: the count of 5 read before it
    // must not leave particles behind.
    const auto malformed = load("maxPartCount 5\nsize\n");
    for (ParticleSystem* s : {missing.get(), malformed.get()}) {
        EXPECT_EQ(s->particleCount(), 0) << "no particles";
        // This differs from a readable file without a texture key, which does get a Texture
        // object, one with an empty path.
        EXPECT_EQ(s->texture, nullptr) << "no texture";
        // These three calls have no result to compare; the test passes if they cope with zero
        // particles and a null texture.
        s->update(0.1f);
        s->respawnAll();
        s->draw();
    }
}

// Every missile trail copies its system: a count above the limit gets the limit, and says so.
TEST_F(PartFiles, ACountAboveTheLimitGetsTheLimitWithAMessage) {
    const auto s = load("maxPartCount 200000\n");
    EXPECT_EQ(s->particleCount(), ParticleSystem::maxParticles);
    EXPECT_NE(loadErrors.find("system.part asks for 200000 particles; it gets 10000"), std::string::npos)
        << loadErrors;
    load("maxPartCount 10000\n");
    // The search is for the words of the limit message, not for an empty log: this text has no
    // texture key, so the failed image is reported on stderr in any case.
    EXPECT_EQ(loadErrors.find("particles;"), std::string::npos) << "the limit itself is fine";
}

TEST_F(PartFiles, MissingTextureKeyGivesAnEmptyPathThatFailsToLoad) {
    const auto s = load("maxPartCount 1\n");
    ASSERT_NE(s->texture, nullptr);
    EXPECT_STREQ(s->texture->path(), "");
    EXPECT_NE(loadErrors.find("Unable to load"), std::string::npos) << "the failed image is reported";
}

// The defaults of a system built in code are not those of a file: the source blend starts as
// GL_SRC_ALPHA here, while a file without the key gets GL_ONE.
TEST(ParticleSystemInCode, StartsDeadWithTheDefaultParameters) {
    ParticleSystem s(4);
    ASSERT_EQ(s.particleCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.particle(i).life, 0) << "particle " << i << " is dead";
    EXPECT_FLOAT_EQ(s.gravity.y, -0.001f) << "gravity pulls down a little";
    EXPECT_EQ(s.gravity.x, 0);
    EXPECT_FALSE(s.isFountain);
    EXPECT_EQ(s.srcBlend, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(s.dstBlend, GLenum(GL_ONE));
    EXPECT_EQ(ParticleSystem(-2).particleCount(), 0) << "a negative count is none";
}

// The fractions are used in threes, for position, velocity and acceleration, and within each three
// the order is z, y, x.
TEST(ParticleSpawn, UsesTheNineFractionsInTheirOrder) {
    ParticleSystem s(3);
    s.size = 0.25f;
    s.setParticleColour(1, 0.1f, 0.2f, 0.3f, 0.4f);
    const SpawnRange r = distinctRange();
    const std::vector<float> u = fractionsAfter(42, 9);
    // fractionsAfter has already used up nine numbers, so without this second seeding spawn would
    // draw different ones.
    std::srand(42);
    s.spawn(r, 1);
    const Particle& p = s.particle(1);
    // The 2 is maxRadius; the offset is only ever added, so a fraction of 0.25 puts the birth at x
    // = 1.5.
    EXPECT_FLOAT_EQ(p.position.x, 1 + 2 * u[2]) << "x from the third fraction";
    EXPECT_FLOAT_EQ(p.position.y, 2 + 2 * u[1]) << "y from the second";
    EXPECT_FLOAT_EQ(p.position.z, 3 + 2 * u[0]) << "z from the first";
    EXPECT_FLOAT_EQ(p.velocity.x, -1 + u[5] * 2) << "velocity x from the sixth";
    // Minimum plus fraction times span, the span being 4 - (-2) = 6: a fraction of 0.5 gives a
    // velocity of 1.
    EXPECT_FLOAT_EQ(p.velocity.y, -2 + u[4] * 6) << "velocity y from the fifth";
    EXPECT_FLOAT_EQ(p.velocity.z, -3 + u[3] * 12) << "velocity z from the fourth";
    EXPECT_FLOAT_EQ(p.acceleration.x, -0.1f + u[8] * 0.6f) << "acceleration x from the ninth";
    EXPECT_FLOAT_EQ(p.acceleration.y, -0.2f + u[7] * 0.8f) << "acceleration y from the eighth";
    EXPECT_FLOAT_EQ(p.acceleration.z, -0.3f + u[6] * 1.0f) << "acceleration z from the seventh";
    EXPECT_EQ(p.life, 1) << "a normal system's particle is born with life 1";
    EXPECT_EQ(p.size, 0.25f) << "with the system's size";
    EXPECT_FLOAT_EQ(p.colour[3], 0.4f) << "and its start colour";
    EXPECT_EQ(s.particle(0).life, 0) << "other particles are untouched";
}

// A fountain draws one number more than a normal system and takes it as the starting life, so its
// particles begin at different ages.
TEST(ParticleSpawn, FountainParticlesAreBornAtTheTenthFraction) {
    ParticleSystem s(1);
    s.setFountain(true);
    const std::vector<float> u = fractionsAfter(7, 10);
    std::srand(7);
    s.spawn(distinctRange(), 0);
    EXPECT_FLOAT_EQ(s.particle(0).life, u[9]);
}

TEST(ParticleSpawn, MinusOneTakesTheFirstDeadParticleAndAFullSystemTakesNone) {
    ParticleSystem s(3);
    s.emit(2, distinctRange());
    EXPECT_GT(s.particle(0).life, 0);
    EXPECT_GT(s.particle(1).life, 0);
    EXPECT_EQ(s.particle(2).life, 0) << "emit 2 gives life to the first two dead particles";
    // This fills the third and last place; from here on the system has no dead particle.
    s.emit(1, distinctRange());
    const Particle before = s.particle(0);
    const std::vector<float> u = fractionsAfter(99, 10);
    std::srand(99);
    s.emit(1, distinctRange());
    EXPECT_EQ(s.particle(0).position.x, before.position.x) << "with none dead, nothing is spawned";
    // If the nine draws were made, the next number is the tenth of the seeded sequence. A spawn
    // that finds no room thus shifts later random results just as a successful one does.
    EXPECT_FLOAT_EQ(float(std::rand() % 10000) * 0.0001f, u[9])
        << "but the nine fractions are drawn all the same";
    // Index 3 is one past the end. The negative index tried next is -2 because -1 has a meaning of
    // its own: the first dead particle.
    s.spawn(distinctRange(), 3);
    s.spawn(distinctRange(), -2);
    EXPECT_EQ(s.particle(0).position.x, before.position.x) << "indices outside the system spawn nothing";
}

// Two units of time meet here: motion counts in hundredths of a second, while life, size and
// colour change per second. A step of 0.5 therefore multiplies velocity and acceleration by 50 but
// the other rates by 0.5.
TEST(ParticleUpdate, MovesWithTheOldVelocityThenAcceleratesAndAges) {
    ParticleSystem s(1);
    // After the range come size, size change, life loss, and the changes of red, green, blue and
    // alpha.
    s.setParameters(fixedRange({1, 2, 3}, {0.01f, 0.02f, 0.03f}, {0.001f, 0.002f, 0.003f}), 0.5f, 0.2f, 0.4f,
                    -0.5f, 0.5f, 1.0f, -1.0f);
    s.setGravity(0, -0.004f, 0);
    s.setParticleColour(0, 0.5f, 0.5f, 0.5f, 1);
    // Gives the particle life before the update; a dead one would be born in that update instead
    // of moving.
    s.respawnAll();
    s.update(0.5f); // 50 hundredths of a second
    const Particle& p = s.particle(0);
    // Gives 1.5. Had the velocity been raised to 0.06 first, x would have become 4.
    EXPECT_FLOAT_EQ(p.position.x, 1 + 50 * 0.01f)
        << "the position moves with the velocity from before the step";
    EXPECT_FLOAT_EQ(p.position.y, 2 + 50 * 0.02f);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.01f + 50 * 0.001f) << "then the velocity takes the acceleration";
    EXPECT_FLOAT_EQ(p.velocity.y, 0.02f + 50 * 0.002f - 50 * 0.004f) << "and the gravity";
    EXPECT_FLOAT_EQ(p.life, 1 - 0.5f * 0.4f) << "life falls by the life loss per second";
    EXPECT_FLOAT_EQ(p.size, 0.5f + 0.5f * 0.2f) << "size grows by the size change per second";
    EXPECT_FLOAT_EQ(p.colour[0], 0.5f - 0.25f);
    EXPECT_FLOAT_EQ(p.colour[1], 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(p.colour[2], 0.5f + 0.5f) << "colours change per second, unclamped";
    EXPECT_FLOAT_EQ(p.colour[3], 0.5f);
    EXPECT_FLOAT_EQ(p.startColour[0], 0.5f) << "the start colour stays";
}

TEST(ParticleArea, CountsTheQuadsDrawAWouldDraw) {
    ParticleSystem s(3);
    s.setParameters(fixedRange({1, 2, 0}, {}, {}), 0.5f, 0, 1, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        s.setParticleColour(i, 1, 1, 1, 1);
    EXPECT_EQ(s.shownArea(), 0) << "dead particles show nothing";
    s.respawnAll();
    EXPECT_EQ(s.shownArea(), 0) << "nor do those just born (life 1)";
    s.update(0.1f);
    // The size is half an edge, so 0.5 makes a square of side 1 and area 1, and the three together
    // give 3.
    EXPECT_FLOAT_EQ(s.shownArea(), 3 * 4 * 0.5f * 0.5f) << "each living one a square of twice its size";
    // Takes effect without a new birth, so setting the colour changes the living particle as well
    // as its start colour.
    s.setParticleColour(1, 1, 1, 1, 0);
    EXPECT_FLOAT_EQ(s.shownArea(), 2 * 4 * 0.5f * 0.5f) << "a clear one under a blend by its alpha adds nothing";
    s.srcBlend = GL_ONE;
    EXPECT_FLOAT_EQ(s.shownArea(), 3 * 4 * 0.5f * 0.5f) << "under one that adds its colour it is drawn";
}

// An update either gives birth to a particle or moves and ages it, never both: a newborn still has
// life 1 and stands at the centre afterwards.
TEST(ParticleUpdate, DeadParticlesAreBornAgainAtTheirIndexInsteadOfMoving) {
    ParticleSystem s(2);
    s.setParameters(fixedRange({1, 2, 0}, {0.01f, 0, 0}, {}), 0.5f, 0, 2, 0, 0, 0, 0);
    s.update(0.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.particle(i).life, 1) << "the first update gives every dead particle a life";
        EXPECT_EQ(s.particle(i).position.x, 1) << "at the centre, with radius 0";
    }
    s.update(0.5f);
    // 1, 0.5 and 2 are exact in binary, so the life is exactly 0 and tests the border between
    // living and dead.
    EXPECT_EQ(s.particle(0).life, 0) << "life 1 minus 0.5 s at 2 per second is exactly 0";
    EXPECT_FLOAT_EQ(s.particle(0).position.x, 1.5f);
    s.update(0.5f);
    EXPECT_EQ(s.particle(0).life, 1) << "a life of exactly 0 is dead: born again";
    EXPECT_EQ(s.particle(0).position.x, 1) << "born at the centre, not moved on";
}

TEST(ParticleUpdate, BirthPointsFillTheBoxAboveTheCentre) {
    // With 300 births, a spread of 0.9 or less along an axis is too unlikely to matter, so no seed
    // is needed.
    ParticleSystem s(300);
    SpawnRange r = fixedRange({1, 2, 3}, {}, {});
    r.maxRadius = 1;
    s.setParameters(r, 0.1f, 0, 0, 0, 0, 0, 0);
    s.respawnAll();
    // Both start outside the box, 9 above it and 0 below it, so the first particle replaces them.
    Float3 lowest{9, 9, 9}, highest{0, 0, 0};
    for (int i = 0; i < s.particleCount(); ++i) {
        const Float3& p = s.particle(i).position;
        lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y), std::min(lowest.z, p.z)};
        highest = {std::max(highest.x, p.x), std::max(highest.y, p.y), std::max(highest.z, p.z)};
    }
    EXPECT_GE(lowest.x, 1);
    EXPECT_GE(lowest.y, 2);
    EXPECT_GE(lowest.z, 3) << "offsets from the centre are never negative";
    // Strictly less, because the largest fraction is 0.9999: x can reach 1.9999 but not 2.
    EXPECT_LT(highest.x, 2);
    EXPECT_LT(highest.y, 3);
    EXPECT_LT(highest.z, 4) << "and below the radius";
    EXPECT_GT(highest.x - lowest.x, 0.9f) << "the births spread over the whole box";
    EXPECT_GT(highest.z - lowest.z, 0.9f);
}

TEST_F(PartFiles, CopyHasTheTemplatesParametersAndParticlesButMovesAlone) {
    const std::string texture = dir.write("dot.png", pngFile(1, 1, {255, 255, 255, 255}, true));
    auto original = load(fullPart + std::string("texture ") + texture + "\n");
    // Brings the particles to life first, so the copy is compared on random positions and not on
    // an untouched system.
    original->update(0.01f);
    // Starts with no particles, so copyFrom has to take over the count as well as the values.
    ParticleSystem copy(0);
    copy.copyFrom(*original);
    EXPECT_EQ(copy.texture, original->texture) << "the texture is shared";
    EXPECT_EQ(copy.range.maxVel.y, 11);
    EXPECT_EQ(copy.gravity.z, 26);
    EXPECT_EQ(copy.alphaScale, 23);
    EXPECT_TRUE(copy.isFountain);
    EXPECT_EQ(copy.dstBlend, GLenum(GL_ONE_MINUS_SRC_COLOR));
    ASSERT_EQ(copy.particleCount(), 3);
    EXPECT_EQ(copy.particle(2).position.y, original->particle(2).position.y) << "the particles are copied";
    const float before = original->particle(0).position.x;
    copy.update(0.01f);
    EXPECT_EQ(original->particle(0).position.x, before) << "updating the copy leaves the template alone";
    // Destroys the template before the copy draws, so a texture owned by the template alone would
    // be gone by then.
    original.reset();
    copy.draw(); // the shared texture outlives the template
    resetTextureUnits();
}

// Fixture for the tests that look at drawn particles. It owns a texture with a different colour in
// each quarter, so a turned or mirrored quad can be told from an upright one.
class ParticleDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        // 2 x 2, top row first: red, green / blue, white.
        texture = std::make_unique<Texture>(
            dir.write(
                   "quad.png",
                   pngFile(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, true))
                .c_str());
        // Set before the upload so that the upload already knows that no smaller levels are
        // wanted.
        texture->setMipmaps(false);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(texture->upload());
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { resetTextureUnits(); }

    // One particle drawn at (0.5, 0.5) with half-edge 0.1 (the window's 320..480 by 240..360),
    // and a second one just born (life 1) at (0.2, 0.2), which is not yet drawn.
    void drawTwoParticles() {
        ParticleSystem s(2);
        s.setTexture(texture.get());
        s.setParameters(fixedRange({0.5f, 0.5f, 0}, {}, {}), 0.1f, 0, 0.1f, 0, 0, 0, 0);
        s.setParticleColour(0, 1, 1, 1, 1);
        s.setParticleColour(1, 1, 1, 1, 1);
        s.spawn(s.range, 0);
        s.update(0.1f); // particle 0 ages to 0.99; particle 1 is born with life 1
        // The update already gave particle 1 life at the old centre; spawning it again at the new
        // centre moves it away from particle 0 and leaves its life at 1.
        s.setCenter(0.2f, 0.2f, 0);
        s.spawn(s.range, 1);
        s.draw();
    }

    TempDir dir;
    // Systems get only the raw pointer, so the fixture must outlive them; they are locals of the
    // tests and helpers, which end before it does.
    std::unique_ptr<Texture> texture;
};

struct ViewCase {
    const char* name;
    float degrees; // the modelview turned about the window's centre
};

class FacingTheViewer : public ParticleDrawing, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FacingTheViewer, QuadShowsItsTextureUprightWhereTheParticleIs) {
    // GL applies the last of these calls to the vertices first: centre to the origin, turn, and
    // back again.
    glTranslatef(0.5f, 0.5f, 0);
    glRotatef(GetParam().degrees, 0, 0, 1);
    glTranslatef(-0.5f, -0.5f, 0);
    // The particle sits at the window's centre, which the turn keeps in place.
    drawTwoParticles();
    glLoadIdentity();
    // The quad spans 320 to 480 by 240 to 360, so these points are the middles of its quarters.
    // Each falls on the centre of a texel, where even linear filtering mixes in no neighbour. Rows
    // count upwards, so 330 is the top.
    const Pixel topLeft = GlWindow::readPixel(360, 330), topRight = GlWindow::readPixel(440, 330);
    const Pixel bottomLeft = GlWindow::readPixel(360, 270), bottomRight = GlWindow::readPixel(440, 270);
    EXPECT_GT(topLeft.r, 240) << "top left is the image's red";
    EXPECT_LT(topLeft.g, 15);
    EXPECT_GT(topRight.g, 240) << "top right is the image's green";
    EXPECT_LT(topRight.r, 15);
    EXPECT_GT(bottomLeft.b, 240) << "bottom left is the image's blue";
    EXPECT_LT(bottomLeft.r, 15);
    EXPECT_GT(bottomRight.r + bottomRight.g + bottomRight.b, 3 * 240) << "bottom right is the image's white";
    EXPECT_EQ(GlWindow::readPixel(500, 300).r, 0) << "nothing beyond the particle's size";
}

// A quad that turned with the view would, at 90 degrees, show the image's red at the bottom left
// instead of the top left.
const ViewCase viewCases[] = {{"straight", 0}, {"turned", 90}};

INSTANTIATE_TEST_SUITE_P(Views, FacingTheViewer, ::testing::ValuesIn(viewCases), CaseName());

TEST_F(ParticleDrawing, JustBornParticlesAreNotDrawnAndStateIsRestored) {
    drawTwoParticles();
    // The second particle's centre: 0.2 of 800 by 0.2 of 600.
    const Pixel born = GlWindow::readPixel(160, 120);
    EXPECT_EQ(born.r + born.g + born.b, 0) << "a particle with life 1 is not drawn";
    // Read at the middle of the particle that was drawn, where a depth write would have replaced
    // the cleared value of 1.
    EXPECT_EQ(GlWindow::readDepth(400, 300), 1.0f) << "particles leave the depth buffer alone";
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is restored";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the depth test is restored";
    // Starts as false, so the check passes only if GL really reports that depth writes are on.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites) << "depth writes are on again";
}

TEST_F(ParticleDrawing, RunningSystemAllocatesNothing) {
    ParticleSystem s(100);
    s.setTexture(texture.get());
    s.setParameters(distinctRange(), 0.1f, 0.1f, 3, 0, 0, 0, 0);
    s.update(0.01f);
    s.draw(); // the GL sizes its vertex buffers to the batch on the first draw
    // Counted after one update and one draw, so that allocations made once at the start do not
    // count against the loop.
    const long before = allocationCount();
    for (int frame = 0; frame < 50; ++frame) {
        s.update(0.05f);
        s.emit(5, s.range);
        s.respawnAll();
        s.draw();
    }
    EXPECT_EQ(allocationCount(), before) << "updating, emitting and drawing reuse the particles";
}

TEST_F(PartFiles, ShippedParticleFilesLoad) {
    for (const char* path : {"data/msltrail.part", "data/pexp.part"}) {
        // The path is relative, so the result depends on the working directory. The skip leaves
        // the whole test, so a missing first file means the second is not tried.
        if (!std::ifstream(path)) GTEST_SKIP() << path << " is not generated yet";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ParticleSystem s(path);
        // Both captures end before the first ASSERT, which could leave the function with a capture
        // still open.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << path << ": its texture loads";
        EXPECT_GT(s.particleCount(), 0) << path;
        ASSERT_NE(s.texture, nullptr) << path;
        EXPECT_NE(s.texture->id(), GLuint(-1)) << path;
        EXPECT_GT(s.lifeScale, 0) << path << ": particles die and are born again";
        EXPECT_GT(s.size, 0) << path;
    }
}

} // namespace

// One blend with one alpha, and whether drawing a red particle that way should alter the
// background. The row with alpha below zero matters because update does not clamp colours, so a
// fading particle can pass 0.
struct ClearParticleCase {
    const char* name;
    GLenum source, destination;
    float alpha;
    bool changesThePixel;
};

// A clear particle is left out only where its blend weighs it by its alpha alone; where it
// would still add its colour it is drawn.
const ClearParticleCase clearParticleCases[] = {
    {"faded over", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0, false},
    {"faded below zero over", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, -0.5f, false},
    {"faded added", GL_SRC_ALPHA, GL_ONE, 0, false},
    {"added whole", GL_ONE, GL_ONE, 0, true},
    {"colour over", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 0, true},
};

class ClearParticles : public ::testing::TestWithParam<ClearParticleCase> {};

TEST_P(ClearParticles, ChangeThePixelOnlyWhereTheBlendAddsTheirColour) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    // A grey background shows both kinds of change: red added to it raises the red channel, and a
    // quad wrongly blended over it would alter it too.
    glClearColor(0.2f, 0.2f, 0.2f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const ClearParticleCase& c = GetParam();
    ParticleSystem s(1);
    s.setBlend(c.source, c.destination);
    s.setParameters(fixedRange({0.5f, 0.5f, 0}, {}, {}), 0.1f, 0, 0.1f, 0, 0, 0, 0);
    s.setParticleColour(0, 1, 0, 0, c.alpha);
    s.spawn(s.range, 0);
    s.update(0.1f); // life 0.99: shown
    s.draw();
    const Pixel middle = GlWindow::readPixel(400, 300);
    // The pixel at (10, 10) lies far outside the quad, which covers 320 to 480 by 240 to 360, so
    // it supplies the background's red as this GL stored it.
    EXPECT_EQ(middle.r != GlWindow::readPixel(10, 10).r, c.changesThePixel) << "red " << int(middle.r);
    // The clear colour is GL state that outlasts the test, so it is set back to black for later
    // tests that expect a black background.
    glClearColor(0, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Blends, ClearParticles, ::testing::ValuesIn(clearParticleCases), CaseName());
