// The effects manager's rules: emitter slots, trails, smoke, bursts, marks, the explosion pool
// and the round reset, driven with fixed frame times. The game's data files are loaded from
// the repository root, with a real GL context for their uploads.
#include "game/world/EffectsManager.h"

#include "engine/render/ShaderStage.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Calls update with dt until `seconds` have passed (seconds a whole multiple of dt).
void run(EffectsManager& effects, float seconds, float dt = 0.25f) {
    // The half added before the cut to int rounds to the nearest step count, so a float quotient a
    // hair under a whole number loses no step: 3.25 / 0.25 gives 13 steps. A length that isn't a
    // whole multiple is rounded too: 11.01 at 0.1 gives 110 steps.
    for (int i = 0, steps = int(seconds / dt + 0.5f); i < steps; ++i)
        effects.update(dt);
}

// Counts slots by their used flag alone, so a hidden or dying emitter still counts as long as it
// holds its slot.
int usedSlotCount(const EffectsManager& effects) {
    int used = 0;
    for (int i = 0; i < EffectsManager::slotCount; ++i)
        used += effects.slot(i).used;
    return used;
}

// Follows the slot's system pointer, so the slot must hold a system. The reference points into
// that system and mustn't be kept past an update that frees the slot.
const Float3& centreOf(const EffectsManager& effects, int slot) {
    return effects.slot(slot).system->range.center;
}

// Slots without loading anything: a fresh manager has every slot free.
class EmitterSlots : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no slots or marks carry over. As load
    // isn't called, the smokes and bursts hold no slots and trails start at 0 here, not at 4 as in
    // LoadedEffects.
    std::unique_ptr<EffectsManager> effects = std::make_unique<EffectsManager>();
};

TEST_F(EmitterSlots, TrailsTakeTheLowestFreeSlotFromZero) {
    for (int expected = 0; expected < 3; ++expected)
        EXPECT_EQ(effects->newTrail(1, 1), expected) << "the trails take slots 0, 1, 2 in order";
    const EmitterSlot& trail = effects->slot(1);
    EXPECT_TRUE(trail.used && trail.active && !trail.dying) << "a new trail is used, shown and not dying";
}

TEST_F(EmitterSlots, AFreedSlotIsTakenAgainBeforeHigherOnes) {
    for (int i = 0; i < 3; ++i)
        effects->newTrail(1, 1);
    // Ending a trail only marks it as dying. The run of 13 steps of 0.25 s takes it just past its
    // three seconds, which frees the slot.
    effects->endTrail(1);
    run(*effects, 3.25f);
    EXPECT_FALSE(effects->slot(1).used) << "the ended trail's slot is free again";
    EXPECT_TRUE(effects->slot(0).used && effects->slot(2).used) << "the other trails keep their slots";
    // Slots 0 and 2 are taken and 1 and 3 are free, so getting 1 shows that the search starts from
    // the bottom and doesn't go on from the last slot given out.
    EXPECT_EQ(effects->newTrail(1, 1), 1) << "the next trail takes the freed slot 1";
}

TEST_F(EmitterSlots, AFullTableRefusesTrailsAndTheRefusalIsHarmless) {
    // ASSERT stops the test at the first wrong number, since the checks below mean something only
    // with a full table.
    for (int expected = 0; expected < EffectsManager::slotCount; ++expected)
        ASSERT_EQ(effects->newTrail(1, 1), expected) << "each of the 500 slots can hold a trail";
    // The refusal number -1 can be passed on to moveTrail and endTrail like any other, so a caller
    // needs no check of its own. The calls below try both sides of the valid range 0 to 499.
    const int refused = effects->newTrail(1, 1);
    EXPECT_EQ(refused, -1) << "the 501st trail gets no slot";
    effects->moveTrail(refused, 5, 5);
    effects->endTrail(refused);
    effects->moveTrail(EffectsManager::slotCount, 5, 5);
    effects->endTrail(EffectsManager::slotCount);
    effects->update(0.25f);
    EXPECT_EQ(usedSlotCount(*effects), EffectsManager::slotCount) << "slot numbers -1 and 500 change nothing";
    // The used count alone wouldn't show a trail ended by mistake, because a dying trail keeps its
    // slot for three seconds. So the last slot, the nearest to the bad number 500, is checked for
    // dying as well.
    EXPECT_FALSE(effects->slot(EffectsManager::slotCount - 1).dying) << "no trail was ended by a bad number";
}

