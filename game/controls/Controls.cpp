/*
 * Turns keyboard and pad events into Command values that the caller carries out. A key is first
 * looked up in the players' bindings and, when pressed, falls through to the game's own function
 * keys. Pad events pass through padTranslator, whose actions become player input or the menu's
 * keys. The state kept here is small: the edited ground sample, the Return key held for the screen
 * switch, and a pending request to look for pads. Bindings and pads are set up from Settings by
 * readKeyBindings and openPads.
 */
#include "game/controls/Controls.h"

#include "game/Folders.h"
#include "game/KeyBindings.h"
#include "game/Settings.h"
#include "game/world/Ground.h"

#include <vector>

namespace {

const int lastEditIndex = Ground::sampleCount - 1;

// The game's own keys besides the players'; none may be a player's.
const SDLKey functionKeys[] = {SDLK_ESCAPE,  SDLK_q, SDLK_1,   SDLK_2, SDLK_KP_MINUS,
                               SDLK_KP_PLUS, SDLK_3, SDLK_F12, SDLK_m};

// The pad's menu controls, as the keys the menu knows.
struct MenuStep {
    PadAction::Kind action;
    Command::Kind kind;
    SDLKey key;
};
const MenuStep menuSteps[] = {
    {PadAction::MenuUp, Command::MenuKey, SDLK_UP},
    {PadAction::MenuDown, Command::MenuKey, SDLK_DOWN},
    {PadAction::MenuChoose, Command::MenuKey, SDLK_RETURN},
    {PadAction::MenuLeft, Command::MenuKey, SDLK_LEFT},
    {PadAction::MenuRight, Command::MenuKey, SDLK_RIGHT},
    {PadAction::MenuToggle, Command::PressKey, SDLK_ESCAPE}, // Start: as the Escape key
};

} // namespace

void Controls::readKeyBindings() {
    // Return is added by hand because functionKey does not handle it, yet no player may have it.
    std::vector<SDLKey> reserved{SDLK_RETURN};
    reserved.insert(reserved.end(), std::begin(functionKeys), std::end(functionKeys));
    const Settings& settings = Settings::instance();
    KeyBindings::instance().read(settings.keys_blue, settings.keys_red,
                                 Folders::program().configFile().c_str(), reserved.data(),
                                 int(reserved.size()));
}

void Controls::openPads() {
    const Settings& settings = Settings::instance();
    // The translator and the devices must be given the same seats, or a pad's events would be
    // taken for the wrong player.
    padTranslator = PadTranslator(settings.pad_blue, settings.pad_red);
    pads.open(settings.pad_blue, settings.pad_red);
}

bool Controls::takeScreenKey(const SDL_keysym& key, bool down) {
    if (key.sym != SDLK_RETURN) return false;
    if (!down) {
        // The release answers for its press, not for Alt's present state. Alt+Return down sets the
        // flag, so the release is taken even if Alt was let go first; a plain Return clears it, so
        // press and release both go on to the other handlers.
        const bool taken = screenKeyHeld;
        screenKeyHeld = false;
        return taken;
    }
    screenKeyHeld = (key.mod & KMOD_ALT) != 0;
    return screenKeyHeld;
}

Command Controls::keyDown(SDLKey sym) {
    Command command;
    // The players' bindings are asked first, so a function key is considered when no player has
    // the key.
    if (playerInput(sym, true, command.input)) {
        command.kind = Command::PlayerKey;
        return command;
    }
    return functionKey(sym);
}

// Releasing a function key yields Nothing, since those keys act on the press.
Command Controls::keyUp(SDLKey sym) {
    Command command;
    if (playerInput(sym, false, command.input)) command.kind = Command::PlayerKey;
    return command;
}

// Each does one thing when pressed; the sample keys only move the editor's sample.
Command Controls::functionKey(SDLKey sym) {
    Command command;
    switch (sym) {
    case SDLK_ESCAPE:
        command.kind = Command::ToggleMenu;
        break;
    case SDLK_q:
        command.kind = Command::WorldChange;
        command.input = WorldInput::spawnBonus(); // it still waits for its interval
        break;
    case SDLK_1:
        // Stops at 0, as the next case stops at lastEditIndex, so the index does not wrap. The
        // command stays Nothing because the world is unchanged until the keypad edits that sample.
        editIndex = editIndex > 0 ? editIndex - 1 : 0;
        break;
    case SDLK_2:
        editIndex = editIndex < lastEditIndex ? editIndex + 1 : lastEditIndex;
        break;
    case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
        command.kind = Command::WorldChange;
        command.input = WorldInput::editHeight(editIndex, sym == SDLK_KP_PLUS ? +1 : -1);
        break;
    case SDLK_3:
        command.kind = Command::NextAnimation;
        break;
    case SDLK_F12:
        command.kind = Command::Screenshot;
        break;
    case SDLK_m:
        command.kind = Command::Mute;
        break;
    default:
        break;
    }
    return command;
}

int Controls::padCommands(const SDL_Event& event, bool menuOnScreen, Command out[maxPadCommands]) {
    PadAction actions[PadTranslator::maxActions];
    // maxPadCommands equals maxActions, so out has room for one command per action.
    const int count = padTranslator.translate(event, menuOnScreen, actions);
    for (int i = 0; i < count; ++i) {
        const PadAction& action = actions[i];
        Command& command = out[i];
        // Clears what the caller's array held before, as the branches below set just some of the
        // fields.
        command = Command();
        if (action.kind == PadAction::KeyDown || action.kind == PadAction::KeyUp) {
            command.kind = Command::PlayerKey;
            command.input = action.kind == PadAction::KeyDown ? WorldInput::keyDown(action.player, action.key)
                                                              : WorldInput::keyUp(action.player, action.key);
            continue;
        }
        // An action without a row in menuSteps stays Nothing but is still counted, so the caller
        // must accept empty commands.
        for (const MenuStep& step : menuSteps)
            if (step.action == action.kind) command.kind = step.kind, command.key = step.key;
    }
    return count;
}

// The pads' controls held across the restart stay held; those of a pad gone are let go.
int Controls::lookForPads(SDL_Event out[maxPadStateEvents]) {
    if (!padsDue) return 0;
    // Cleared before the work, so one request causes one restart however many frames follow.
    padsDue = false;
    // The seats come from the translator rather than from Settings again, so both keep agreeing on
    // who has which pad.
    pads.open(padTranslator.padOf(0), padTranslator.padOf(1));
    int count = 0;
    // The second player's events follow directly on the first's: with 3 and 2 events they fill
    // out[0] to out[4] and 5 is returned.
    for (int p = 0; p < 2; ++p)
        count += pads.stateEvents(p, out + count);
    return count;
}

bool Controls::playerInput(SDLKey sym, bool down, WorldInput& input) {
    int player = 0;
    PlayerKey key = WalkLeft;
    // When no player has the key, input is left untouched, so keyDown and keyUp keep their default
    // command. The starting values of player and key are not used in that case.
    if (!KeyBindings::instance().playerKeyOf(sym, player, key)) return false;
    input = down ? WorldInput::keyDown(player, key) : WorldInput::keyUp(player, key);
    return true;
}
