#include "game/scene/Hud.h"

#include "engine/render/VertexBatch.h"
#include "engine/render/WindowMapping.h"
#include "game/world/ShotSprites.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

enum HudImage { BlueLifeBar, RedLifeBar, EmptyLifeBar, BluePanel, RedPanel, AmmoIcon, Logo };

const char* const imagePaths[Hud::imageCount] = {
    "data/blue_lifebar.png", "data/red_lifebar.png", "data/empty_lifebar.png", "data/blue_panel.png",
    "data/red_panel.png",    "data/circle.tga",      "data/logo.png",
};
// The order in which they are loaded (the cache prints its lines in this order).
const int loadOrder[Hud::imageCount] = {0, 1, 3, 4, 5, 6, 2};

const float redPanelShift = 16.8f; // red's elements sit this far right of blue's
const float barBottom = 0.08f, barTop = 1.6f;

// The pixels of the quad (x0, y0)..(x1, y1) showing the picture from (0, 0) to (s1, t1) that its
// non-zero texels can reach.
PixelBox reachBox(const Texture& picture, float x0, float y0, float x1, float y1, float s1, float t1) {
    const WindowMapping window = WindowMapping::current();
    const float texelsPerPixel =
        window.texelsPerPixel(x0, y0, x1, y1, float(picture.width()) * s1, float(picture.height()) * t1);
    Texture::Area shown;
    shown.s1 = s1, shown.t1 = t1;
    const Texture::Area reach = picture.reachOfNonZero(texelsPerPixel, shown);
    const float width = (x1 - x0) / s1, height = (y1 - y0) / t1; // of the whole picture
    return window.boxOrViewport(x0 + reach.s0 * width, y0 + reach.t0 * height, x0 + reach.s1 * width,
                                y0 + reach.t1 * height);
}

// One textured quad from (x0, y0) to (x1, y1), showing the picture from (0, 0) to (s1, t1) (both
// above 0). Under the HUD's blends a zero texel leaves the pixel as it was, so the quad is
// scissored to what the others reach: most of a panel's and the logo's quads are clear.
void drawImage(Texture& picture, float x0, float y0, float x1, float y1, float s1, float t1) {
    glPushAttrib(GL_SCISSOR_BIT); // a letterboxed window keeps its own box
    glEnable(GL_SCISSOR_TEST);
    reachBox(picture, x0, y0, x1, y1, s1, t1).scissor();
    picture.begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, picture.coordUnits());
    batch.texCoord(0, 0);
    batch.vertex(x0, y0);
    batch.texCoord(s1, 0);
    batch.vertex(x1, y0);
    batch.texCoord(s1, t1);
    batch.vertex(x1, y1);
    batch.texCoord(0, t1);
    batch.vertex(x0, y1);
    batch.end();
    picture.end();
    glPopAttrib();
}

} // namespace

void Hud::loadImages() {
    for (int slot : loadOrder) {
        images[slot] = std::make_unique<Texture>(imagePaths[slot]);
        images[slot]->upload();
    }
}

void Hud::drawCornerPanels(const World& world) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    drawCornerPanel(world, 0);
    glTranslatef(redPanelShift, 0, 0);
    drawCornerPanel(world, 1);
    glPopMatrix();
    glDisable(GL_BLEND);
}

// The life bar fills from the bottom with the picture cropped, not stretched (health 10 is full);
// the ammo icon sits right of it.
void Hud::drawCornerPanel(const World& world, int k) {
    glColor3f(1, 1, 1);
    drawImage(*images[BluePanel + k], 0.2f, 0.2f, 4, 4, 0.99f, 0.99f);
    glPushMatrix();
    glTranslatef(0.4f, 0.4f, 0);
    drawImage(*images[EmptyLifeBar], barBottom, barBottom, barTop, barTop, 1, 1);
    // At health 0 and below the fill's top would lie under its bottom and show a sliver of
    // the bar turned upside down beneath it: such a bar is drawn empty. Above 10 (a raised
    // max_health) the bar stays full rather than climbing out of its panel.
    const float f = std::min(float(world.players[k].health) * 0.1f, 1.0f);
    if (barTop * f > barBottom)
        drawImage(*images[BlueLifeBar + k], barBottom, barBottom, barTop, barTop * f, 1, f);
    glTranslatef(1, 0, 0);
    if (k == 0)
        glColor3f(0.6f, 0.6f, 1);
    else
        glColor3f(1, 0.3f, 0.3f);
    drawImage(*images[AmmoIcon], 0.04f, 0.04f, 0.8f, 0.8f, 1, 1);
    glPopMatrix();
    drawLoadedSpecial(world.players[k].special);
}

// Over the panel's star badge, the special the next shot will be.
void Hud::drawLoadedSpecial(int special) const {
    if (!ShotSprites::has(special)) return;
    const float badgeX = 2.6f, badgeY = 1.65f;
    glPushMatrix();
    glTranslatef(badgeX, badgeY, 0);
    const bool rocket = special == BouncingRocket;
    ShotSprites::draw(special, rocket ? 0.55f : 0.5f, rocket ? 0.28f : 0.5f);
    glPopMatrix();
}

void Hud::drawWindArrow(const World& world) {
    if (!world.rules().wind || world.state == Idle) return;
    const float centreX = 10, y = 18.9f, longest = 3, headLength = 0.4f, halfWidth = 0.12f,
                headHalfWidth = 0.3f;
    const float length = longest * world.wind / World::windLimit(WorldRules::maxWind); // signed
    const float direction = length < 0 ? -1.0f : 1.0f;
    const float shaft = std::max(0.0f, std::fabs(length) - headLength);
    float tail = centreX - direction * std::fabs(length) / 2, neck = tail + direction * shaft;
    if (std::fabs(length) < headLength) tail = centreX - halfWidth, neck = centreX + halfWidth; // calm
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 0.85f);
    // Counter-clockwise either way, so that face culling left on by the models never hides it.
    const float left = std::min(tail, neck), right = std::max(tail, neck);
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, 0); // the shaft
    batch.vertex(left, y - halfWidth);
    batch.vertex(right, y - halfWidth);
    batch.vertex(right, y + halfWidth);
    batch.vertex(left, y + halfWidth);
    batch.end();
    if (std::fabs(length) >= headLength) {
        batch.begin(GL_TRIANGLES, 0); // the head, pointing where the wind blows
        batch.vertex(neck, y - direction * headHalfWidth);
        batch.vertex(neck + direction * headLength, y);
        batch.vertex(neck, y + direction * headHalfWidth);
        batch.end();
    }
    glColor3f(1, 1, 1);
}

void Hud::drawLogo(const World& world, bool menuUp, float seconds) {
    logoSeconds += seconds;
    if (!menuUp) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float red = world.state == Playing ? 0.3f : std::sin(logoSeconds) + 0.3f;
    glColor4f(red, 0.3f, 0.3f, 0.5f);
    glPushMatrix();
    glTranslatef(8.4f, 13, 0);
    drawImage(*images[Logo], 0, 0, 5, 5, 1, 0.8f);
    glPopMatrix();
    glDisable(GL_BLEND);
}