TEST_F(EmitterSlots, AnEndedTrailEmitsAtItsLastPositionForThreeSecondsThenIsFreed) {
    const int trail = effects->newTrail(1, 2);
    effects->moveTrail(trail, 7.5f, 3.25f);
    effects->endTrail(trail);
    // 0.25 is exact in binary, so the twelve steps add up to exactly 3.0 s. The trail must outlive
    // that very moment and go in the thirteenth step.
    run(*effects, 3.0f);
    // Held by reference, so the checks after the next update see the slot's new state.
    const EmitterSlot& slot = effects->slot(trail);
    // A fatal check, because centreOf below follows the system pointer, which is empty once the
    // slot is freed.
    ASSERT_TRUE(slot.used && slot.active) << "the trail is still shown 3.0 seconds after its end";
    EXPECT_EQ(centreOf(*effects, trail).x, 7.5f) << "it emits where it was last moved to";
    EXPECT_EQ(centreOf(*effects, trail).y, 3.25f) << "it emits where it was last moved to";
    effects->update(0.25f);
    EXPECT_FALSE(slot.used) << "after 3.25 seconds the trail's slot is free";
    EXPECT_FALSE(slot.system) << "and its system is gone";
}

TEST_F(EmitterSlots, AStaleTrailNumberChangesNothing) {
    // A trail's number is its slot's index. After the slot is freed the number names an empty
    // slot, and moving or ending it must neither revive the slot nor block it for the next trail.
    const int trail = effects->newTrail(1, 1);
    effects->endTrail(trail);
    run(*effects, 3.25f);
    effects->moveTrail(trail, 5, 5);
    effects->endTrail(trail);
    effects->update(0.25f);
    EXPECT_FALSE(effects->slot(trail).used) << "moving or ending a freed trail leaves its slot free";
    EXPECT_EQ(effects->newTrail(2, 2), trail) << "and the slot can be taken again";
}

TEST_F(EmitterSlots, PlayerEffectsBeforeLoadingAreIgnored) {
    // These calls find no smoke or burst slots to work on, as only load creates them. They must
    // not take slots themselves.
    effects->trackPlayers(1, 1, 2, 2);
    effects->setPlayerSmoke(0, 3);
    effects->playerBurst(1);
    effects->update(0.25f);
    EXPECT_EQ(usedSlotCount(*effects), 0) << "without load there is no smoke or burst to change";
}

// A mark's life runs from 1 to 0 at 0.3 times its size per second: size 0.3 loses 0.09 a second
// and lasts 1 / 0.09 = 11.11 s, size 0.1 lasts 33.33 s. A smaller size therefore means a longer
// life.
TEST_F(EmitterSlots, MarksFadeAtTheirSizeRate) {
    struct Case {
        float size, lastsSeconds;
    };
    for (const Case& c : {Case{0.3f, 11.11f}, Case{0.2f, 16.67f}, Case{0.1f, 33.33f}}) {
        // A new manager for each size, so the counts below hold one scorch and one blood mark
        // only.
        EffectsManager marks;
        marks.addScorch(3, 4, c.size);
        marks.addBlood(3, 4, c.size);
        // Rounded to whole 0.1 s steps, the two runs end on either side of the mark's end. For
        // size 0.3 they are 110 steps to 11.0 s, then 2 more to 11.2 s, around 11.11 s.
        run(marks, c.lastsSeconds - 0.1f, 0.1f);
        EXPECT_EQ(marks.scorchMarks().size(), 1u)
            << "a scorch of size " << c.size << " is there before its end";
        EXPECT_EQ(marks.bloodMarks().size(), 1u)
            << "a blood mark of size " << c.size << " is there before its end";
        run(marks, 0.2f, 0.1f);
        EXPECT_TRUE(marks.scorchMarks().empty()) << "a scorch of size " << c.size << " is gone after its end";
        EXPECT_TRUE(marks.bloodMarks().empty())
            << "a blood mark of size " << c.size << " is gone after its end";
    }
}

