// Where the shell writes the window failure when the program names a file for it.
#include "engine/app/BaseApp.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class FrameOnlyApp : public BaseApp {
protected:
    void onFrame() override {}
};

TEST(BaseAppErrorFileDeathTest, AWindowFailureGoesToTheNamedFileWhoseFolderIsMade) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder
    TempDir dir;
    const std::string path = dir.file("home/.local/share/zapra/BaseApp_ERROR.txt");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            FrameOnlyApp app;
            app.setErrorFile(path);
            app.run();
        },
        ::testing::ExitedWithCode(255), "multitexturing not supported!");
    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "SDL pencereyi acamadi!\n")
        << "the window line, in a folder that did not exist before";
}

} // namespace
