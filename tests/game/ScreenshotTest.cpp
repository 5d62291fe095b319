// F12's screenshots: the frame drawn into the real GL window comes back out of the PNG file.
#include "game/Screenshot.h"

#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The picture takes in every pixel, with no bars left out, so positions in the file match
// positions in the window.
const Letterbox wholeWindow{0, 0, GlWindow::width, GlWindow::height};

// The colour at (x, y) of an image file, y counted from the top.
Pixel pixelOfFile(const std::string& path, int x, int y) {
    SDL_Surface* image = IMG_Load(path.c_str());
    // A file that cannot be loaded reads as black, which fails the checks that expect a channel at
    // 255.
    if (!image) return {0, 0, 0, 0};
    SDL_LockSurface(image);
    // Rows are stepped by pitch, since a surface may pad each row beyond width times bytes per
    // pixel.
    const uint8_t* p =
        static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * image->format->BytesPerPixel;
    // Zeroed first because the copy fills just the pixel's own bytes: with 3 bytes per pixel the
    // fourth would otherwise be garbage.
    Uint32 value = 0;
    std::memcpy(&value, p, image->format->BytesPerPixel);
    Pixel pixel{};
    SDL_GetRGB(value, image->format, &pixel.r, &pixel.g, &pixel.b);
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return pixel;
}

// The window cleared to blue with a red rectangle over its lower left quarter.
void drawTestFrame() {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With texturing on, a bound texture could tint the red.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    glRectf(0, 0, 0.5f, 0.5f);
    glFinish();
}

TEST(Screenshot, WritesTheCurrentFrameAsAPngWithATimestampedName) {
    GlWindow::ensureOpen();
    // A fatal failure inside a helper ends that helper alone, so the test has to stop itself when
    // there is no window.
    if (::testing::Test::HasFatalFailure()) return;
    drawTestFrame();
    TempDir dir;
    Screenshot shot(dir.file("screenshots"));
    EXPECT_FALSE(shot.saveIfRequested(wholeWindow)) << "nothing is written unasked";
    shot.request();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(shot.saveIfRequested(wholeWindow)) << "the requested picture is written";
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Kept for the comparison with the second picture's path at the end.
    const std::string path = shot.lastPath();
    EXPECT_EQ(printed, "Screenshot: " + path + "\n") << "the path is printed";
    EXPECT_TRUE(std::filesystem::exists(path)) << "the folder was made and the file written";
    EXPECT_NE(path.find("/screenshots/zapra-"), std::string::npos) << "named after the game, in the folder";
    EXPECT_FALSE(shot.isRequested()) << "one request, one picture";

    // GL counts rows from the bottom and the file from the top, so height - 10 is near the lower
    // edge. A picture saved upside down would show blue here.
    const Pixel lowerLeft = pixelOfFile(path, 10, GlWindow::height - 10);
    const Pixel upperRight = pixelOfFile(path, GlWindow::width - 10, 10);
    EXPECT_EQ(lowerLeft.r, 255) << "the red rectangle is at the bottom left of the picture";
    EXPECT_EQ(lowerLeft.b, 0);
    EXPECT_EQ(upperRight.b, 255) << "the blue background is at the top right";
    EXPECT_EQ(upperRight.r, 0);

    // Asked for straight after the first, so the names must differ even when hardly any time has
    // passed.
    shot.request();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(shot.saveIfRequested(wholeWindow));
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(shot.lastPath(), path) << "a second picture does not overwrite the first";
}

TEST(Screenshot, AFolderThatCannotBeWrittenGivesAMessageAndNothingElse) {
    GlWindow::ensureOpen();
    if (::testing::Test::HasFatalFailure()) return;
    drawTestFrame();
    TempDir dir;
    // A plain file where the folder's parent should be: no one, root included, can make it.
    Screenshot shot(dir.write("blocked", "not a folder") + "/screenshots");
    shot.request();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(shot.saveIfRequested(wholeWindow)) << "nothing is written";
    const std::string message = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match just at the start, so this tests the message's
    // prefix.
    EXPECT_EQ(message.rfind("Screenshot not saved: cannot create ", 0), 0u)
        << "a message says so: " << message;
    EXPECT_EQ(shot.lastPath(), "");
    EXPECT_FALSE(shot.isRequested()) << "the request is used up, so the game does not retry every frame";
}

} // namespace