TEST_F(EmitterSlots, MarksKeepTheirOrderAndPlace) {
    effects->addScorch(1, 2, 0.3f);
    effects->addScorch(3, 4, 0.2f);
    effects->addBlood(5, 6, 0.1f);
    // At 11.25 s the size 0.3 scorch has passed its 11.11 s. The size 0.2 one has about 1 - 0.06 *
    // 11.25 = 0.33 of its life left, and the blood about 0.66.
    run(*effects, 11.25f);
    // Fatal on failure, as the lines below read element 0. That element is now the second scorch,
    // moved up when the first was removed.
    ASSERT_EQ(effects->scorchMarks().size(), 1u) << "the faster-fading scorch is gone first";
    EXPECT_EQ(effects->scorchMarks()[0].x, 3) << "the slower scorch stays where it was put";
    EXPECT_EQ(effects->bloodMarks()[0].y, 6) << "the blood mark stays where it was put";
    EXPECT_GT(effects->scorchMarks()[0].life, 0) << "the remaining scorch has faded only partly";
    EXPECT_LT(effects->scorchMarks()[0].life, 1) << "the remaining scorch has faded only partly";
}

// Grounds for the marks' cases: the map's flat ground at `height`, made fine as craters make it.
Ground flatGround(float height, bool fine = true) {
    Ground ground;
    // Every sample gets its height before refine is called, so the fine ground starts out from the
    // finished flat line.
    for (int i = 0; i < Ground::sampleCount; ++i)
        ground.setHeight(i, height);
    if (fine) ground.refine();
    return ground;
}
Ground dugGround(float x) {
    Ground ground = flatGround(2);
    // The circle's centre lies on the surface at height 2 with radius 1, so the crater's bottom at
    // x is at about height 1.
    ground.dig(x, 2, 1);
    return ground;
}
Ground heapedGround(float x) {
    Ground ground = flatGround(2);
    // The mirror of dugGround: the heap's top at x is at about height 3.
    ground.raise(x, 2, 1);
    return ground;
}

TEST_F(EmitterSlots, MarksTheGroundRoseOverGoAndOthersStay) {
    struct Case {
        const char* what;
        Ground before, after;
        float x, y; // the marks' place
        bool stays;
    };
    // A mark goes only if the ground at its x rose and now lies over it. The heap at x = 10
    // reaches to about 11, so it buries the mark at 10.5 but not the one at 11.2, and its top near
    // 3 stays below the mark at 3.5. The mark at 1.8 is already under the surface at 2, yet stays
    // because the ground at x = 5 didn't move.
    const Case cases[] = {
        {"on a crater's bottom that the next round fills", dugGround(10), flatGround(2), 10, 1, false},
        {"on ground a new round finds as it was", dugGround(10), flatGround(2), 5, 2, true},
        {"under a heap", flatGround(2), heapedGround(10), 10.5f, 2, false},
        {"beside a heap", flatGround(2), heapedGround(10), 11.2f, 2, true},
        {"in the air over a heap", flatGround(2), heapedGround(10), 10, 3.5f, true},
        {"on ground dug away under it", flatGround(2), dugGround(10), 10, 2, true},
        {"a step of a shot under ground that did not move", flatGround(2), heapedGround(15), 5, 1.8f, true},
        {"under another map's higher ground", flatGround(2, false), flatGround(4, false), 10, 2, false},
        {"over another map's lower ground", flatGround(4, false), flatGround(2, false), 10, 4, true},
    };
    for (const Case& c : cases) {
        EffectsManager marks;
        // The first call gives the manager the ground that the second one is compared with, so it
        // must come before the change. No update runs in between, so a missing mark was removed by
        // followGround and not by fading.
        marks.followGround(c.before);
        marks.addScorch(c.x, c.y, 0.2f);
        marks.addBlood(c.x, c.y, 0.1f);
        marks.followGround(c.after);
        EXPECT_EQ(marks.scorchMarks().size(), c.stays ? 1u : 0u) << "a scorch " << c.what;
        EXPECT_EQ(marks.bloodMarks().size(), c.stays ? 1u : 0u) << "a blood mark " << c.what;
    }
}

