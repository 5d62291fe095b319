// font.glf: printable ASCII rendered from DejaVu Sans Bold into one luminance-alpha texture.
// Every glyph is a full line cell (the quad hangs from the top of the line), 2 font units high;
// its width is the pen advance, narrowed by 3/4 because the GUI maps its square 0..1 space onto an
// 800 x 600 window, where a font unit is 8 px wide but only 6 px high.
#include "common/Files.h"
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/FontFace.h"

#include <algorithm>
#include <cmath>

namespace {

const int firstChar = 32, lastChar = 126;
const int emPixels = 26; // em size of the rendering
const int texWidth = 512, texHeight = 256;
const int gap = 2;                // empty texels between cells, so linear filtering never bleeds
const float cellUnits = 2.0f;     // glyph height in font units
const float screenAspect = 0.75f; // 600 / 800

struct Cell {
    int x, y, width; // texel rectangle of the glyph, `cellHeight` rows high
    float advance;   // pen advance in texels
};

struct Atlas {
    std::vector<uint8_t> texels; // luminance, alpha pairs, top row first (texture t = 0)
    std::vector<Cell> cells;
    int cellHeight = 0;
};

// The line cell spans the highest and lowest ink of the whole range, so no glyph is cut.
void lineExtent(const FontFace& face, int& above, int& below) {
    above = below = 0;
    for (int c = firstChar; c <= lastChar; ++c) {
        GlyphBitmap g = face.glyph(static_cast<unsigned char>(c));
        if (g.rows == 0) continue;
        above = std::max(above, g.top);
        below = std::max(below, g.rows - g.top);
    }
}

Atlas buildAtlas(const FontFace& face) {
    Atlas atlas;
    int above, below;
    lineExtent(face, above, below);
    atlas.cellHeight = above + below;
    atlas.texels.assign(size_t(texWidth) * texHeight * 2, 0);
    int penX = gap, penY = gap;
    for (int c = firstChar; c <= lastChar; ++c) {
        GlyphBitmap g = face.glyph(static_cast<unsigned char>(c));
        int width = int(std::ceil(g.advance));
        if (penX + width + gap > texWidth) {
            penX = gap;
            penY += atlas.cellHeight + gap;
        }
        if (penY + atlas.cellHeight + gap > texHeight) fail("font atlas too small for the glyphs");
        atlas.cells.push_back({penX, penY, width, g.advance});
        // A glyph whose ink starts left of the pen (the hooks of J and j) is moved right into its
        // cell, since quads do not overlap; anything still outside the cell is clipped.
        int left = std::max(g.left, 0);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                int x = left + col, y = above - g.top + row;
                if (x < 0 || x >= width || y < 0 || y >= atlas.cellHeight) continue;
                uint8_t cover = g.cover[size_t(row) * g.width + col];
                size_t at = (size_t(penY + y) * texWidth + penX + x) * 2;
                atlas.texels[at] = cover;     // luminance: multiplies the label colour, added to the screen
                atlas.texels[at + 1] = cover; // alpha
            }
        penX += width + gap;
    }
    return atlas;
}

std::vector<uint8_t> encode(const Atlas& atlas) {
    std::vector<uint8_t> out;
    putI32(out, 0); // texture name slot
    putI32(out, texWidth);
    putI32(out, texHeight);
    putI32(out, firstChar);
    putI32(out, lastChar);
    putI32(out, 0); // glyph array slot
    float unitsPerTexel = cellUnits / atlas.cellHeight;
    for (const Cell& cell : atlas.cells) {
        putF32(out, cell.advance * unitsPerTexel * screenAspect);  // width
        putF32(out, cellUnits);                                    // height
        putF32(out, float(cell.x) / texWidth);                     // left
        putF32(out, float(cell.y) / texHeight);                    // top
        putF32(out, (cell.x + cell.advance) / texWidth);           // right
        putF32(out, float(cell.y + atlas.cellHeight) / texHeight); // bottom
    }
    out.insert(out.end(), atlas.texels.begin(), atlas.texels.end());
    return out;
}

Image atlasPicture(const Atlas& atlas) {
    Image img(texWidth, texHeight, {0, 0, 0, 255});
    for (int y = 0; y < texHeight; ++y)
        for (int x = 0; x < texWidth; ++x) {
            uint8_t l = atlas.texels[(size_t(y) * texWidth + x) * 2];
            img.set(x, y, {l, l, l, 255});
        }
    return img;
}

