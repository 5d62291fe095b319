// Gamepad events as SDL hands them to the game, of any type, pad, index and value. The first two
// bytes seat the players (as signed pad indices); then every 7 bytes make one event: its type,
// five bytes laid over the event's fields after the type (pad, axis/hat/button, and the value or
// state), and whether the menu is open. Every action must name a player and a key in range, and
// a player's key must be pressed before it is released and released before it is pressed again.
#include "game/PadTranslator.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    PadTranslator pads{int8_t(data[0]), int8_t(data[1])};
    bool held[2][playerKeyCount] = {};
    for (size_t at = 2; at + 7 <= size; at += 7) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = data[at];
        std::memcpy(reinterpret_cast<uint8_t*>(&event) + 1, data + at + 1, 5);
        PadAction actions[PadTranslator::maxActions];
        const int count = pads.translate(event, data[at + 6] & 1, actions);
        if (count < 0 || count > PadTranslator::maxActions) std::abort();
        for (int i = 0; i < count; ++i) {
            const PadAction& action = actions[i];
            if (action.kind > PadAction::MenuRight) std::abort(); // the last kind
            if (action.kind != PadAction::KeyDown && action.kind != PadAction::KeyUp) continue;
            if (action.player > 1 || action.key >= playerKeyCount) std::abort();
            bool& down = held[action.player][action.key];
            if (down == (action.kind == PadAction::KeyDown))
                std::abort(); // pressed twice, or released unpressed
            down = !down;
        }
    }
    return 0;
}
