/*
 * Draws preview images of the character and of OBJ meshes in software and saves them as PNG
 * sheets. Each cell is rendered into a small raster of its own and then copied onto the sheet,
 * with labels added on top. Two kinds of drawing share that path: a flat side view that imitates
 * the game's culling, tint and mipmap choice, and a lit, depth-tested view from an angle. For the
 * character, the frames are first grouped into animations and the skin is reduced to mipmap
 * levels, since the side-view sheets depend on both.
 */
#include "models/ModelSheets.h"

#include "models/SoftRender.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const Rgb sky{0.2f, 0.4f, 0.6f}; // the game's clear colour
const Rgb soil{0.33f, 0.27f, 0.18f};
const Rgb blue{0, 0, 1}, red{1, 0, 0};
const Rgba labelColour{255, 255, 255, 255};
const Rgba paper{40, 44, 52, 255};

// Where model space lands in a raster: origin in pixels, pixels per model unit.
struct SideView {
    // The two scales are separate because the game's view stretches x more than y.
    float ox, oy, sx, sy;
    bool mirror; // facing left, as the game draws the player whose opponent is on its left
    // Mirroring flips x about the model origin, which stays on column ox: with sx = 2, x = 10
    // lands 20 pixels left of it instead of right. Screen rows count downwards, hence the minus
    // for y.
    Vec2 toScreen(float x, float y) const { return {ox + (mirror ? -x : x) * sx, oy - y * sy}; }
};

// The skin's mipmaps as gluBuild2DMipmaps makes them: each level averages 2 x 2 pixels of the one before.
std::vector<Image> mipmaps(const Image& skin) {
    // Level 0 is the skin itself. Halving ends once either side is down to one pixel, so a 64 x 32
    // skin gives six levels, the last 2 x 1.
    std::vector<Image> levels{skin};
    while (levels.back().width() > 1 && levels.back().height() > 1) {
        // This reference is only good until the push_back below, which may move the images, so it
        // is taken afresh for each level.
        const Image& big = levels.back();
        Image small(big.width() / 2, big.height() / 2);
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    // k runs through the 2 x 2 block: k % 2 picks the column and k / 2 the row.
                    Rgba c = big.get(2 * x + k % 2, 2 * y + k / 2);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
                small.set(
                    x, y,
                    {uint8_t(sum[0] / 4), uint8_t(sum[1] / 4), uint8_t(sum[2] / 4), uint8_t(sum[3] / 4)});
            }
        levels.push_back(small);
    }
    return levels;
}

// The game's player drawing: no depth test, back faces culled, skin modulated by the tint, sampled from
// the nearest mipmap level (GL_LINEAR_MIPMAP_NEAREST).
void drawSide(Raster& r, const Md2Mesh& mesh, int frame, const SideView& view, Rgb tint,
              const std::vector<Image>& skin) {
    // With no depth test, later triangles paint over earlier ones, so the order of mesh.triangles
    // decides what is visible where front faces overlap.
    const std::vector<Vec3>& verts = mesh.frames[frame].vertices;
    for (const Md2Triangle& t : mesh.triangles) {
        RasterVertex rv[3];
        Vec2 st[3];
        for (int c = 0; c < 3; ++c) {
            Vec3 p = verts[t.vertex[c]];
            Vec2 s = view.toScreen(p.x, p.y);
            // st stays in full-size skin pixels for the level choice below; only the copy in rv is
            // scaled to the chosen level.
            st[c] = mesh.texCoords[t.texCoord[c]];
            rv[c] = {s.x, s.y, p.z, st[c].x, st[c].y, 1};
        }
        // Twice the triangle's area, whatever its winding. The factor of two cancels in the ratio
        // below.
        auto area = [](Vec2 a, Vec2 b, Vec2 c) {
            return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        };
        float screenArea = area({rv[0].x, rv[0].y}, {rv[1].x, rv[1].y}, {rv[2].x, rv[2].y});
        // A triangle seen edge-on covers nothing and would cause a division by zero below.
        if (screenArea <= 0) continue;
        // Half the log of the area ratio is the log of the ratio along one side: 16 skin pixels
        // per screen pixel give log2(16) / 2 = 2, so level 2. The lower bound keeps the logarithm
        // finite when a triangle has no area on the skin.
        float lod = 0.5f * std::log2(std::max(1e-6f, area(st[0], st[1], st[2]) / screenArea));
        // Enlarged triangles give a negative value and use the full-size skin; very small ones
        // stop at the last level.
        int level = std::clamp(int(std::lround(lod)), 0, int(skin.size()) - 1);
        for (RasterVertex& v : rv) {
            // Each level halves the coordinates: s = 40 becomes 10 at level 2.
            v.s = std::ldexp(v.s, -level);
            v.t = std::ldexp(v.t, -level);
        }
        r.triangle(rv, &skin[level], tint, false, true);
    }
}

