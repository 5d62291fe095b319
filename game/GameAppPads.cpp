// The game application's gamepads: their events become players' keys, fed as the keyboard's are,
// and the menu's steps, given to the menu as its keys.
#include "game/GameApp.h"

#include "game/Settings.h"
#include "game/gui/Gui.h"

void GameApp::openPads() {
    const Settings& settings = Settings::instance();
    padTranslator = PadTranslator(settings.pad_blue, settings.pad_red);
    pads.open(settings.pad_blue, settings.pad_red);
}

void GameApp::onEvent(const SDL_Event& event) {
    PadAction actions[PadTranslator::maxActions];
    const int count = padTranslator.translate(event, menuOnScreen(), actions);
    for (int i = 0; i < count; ++i)
        doPadAction(actions[i]);
}

bool GameApp::menuOnScreen() const {
    return gui->getMainMenu()->visible || howToPlayShown || creditsShown;
}

void GameApp::doPadAction(const PadAction& action) {
    switch (action.kind) {
    case PadAction::KeyDown:
    case PadAction::KeyUp: {
        if (replay) return;
        // In network play every pad of this machine plays this machine's player.
        const int player = duel ? duel->side() : action.player;
        const bool down = action.kind == PadAction::KeyDown;
        feedPlayerInput(down ? WorldInput::keyDown(player, action.key)
                             : WorldInput::keyUp(player, action.key));
        break;
    }
    case PadAction::MenuUp:
        gui->keyDown(SDLK_UP);
        break;
    case PadAction::MenuDown:
        gui->keyDown(SDLK_DOWN);
        break;
    case PadAction::MenuChoose:
        gui->keyDown(SDLK_RETURN);
        break;
    case PadAction::MenuToggle:
        pressEscape();
        break;
    }
}

// SDL 1.2 finds pads plugged in while playing only when its joystick subsystem restarts. The
// pads' controls held across the restart stay held; those of a pad gone are let go.
void GameApp::lookForPads() {
    padsDue = false;
    pads.open(padTranslator.padOf(0), padTranslator.padOf(1));
    for (int p = 0; p < 2; ++p) {
        SDL_Event events[PadDevices::maxStateEvents];
        const int count = pads.stateEvents(p, events);
        for (int i = 0; i < count; ++i)
            onEvent(events[i]);
    }
}