// The game's own data files, loaded with a GL context.
class LoadedEffects : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        // A fatal failure inside ensureOpen returns only from ensureOpen itself, so SetUp has to
        // look for it before load makes its GL uploads.
        if (HasFatalFailure()) return; // no window, no GL
        effects->load();
    }

    // Asks for the slot number on every call, so it still finds the right smoke after reset has
    // built new ones.
    const EmitterSlot& smoke(int player) const { return effects->slot(effects->playerSmokeSlot(player)); }
    const EmitterSlot& burst(int player) const { return effects->slot(effects->playerBurstSlot(player)); }

    std::unique_ptr<EffectsManager> effects = std::make_unique<EffectsManager>();
};

TEST_F(LoadedEffects, LoadingTakesSmokeThenBurstSlotsAndTrailsFollow) {
    EXPECT_EQ(effects->playerSmokeSlot(0), 0) << "blue smoke takes slot 0";
    EXPECT_EQ(effects->playerSmokeSlot(1), 1) << "red smoke takes slot 1";
    EXPECT_EQ(effects->playerBurstSlot(0), 2) << "blue burst takes slot 2";
    EXPECT_EQ(effects->playerBurstSlot(1), 3) << "red burst takes slot 3";
    for (int player = 0; player < 2; ++player) {
        // Hidden isn't free: these four slots are in use from load on, which is why the first
        // trail below gets slot 4.
        EXPECT_FALSE(smoke(player).active || smoke(player).dying) << "smoke starts hidden";
        EXPECT_FALSE(burst(player).active || burst(player).dying) << "a burst starts hidden";
        EXPECT_EQ(smoke(player).system->particleCount(), 100) << "smoke has 100 particles";
        EXPECT_GT(burst(player).system->particleCount(), 0) << "the burst is read from its particle file";
    }
    const int trail = effects->newTrail(4, 5);
    EXPECT_EQ(trail, 4) << "the first trail takes slot 4";
    EXPECT_GT(effects->slot(trail).system->particleCount(), 0)
        << "a trail copies the particle file's template";
}

TEST_F(LoadedEffects, SmokeLevelsSetVisibilityAndFadeRate) {
    // Indexed by smoke level. The nearer the value is to 0 the slower the smoke fades, so higher
    // levels look thicker. Levels 0 and 1 share -3.0 and differ only in whether the smoke is
    // shown.
    const float alphaChange[EffectsManager::smokeLevelCount] = {-3.0f, -3.0f, -2.5f, -2.2f, -2.0f,
                                                                -1.5f, -1.0f, -0.5f, -0.3f, 0.0f};
    for (int level = 0; level < EffectsManager::smokeLevelCount; ++level) {
        effects->setPlayerSmoke(1, level);
        EXPECT_EQ(smoke(1).active, level != 0)
            << "smoke is shown at every level but 0 (level " << level << ")";
        EXPECT_NEAR(smoke(1).system->alphaScale, alphaChange[level], 1e-5)
            << "alpha change at level " << level;
    }
    EXPECT_FALSE(smoke(0).active) << "the other player's smoke is untouched";
}

TEST_F(LoadedEffects, OutOfRangeSmokeRequestsChangeNothing) {
    // Level 3 is set first so that a wrongly accepted call would show. Level 0 for a bad player
    // number would hide the smoke if it landed on player 0, and 10 is one past the last level.
    effects->setPlayerSmoke(0, 3);
    effects->setPlayerSmoke(0, 10);
    effects->setPlayerSmoke(0, -1);
    effects->setPlayerSmoke(2, 0);
    effects->setPlayerSmoke(-1, 0);
    EXPECT_TRUE(smoke(0).active) << "levels 10 and -1 and players 2 and -1 leave level 3 in place";
    EXPECT_NEAR(smoke(0).system->alphaScale, -2.2f, 1e-5) << "the level-3 fade rate stays";
}

TEST_F(LoadedEffects, SmokeFollowsTheTrackedPlayers) {
    // The arguments are blue's x and y, then red's. No update follows, so the smoke's centre has
    // to move within the call itself.
    effects->trackPlayers(2, 3, 17, 4);
    EXPECT_EQ(centreOf(*effects, effects->playerSmokeSlot(0)).x, 2) << "blue smoke is at blue's x";
    EXPECT_EQ(centreOf(*effects, effects->playerSmokeSlot(1)).y, 4) << "red smoke is at red's y";
}