// The gun barrel the game draws over the player: 30 units long, 10 thick, 20 units above the model origin,
// its top edge in the player's colour and its bottom edge in half of it, with a red tip.
void drawBarrel(Raster& r, const SideView& view, Rgb colour, float aimDegrees, float power) {
    // The barrel turns about the point 20 units above the model origin, not about the origin
    // itself.
    Transform2 aim = Transform2::make({0, 20}, aimDegrees);
    auto corner = [&](Vec2 p, float shade) {
        // Barrel coordinates are in steps of 5 model units, so 6 long and 2 thick make 30 by 10.
        // More power pulls the barrel back along its own axis: 0.1 moves it 0.3 steps, or 1.5
        // units. The shift comes before the rotation so that it follows the aim.
        Vec2 m = aim.apply({(p.x - 3 * power) * 5, p.y * 5});
        Vec2 s = view.toScreen(m.x, m.y);
        return RasterVertex{s.x, s.y, 0, 0, 0, shade};
    };
    auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, float shadeAB, float shadeCD, Rgb tint) {
        // Both triangles share the diagonal from a to c and use the same shade at its ends, so no
        // seam shows.
        RasterVertex t1[3] = {corner(a, shadeAB), corner(b, shadeAB), corner(c, shadeCD)};
        RasterVertex t2[3] = {corner(a, shadeAB), corner(c, shadeCD), corner(d, shadeCD)};
        r.triangle(t1, nullptr, tint, false, false);
        r.triangle(t2, nullptr, tint, false, false);
    };
    quad({6, 1}, {0, 1}, {0, -1}, {6, -1}, 1.0f, 0.5f, colour);
    // The tip continues the barrel from 30 to 35 units, evenly shaded.
    quad({6, -1}, {7, -1}, {7, 1}, {6, 1}, 1.0f, 1.0f, {1, 0, 0});
}

