#pragma once
// The game application on the shell. For now it opens the configured window with the
// 0 to 20 world projection, shows the frame rate and quits on the window's close request.
#include "engine/app/BaseApp.h"
#include "game/FrameClock.h"

class GameApp : public BaseApp {
protected:
    void onInit() override;
    void onFrame() override;

private:
    FrameClock frameClock;
};
