// Where the picture goes in a window of another shape: centred, as large as fits, never stretched.
#include "engine/app/Letterbox.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct LetterboxCase {
    const char* name;
    int windowWidth, windowHeight, pictureWidth, pictureHeight;
    Letterbox expected;
};

// The tighter side sets the scale and fractions are dropped. For 800 x 600 in a 640 x 400 window
// the height limits: 400 * 800 / 600 gives a width of 533, and (640 - 533) / 2 gives x = 53, which
// leaves 54 columns on the right. A picture height of 0 is taken as 1, so in 100 x 100 its y is
// (100 - 1) / 2 = 49.
const LetterboxCase letterboxCases[] = {
    {"same size fills the window", 800, 600, 800, 600, {0, 0, 800, 600}},
    {"same proportions fill a larger screen", 1024, 768, 800, 600, {0, 0, 1024, 768}},
    {"a wide screen gets bars left and right", 1280, 720, 800, 600, {160, 0, 960, 720}},
    {"a tall window gets bars above and below", 1024, 768, 800, 500, {0, 64, 1024, 640}},
    {"a smaller screen shrinks the picture", 640, 400, 800, 600, {53, 0, 533, 400}},
    {"an odd remainder leaves the wider bar on the right", 801, 600, 800, 600, {0, 0, 800, 600}},
    {"a one-pixel-high window", 320, 1, 320, 1, {0, 0, 320, 1}},
    {"a picture of no height counts as one pixel", 100, 100, 100, 0, {0, 49, 100, 1}},
    {"an empty window still gets one pixel", 0, 0, 800, 600, {0, 0, 1, 1}},
    {"huge sizes do not overflow", 16384, 16384, 16384, 1, {0, 8191, 16384, 1}},
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, CentresTheLargestRectangleOfThePicturesProportions) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::fit(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(box.x, c.expected.x) << c.name;
    EXPECT_EQ(box.y, c.expected.y) << c.name;
    EXPECT_EQ(box.width, c.expected.width) << c.name;
    EXPECT_EQ(box.height, c.expected.height) << c.name;
    // A box fills the window only when it starts at the origin and both sizes match. For the empty
    // window the box is 1 x 1 against 0 x 0, so the answer must be false although x and y are 0.
    EXPECT_EQ(box.fills(c.windowWidth, c.windowHeight), c.expected.x == 0 && c.expected.y == 0 &&
                                                            c.expected.width == c.windowWidth &&
                                                            c.expected.height == c.windowHeight)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LetterboxFit, ::testing::ValuesIn(letterboxCases), CaseName());

} // namespace