// Draws text the way the game does: quads of width `advance` font units, hanging from the top
// line, scaled to screen pixels (one font unit = 8 x 6 px at 800 x 600), added onto the picture.
void drawLikeGame(Image& screen, const Atlas& atlas, const std::string& text, float guiX, float guiY,
                  Color c) {
    float pxPerUnitX = 8, pxPerUnitY = 6;
    float penPx = guiX * screen.width(), topPx = (1 - guiY) * screen.height();
    float cellPx = cellUnits * pxPerUnitY;
    for (unsigned char ch : text) {
        if (ch < firstChar || ch > lastChar) continue;
        const Cell& cell = atlas.cells[ch - firstChar];
        float wPx = cell.advance * cellUnits / atlas.cellHeight * screenAspect * pxPerUnitX;
        for (int y = 0; y < int(std::ceil(cellPx)); ++y)
            for (int x = 0; x < int(std::ceil(wPx)); ++x) {
                float tx = cell.x + (x + 0.5f) / wPx * cell.advance;
                float ty = cell.y + (y + 0.5f) / cellPx * atlas.cellHeight;
                // Bilinear, as the texture is filtered.
                int x0 = int(tx - 0.5f), y0 = int(ty - 0.5f);
                float fx = tx - 0.5f - x0, fy = ty - 0.5f - y0;
                auto lum = [&](int xx, int yy) {
                    xx = std::clamp(xx, 0, texWidth - 1);
                    yy = std::clamp(yy, 0, texHeight - 1);
                    return atlas.texels[(size_t(yy) * texWidth + xx) * 2] / 255.0f;
                };
                float l = (lum(x0, y0) * (1 - fx) + lum(x0 + 1, y0) * fx) * (1 - fy) +
                          (lum(x0, y0 + 1) * (1 - fx) + lum(x0 + 1, y0 + 1) * fx) * fy;
                int sx = int(penPx) + x, sy = int(topPx) + y;
                Color d = fromRgba(screen.get(sx, sy));
                screen.set(sx, sy, toRgba({d.r + c.r * l, d.g + c.g * l, d.b + c.b * l, 1}));
            }
        penPx += wPx;
    }
}

// The menus and panels as they will stand on an 800 x 600 window, to check that texts fit.
Image menuPreview(const Atlas& atlas) {
    Image screen(800, 600, {30, 60, 110, 255});
    auto box = [&](float x, float y, float w, float h) {
        for (int py = int((1 - y) * 600); py < int((1 - y + h) * 600); ++py)
            for (int px = int(x * 800); px < int((x + w) * 800); ++px) {
                bool edge = px == int(x * 800) || px == int((x + w) * 800) - 1 || py == int((1 - y) * 600) ||
                            py == int((1 - y + h) * 600) - 1;
                screen.set(px, py, edge ? Rgba{51, 77, 51, 255} : Rgba{51, 128, 51, 255});
            }
    };
    Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, olive{0.5f, 0.5f, 0, 1}, magenta{1, 0, 1, 1};
    box(0.001f, 0.999f, 0.999f, 0.029f);
    drawLikeGame(screen, atlas, "Zapra 0.2  -  emberfall'06", 0.001f, 0.999f, white);
    box(0.4f, 0.63f, 0.22f, 0.3f);
    const char* items[] = {"Bombayla Zapra!", "Roketle Zapra!", "Harita Degistir",
                           "Nasi oynicam?",   "Kim yapti?",     "Cikis"};
    for (int i = 0; i < 6; ++i)
        drawLikeGame(screen, atlas, items[i], 0.435f, 0.63f - 0.031f - 0.04f * i,
                     i == 0 ? Color{0.9f, 0.2f, 0.2f, 1} : white);
    box(0.62f, 0.6f, 0.32f, 0.27f);
    const char* help[] = {"Kirmizi adam:",
                          "ok tuslari + p",
                          "Mavi adam:",
                          "w, s, a, d + space",
                          "Ayrica...",
                          "yukariya hizlica basinca ziplar",
                          "havada kombo ziplanabilir",
                          "arada sirada bonus cikar"};
    for (int i = 0; i < 8; ++i)
        drawLikeGame(screen, atlas, help[i], 0.62f + (i % 2 == 0 && i < 5 ? 0.01f : 0.03f),
                     0.6f - 0.02f - 0.03f * i, i % 2 == 0 && i < 5 ? white : red);
    box(0.62f, 0.3f, 0.25f, 0.27f);
    const char* credits[] = {"Kasip kodlayan:", "Zapra ekibi",          "Niyeki?",        "emberfall'06",
                             "Nasil?",          "opengl+sdl+sdl_mixer", "Materyal peki?", "credits.txt"};
    Color creditColours[] = {white, red, white, olive, white, magenta, white, olive};
    for (int i = 0; i < 8; ++i)
        drawLikeGame(screen, atlas, credits[i], 0.62f + (i % 2 ? 0.03f : 0.01f), 0.3f - 0.02f - 0.03f * i,
                     creditColours[i]);
    drawLikeGame(screen, atlas, "data/tepeler.map", 0.8f, 0.999f, white);
    drawLikeGame(screen, atlas, "x 15", 0.11f, 0.05f, white);
    drawLikeGame(screen, atlas, "x 3", 0.95f, 0.05f, white);
    drawLikeGame(screen, atlas, "Bu sefer kacamazsin!", 0.05f, 0.35f, {0, 1, 0, 1});
    drawLikeGame(screen, atlas, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0.01f, 0.2f,
                 white);
    drawLikeGame(screen, atlas, "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 0.01f, 0.16f, white);
    return screen;
}

} // namespace

void generateFont(const GenContext& ctx) {
    FontFace face(dejaVuSansBold, emPixels);
    Atlas atlas = buildAtlas(face);
    writeBytes(ctx.dataDir + "/font.glf", encode(atlas));
    atlasPicture(atlas).writePng(ctx.previewDir + "/font_atlas.png", false);
    menuPreview(atlas).writePng(ctx.previewDir + "/font_menus.png", false);
}