TEST_F(LoadedEffects, ABurstShowsForHalfASecondAtThePlayerAndAgainOnTheNextHit) {
    effects->trackPlayers(2, 3, 15, 4);
    effects->playerBurst(1);
    EXPECT_TRUE(burst(1).active && burst(1).dying) << "a hit shows the burst";
    EXPECT_EQ(centreOf(*effects, effects->playerBurstSlot(1)).x, 15) << "at the red player";
    // Four exact steps of 0.125 s make 0.5 s, at which the burst is still on; the fifth step turns
    // it off.
    run(*effects, 0.5f, 0.125f);
    EXPECT_TRUE(burst(1).active) << "the burst is still shown 0.5 seconds after the hit";
    effects->update(0.125f);
    EXPECT_FALSE(burst(1).active || burst(1).dying) << "the burst is off after 0.625 seconds";
    // Unlike an ended trail, a finished burst is only hidden. Its slot and system must stay,
    // because the next hit shows the same one again.
    EXPECT_TRUE(burst(1).used && burst(1).system) << "the burst keeps its slot and system";
    EXPECT_FALSE(burst(0).active) << "the other player's burst was never shown";

    effects->trackPlayers(2, 3, 11, 6);
    effects->playerBurst(1);
    EXPECT_TRUE(burst(1).active) << "a second hit shows the burst again";
    EXPECT_EQ(centreOf(*effects, effects->playerBurstSlot(1)).x, 11) << "at the player's new position";
    // Player numbers other than 0 and 1 have no burst, and the calls just have to return.
    effects->playerBurst(2);
    effects->playerBurst(-1);
}

TEST_F(LoadedEffects, SixExplosionsUseTheFivePooledMaterialsThenTheSpare) {
    // A copy, not a reference: the pool is emptied below, while the checks need its first order.
    const std::vector<Texture*> pooled = effects->explosionPool();
    ASSERT_EQ(pooled.size(), 5u) << "five materials wait in the pool";
    for (int i = 0; i < 6; ++i)
        effects->addExplosion(float(i), 1);
    std::set<const Texture*> used;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(effects->explosions()[i].shader, pooled[i])
            << "explosion " << i << " takes the pool's next";
        used.insert(effects->explosions()[i].shader);
    }
    EXPECT_EQ(used.size(), 5u) << "the first five explosions have materials of their own";
    // Compared by address, since what matters is which material object the explosion uses, not
    // what it looks like.
    EXPECT_EQ(effects->explosions()[5].shader, &effects->spareExplosionShader())
        << "the sixth uses the spare";
    EXPECT_TRUE(effects->explosionPool().empty()) << "the pool is empty";

    run(*effects, 0.75f);
    EXPECT_EQ(effects->explosions().size(), 6u) << "explosions are still there after 0.75 seconds";
    run(*effects, 0.5f);
    EXPECT_TRUE(effects->explosions().empty()) << "explosions are gone after 1.25 seconds";
    // The pool grows from five to six here, as the spare goes back like any other material once
    // its explosion ends.
    ASSERT_EQ(effects->explosionPool().size(), 6u) << "every material is back in the pool, the spare too";
    EXPECT_EQ(effects->explosionPool().back(), &effects->spareExplosionShader())
        << "the spare joins at the end";
    effects->addExplosion(1, 1);
    // Materials come back in the order their explosions were added, so the first one taken is at
    // the front once more.
    EXPECT_EQ(effects->explosions()[0].shader, pooled[0]) << "the pool is taken from the front again";
}

TEST_F(LoadedEffects, TheSpareSharedByManyExplosionsJoinsThePoolOnce) {
    // Explosions 0 to 4 empty the pool, and 5, 6 and 7 all use the spare.
    for (int i = 0; i < 8; ++i)
        effects->addExplosion(float(i), 1);
    EXPECT_EQ(effects->explosions()[7].shader, &effects->spareExplosionShader())
        << "the eighth shares the spare";
    run(*effects, 1.25f);
    // The set drops repeats. If each of the three sharing explosions gave the spare back, the pool
    // would hold eight entries, and later explosions would share a material while others lay free.
    std::set<Texture*> distinct(effects->explosionPool().begin(), effects->explosionPool().end());
    EXPECT_EQ(effects->explosionPool().size(), 6u) << "the pool holds the five and the spare, no more";
    EXPECT_EQ(distinct.size(), 6u) << "no material is in the pool twice";
}

