#pragma once
// The heads-up display's world layer: a framed panel in each bottom corner with the player's life
// bar and ammo icon (and the special its next shot is, over the badge), and the logo above the
// main menu. Drawn in world units (0..20) over the duel;
// the GUI's counters, speech and messages follow in its own layer, and the wind's arrow at the top.
// It reads the players' health, the wind and the round state, and changes nothing.
#include "engine/resources/Texture.h"
#include "game/world/World.h"

#include <memory>

class Hud {
public:
    static const int imageCount = 7;

    void loadImages(); // the panels', bars' and logo's pictures (GL context current)

    // Both corner panels, with blending on, left off; the modelview matrix as found.
    void drawCornerPanels(const World& world);
    // With the wind rule on and a round begun: an arrow at the top middle of the field along the
    // wind, its length growing with the wind's strength (3 units at the strongest wind); a short
    // bar when it is calm. Texturing and blending off afterwards.
    void drawWindArrow(const World& world);
    // The logo while the main menu is up (its red pulses outside play), its clock moved on by
    // `seconds` either way. Blending as for the panels.
    void drawLogo(const World& world, bool menuUp, float seconds);

    float logoClock() const { return logoSeconds; }
    void setLogoClock(float seconds) { logoSeconds = seconds; }

private:
    void drawCornerPanel(const World& world, int k); // player k's, at the bottom left of the current frame
    void drawLoadedSpecial(int special) const;

    std::unique_ptr<Texture> images[imageCount];
    float logoSeconds = 0; // seconds of frames drawn, for the logo's pulse
};