// Lit, depth-tested, untinted: to judge the shapes and the skin.
void drawThreeQuarter(Raster& r, const std::vector<Vec3>& verts,
                      const std::vector<std::array<int, 3>>& corners,
                      const std::vector<std::array<Vec2, 3>>& texCoords, const Image* texture, Vec2 origin,
                      float scale, float yawDegrees, float pitchDegrees) {
    float cy = std::cos(yawDegrees * degToRad), sy = std::sin(yawDegrees * degToRad);
    float cp = std::cos(pitchDegrees * degToRad), sp = std::sin(pitchDegrees * degToRad);
    // Turns about the vertical axis first and then tilts about the screen's horizontal axis.
    // Swapping the two would make the model lean sideways. A positive pitch shows it from above.
    auto turn = [&](Vec3 p) {
        Vec3 a{p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};
        return Vec3{a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
    };
    // The light is fixed relative to the viewer, because the normals are taken after the turn.
    Vec3 light = normalized({-0.4f, 0.8f, 0.6f});
    for (size_t i = 0; i < corners.size(); ++i) {
        Vec3 p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = turn(verts[corners[i][c]]);
        // One normal per triangle gives flat shading, which makes the facets easy to judge. A
        // triangle without area gets a zero normal and so only the base shade.
        Vec3 n = normalized(cross(p[1] - p[0], p[2] - p[0]));
        // Ranges from 0.35 for faces turned away from the light to 1 for those facing it.
        float shade = 0.35f + 0.65f * std::max(0.0f, dot(n, light));
        RasterVertex rv[3];
        for (int c = 0; c < 3; ++c)
            rv[c] = {origin.x + p[c].x * scale, origin.y - p[c].y * scale, p[c].z,
                     texCoords[i][c].x,         texCoords[i][c].y,         shade};
        r.triangle(rv, texture, {1, 1, 1}, true, false);
    }
}

void drawMd2ThreeQuarter(Raster& r, const Md2Mesh& mesh, int frame, const Image& skin, Vec2 origin,
                         float scale) {
    // Unpacks the triangles into the plain index and coordinate lists that OBJ meshes also use, so
    // one routine draws both. The texture coordinates are already in skin pixels.
    std::vector<std::array<int, 3>> corners;
    std::vector<std::array<Vec2, 3>> texCoords;
    for (const Md2Triangle& t : mesh.triangles) {
        corners.push_back({t.vertex[0], t.vertex[1], t.vertex[2]});
        texCoords.push_back(
            {mesh.texCoords[t.texCoord[0]], mesh.texCoords[t.texCoord[1]], mesh.texCoords[t.texCoord[2]]});
    }
    drawThreeQuarter(r, mesh.frames[frame].vertices, corners, texCoords, &skin, origin, scale, 35, 12);
}

// At most count frames of an animation: all of them, or the first ones and the last two.
std::vector<int> pickFrames(const Md2Animation& a, int count) {
    std::vector<int> frames;
    int n = a.last - a.first + 1;
    // With 12 frames and a count of 10, offsets 0 to 7 and then 10 and 11 are kept. The end of the
    // movement stays visible and only the middle is dropped.
    for (int i = 0; i < n; ++i)
        if (n <= count || i < count - 2 || i >= n - 2) frames.push_back(a.first + i);
    return frames;
}

std::string animationLabel(size_t index, const Md2Animation& a) {
    return std::to_string(index) + " " + a.name + " (" + std::to_string(a.last - a.first + 1) + ")";
}

// Large side views, five animations a sheet: blue facing right above red facing left.
void writeLargeSheets(const std::string& dir, const Md2Mesh& mesh, const std::vector<Image>& skin,
                      const std::vector<Md2Animation>& animations) {
    const int columns = 10, cellW = 190, cellH = 150, perSheet = 5;
    const float sy = 1.3f, sx = sy * 4 / 3; // the game's 800 x 600 view stretches x by 4/3
    // One PNG per group of five: 15 animations make three sheets, and a last, smaller group gets a
    // lower sheet.
    for (size_t first = 0; first < animations.size(); first += perSheet) {
        size_t last = std::min(animations.size(), first + perSheet);
        // Each animation takes two rows of cells and a 14-pixel strip for its label.
        Image sheet(columns * cellW, int(last - first) * (2 * cellH + 14), paper);
        for (size_t a = first; a < last; ++a) {
            int top = int(a - first) * (2 * cellH + 14);
            drawLabel(sheet, 4, top + 2, animationLabel(a, animations[a]), 2, labelColour);
            std::vector<int> frames = pickFrames(animations[a], columns);
            for (size_t c = 0; c < frames.size(); ++c)
                for (int row = 0; row < 2; ++row) {
                    // Four pixels smaller than its cell, so that the paper shows as a border
                    // between pictures.
                    Raster r(cellW - 4, cellH - 4, sky);
                    int groundPix = cellH - 16;
                    r.fillRect(0, groundPix, cellW, cellH, soil);
                    // The model origin sits 10 model units above the soil, so points at y = -10
                    // touch the ground line: 13 pixels at this scale.
                    SideView view{(cellW - 4) / 2.0f, groundPix - 10 * sy, sx, sy, row == 1};
                    drawSide(r, mesh, frames[c], view, row == 0 ? blue : red, skin);
                    r.copyTo(sheet, int(c) * cellW + 2, top + 14 + row * cellH + 2, 1, 1);
                    // Numbered from 1 within the animation, so a jump reveals frames left out by
                    // pickFrames.
                    drawLabel(sheet, int(c) * cellW + 6, top + 18 + row * cellH,
                              std::to_string(frames[c] - animations[a].first + 1), 1, labelColour);
                }
        }
        sheet.writePng(dir + "/character_side_" + std::to_string(first / perSheet + 1) + ".png", false);
    }
}

// The size the game shows at 800 x 600 (40 x 30 pixels per world unit), with the gun barrel, each pixel
// drawn 3 x 3.
void writeTrueSizeSheet(const std::string& dir, const Md2Mesh& mesh, const std::vector<Image>& skin,
                        const std::vector<Md2Animation>& animations) {
    const int perTint = 6, zoom = 3;
    const int cellW = 60, cellH = 38; // game pixels: 1.5 x 1.27 world units
    const int labelH = 12;
    Image sheet(2 * perTint * cellW * zoom + 8, int(animations.size()) * (cellH * zoom + labelH), paper);
    for (size_t a = 0; a < animations.size(); ++a) {
        int top = int(a) * (cellH * zoom + labelH);
        drawLabel(sheet, 4, top + 2, animationLabel(a, animations[a]), 1, labelColour);
        std::vector<int> frames = pickFrames(animations[a], perTint);
        for (int tint = 0; tint < 2; ++tint)
            for (size_t c = 0; c < frames.size(); ++c) {
                Raster r(cellW, cellH, sky);
                int groundPix = cellH - 6;
                r.fillRect(0, groundPix, cellW, cellH, soil);
                // 40 x 30 pixels per world unit at 100 model units per world unit.
                const float sx = 0.4f, sy = 0.3f;
                SideView view{cellW / 2.0f, groundPix - 10 * sy, sx, sy, tint == 1};
                drawSide(r, mesh, frames[c], view, tint == 0 ? blue : red, skin);
                // Drawn after the player because nothing tests depth: the barrel has to cover the
                // body.
                drawBarrel(r, view, tint == 0 ? blue : red, 20, 0.1f);
                // Blue frames fill the left six columns and red ones the right six, even when an
                // animation has fewer frames.
                int x = 4 + (tint * perTint + int(c)) * cellW * zoom;
                r.copyTo(sheet, x, top + labelH, 1, zoom);
            }
    }
    sheet.writePng(dir + "/character_true_size.png", false);
}

void writeThreeQuarterSheet(const std::string& dir, const Md2Mesh& mesh, const Image& skin,
                            const std::vector<Md2Animation>& animations) {
    const int cell = 220;
    std::vector<int> frames;
    // A selection of poses by animation index; indices the model lacks are skipped. Most show the
    // frame after the first, and animation 14 shows its last frame, where the movement has
    // finished.
    for (size_t a : {0, 2, 5, 7, 9, 13, 14})
        if (a < animations.size()) frames.push_back(a == 14 ? animations[a].last : animations[a].first + 1);
    Image sheet(int(frames.size()) * cell, cell + 2 * skin.height() + 8, paper);
    for (size_t i = 0; i < frames.size(); ++i) {
        Raster r(cell - 4, cell - 4, {0.55f, 0.6f, 0.65f});
        drawMd2ThreeQuarter(r, mesh, frames[i], skin, {cell / 2.0f, cell * 0.72f}, 2.2f);
        r.copyTo(sheet, int(i) * cell + 2, 2, 1, 1);
        drawLabel(sheet, int(i) * cell + 6, 6, mesh.frames[frames[i]].name, 2, {20, 20, 20, 255});
    }
    // The skin plain, under a blue tint and under a red tint, at twice its size.
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < skin.height(); ++y)
            for (int x = 0; x < skin.width(); ++x) {
                Rgba c = skin.get(x, y);
                // Multiplying by pure blue or pure red leaves a single channel, so this shows how
                // much detail the skin keeps under each tint.
                if (k == 1) c = {0, 0, c.b, 255};
                if (k == 2) c = {c.r, 0, 0, 255};
                // Writes each skin pixel as a 2 x 2 block.
                for (int z = 0; z < 4; ++z)
                    sheet.set(k * (2 * skin.width() + 8) + 2 * x + z % 2, cell + 4 + 2 * y + z / 2, c);
            }
    sheet.writePng(dir + "/character_3d_and_skin.png", false);
}

} // namespace