TEST_F(LoadedEffects, AnExplosionStartsItsMaterialAtTheFirstFrame) {
    // addExplosion takes the front of the pool, so this is the material the new explosion will
    // get.
    Texture* next = effects->explosionPool().front();
    ASSERT_GT(next->stageCount(), 0) << "the explosion material has stages";
    ShaderStage& stage = next->stage(0);
    ASSERT_TRUE(stage.anim) << "its first stage animates frames";
    // Stands for a material left in mid-animation by an earlier explosion. The frame and its time
    // live in the material, not in the explosion, so they must be set back each time it is taken.
    stage.animFrame = 7;
    stage.animFrameTime = 0.03f;
    effects->addExplosion(5, 5);
    EXPECT_EQ(stage.animFrame, 0) << "the material shows frame 0 when its explosion starts";
    EXPECT_EQ(stage.animFrameTime, 0) << "with no time spent on it";
}

TEST_F(LoadedEffects, ResetRebuildsBothSmokesOffAndKeepsEverythingElse) {
    // Both levels have fade rates other than -1.0 (-2.2 and 0.0), so finding -1.0 after the reset
    // proves that the smoke systems are new and not just hidden.
    effects->setPlayerSmoke(0, 3);
    effects->setPlayerSmoke(1, 9);
    effects->playerBurst(0);
    const int trail = effects->newTrail(3, 3);
    effects->addScorch(3, 3, 0.3f);
    effects->addBlood(3, 3, 0.1f);
    effects->addExplosion(3, 3);
    effects->reset();
    for (int player = 0; player < 2; ++player) {
        EXPECT_FALSE(smoke(player).active) << "smoke is off after reset even for a player still in the air";
        EXPECT_NEAR(smoke(player).system->alphaScale, -1.0f, 1e-6) << "the smoke is built anew";
    }
    // The burst slots 2 and 3 and the trail in 4 stay taken, so the lowest free slots are the ones
    // the old smokes gave up.
    EXPECT_EQ(effects->playerSmokeSlot(0), 0) << "the new smoke takes the freed slots again";
    EXPECT_TRUE(burst(0).active) << "a running burst goes on";
    EXPECT_TRUE(effects->slot(trail).used) << "a flying trail goes on";
    EXPECT_EQ(effects->scorchMarks().size(), 1u) << "scorch marks stay";
    EXPECT_EQ(effects->bloodMarks().size(), 1u) << "blood marks stay";
    EXPECT_EQ(effects->explosions().size(), 1u) << "explosions stay";
}

TEST(EffectsWithoutData, LoadingWithNoDataFilesLeavesAWorkingManager) {
    GlWindow::ensureOpen();
    ASSERT_FALSE(HasFatalFailure()) << "a GL window is open";
    TempDir empty;
    // Relative data paths find nothing in an empty directory. Locals are destroyed in reverse
    // order, so the manager goes first, then inEmpty, and the directory last.
    ScopedChdir inEmpty(empty.path());
    EffectsManager effects;
    // Keeps load's messages about the missing files out of the test output. The capture has to be
    // ended by GetCapturedStderr, whose text isn't needed.
    testing::internal::CaptureStderr();
    effects.load();
    testing::internal::GetCapturedStderr();
    effects.trackPlayers(2, 3, 15, 4);
    effects.setPlayerSmoke(0, 3);
    effects.playerBurst(1);
    const int trail = effects.newTrail(1, 1);
    // Slot 4 shows that load still takes the four smoke and burst slots when it finds no files.
    EXPECT_EQ(trail, 4) << "trails still get slots without a trail file";
    effects.addScorch(3, 3, 0.3f);
    effects.addBlood(3, 3, 0.1f);
    effects.addExplosion(3, 3);
    effects.update(0.25f);
    effects.draw();
    // OpenGL keeps an error until it is asked for, so this one check covers the loading as well as
    // the drawing.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "drawing with missing textures raises no GL error";
}

} // namespace
