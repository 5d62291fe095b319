// Where a map's decorations are drawn on ground that shots dug or raised: no window needed, the
// placing is plain arithmetic on the ground line.
#include "game/world/Decoration.h"

#include "game/world/Ground.h"

#include <gtest/gtest.h>

namespace {

const float flat = 3; // the map's ground

// A 1-unit-wide quad with the middle of its lower edge at x = 10.
Decoration quadAt(float y) {
    Decoration decoration;
    decoration.x = 9.5f;
    decoration.y = y;
    decoration.scaleX = 1;
    decoration.scaleY = 2;
    return decoration;
}

TEST(DecorationPlace, FollowsTheGroundUnderItsMiddleAndOnlyWhenItStandsOnIt) {
    enum Change { None, Dig, Raise };
    struct Case {
        const char* name;
        float decorationY; // its lower edge
        bool fine;         // the ground is kept fine (craters on, or a heap)
        Change change;
        float x, y, radius; // of the crater or heap
        float lift;         // expected
    };
    const float tree = flat - 0.2f, cloud = 12;
    const Case cases[] = {
        {"on the map's own ground (the classic game)", tree, false, None, 0, 0, 0, 0},
        {"on fine ground with nothing dug", tree, true, None, 0, 0, 0, 0},
        {"a crater under it: it sinks to the crater's bottom", tree, true, Dig, 10, flat, 1, -0.986f},
        {"a crater beside it", tree, true, Dig, 12, flat, 1, 0},
        {"a crater under one end: it rests on what is left", tree, true, Dig, 10.6f, flat, 0.6f, 0},
        {"a deep crater under it, stopped by the floor", tree, true, Dig, 10, 1, 2,
         Ground::floorHeight - flat},
        {"a heap under it: it rides up to the top", tree, true, Raise, 10, flat, 1, 1},
        {"standing a little above the ground", flat + 0.2f, true, Dig, 10, flat, 1, -0.986f},
        {"a cloud over a crater stays", cloud, true, Dig, 10, flat, 1, 0},
        {"a cloud over a heap stays", cloud, true, Raise, 10, flat, 1, 0},
    };
    for (const Case& c : cases) {
        Ground ground;
        for (int i = 0; i < Ground::sampleCount; ++i)
            ground.setHeight(i, flat);
        if (c.fine) ground.refine();
        if (c.change == Dig) ground.dig(c.x, c.y, c.radius);
        if (c.change == Raise) ground.raise(c.x, c.y, c.radius);
        EXPECT_NEAR(quadAt(c.decorationY).liftOn(ground), c.lift, 0.005f) << c.name;
    }
}

} // namespace