void writeCharacterSheets(const std::string& previewDir, const Md2Mesh& mesh, const Image& skinImage) {
    std::vector<Md2Animation> animations = groupAnimations(mesh.frames);
    // Only the side views use the reduced levels; the three-quarter sheet samples the full-size
    // skin.
    std::vector<Image> skin = mipmaps(skinImage);
    writeLargeSheets(previewDir, mesh, skin, animations);
    writeTrueSizeSheet(previewDir, mesh, skin, animations);
    writeThreeQuarterSheet(previewDir, mesh, skinImage, animations);
}

// The two lists run in parallel: textures[m] belongs to meshes[m] and must not be null.
void writeMeshSheet(const std::string& path, const std::vector<ObjMesh>& meshes,
                    const std::vector<const Image*>& textures) {
    const int cell = 320;
    Image sheet(int(meshes.size()) * cell * 2, cell, paper);
    for (size_t m = 0; m < meshes.size(); ++m) {
        const ObjMesh& mesh = meshes[m];
        const Image* texture = textures[m];
        std::vector<std::array<int, 3>> corners;
        std::vector<std::array<Vec2, 3>> texCoords;
        // Starting at 1 avoids a division by zero and keeps tiny meshes from being blown up to
        // fill the cell.
        float extent = 1;
        for (const Vec3& v : mesh.vertices)
            extent = std::max({extent, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        for (const ObjFace& f : mesh.faces) {
            corners.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
            std::array<Vec2, 3> st;
            for (int c = 0; c < 3; ++c) {
                Vec2 t = mesh.texCoords[f.texCoord[c]];
                // OBJ coordinates run from 0 to 1 with t counted from the bottom, while the raster
                // wants pixels from the top: t = 0.25 on a texture 64 high becomes row 48.
                st[c] = {t.x * texture->width(), (1 - t.y) * texture->height()};
            }
            texCoords.push_back(st);
        }
        for (int view = 0; view < 2; ++view) {
            Raster r(cell - 4, cell - 4, {0.55f, 0.6f, 0.65f});
            // The largest coordinate is scaled to 0.4 of the cell, or 128 pixels. The second view
            // turns the mesh further round and looks from slightly below, to show sides the first
            // one hides.
            drawThreeQuarter(r, mesh.vertices, corners, texCoords, texture, {cell / 2.0f, cell / 2.0f},
                             cell * 0.4f / extent, view == 0 ? 35.0f : 145.0f, view == 0 ? 20.0f : -15.0f);
            r.copyTo(sheet, int(m * 2 + view) * cell + 2, 2, 1, 1);
        }
    }
    sheet.writePng(path, false);
}
