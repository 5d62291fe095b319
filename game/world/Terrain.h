#pragma once
// The side-view ground of the duel: 21 height samples over the 20-unit field (or the ground's fine
// line once shots dig craters), a sky gradient,
// a coloured and detail-textured ground strip, decorations, and the list of map files in data/.
// Drawing marks the ground polygon with 1 in the stencil buffer.
// World frame: x 0 (left) .. 20 (right), y 0 (bottom) .. 20 (top), one unit per segment.
#include "engine/render/PixelBox.h"
#include "engine/render/ScreenCopy.h"
#include "engine/resources/Texture.h"
#include "game/world/Decoration.h"
#include "game/world/Ground.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PropertyFile;
class VertexBatch;

class Terrain {
public:
    static const int sampleCount = Ground::sampleCount; // sample i is the height at x = i
    static const int textSize = 256;                    // name and description keep up to 255 characters
    // Limits no sane map reaches; beyond them the rest is dropped with a message.
    static constexpr int maxMaps = 1000;       // map files listed from data/
    static constexpr int maxDecorations = 256; // decorations of one map

    static Terrain& instance(); // the game's one terrain, created on first use

    Terrain(); // defaults shown until a map loads; the game uses instance(), tests their own
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // Ground height at world x, linear between samples; -1 for x outside 0..20 (or not a number).
    float heightAt(float x) const { return groundLine.heightAt(x); }
    // Overwrites sample i (0..20) with h; other indices change nothing.
    void setHeight(int i, float h);
    const Ground& ground() const { return groundLine; }
    void setGround(const Ground& ground); // the line drawn from now on (redrawn where it changed)

    // Lists data/*.map (sorted by file name) and loads the second one (the only one when alone).
    // With none it prints a message and keeps no map.
    void scanMaps();
    // Advances cyclically through the map list, then loads that map; nothing without maps.
    void nextMap();
    // The current map's path ("data/" + file name), or "none" without maps.
    const char* currentMapPath() const;
    const std::vector<std::string>& mapList() const { return mapPaths; } // as scanMaps listed them

    // Reads one map file. An unreadable or malformed file, or one whose heights are not all
    // finite numbers (then with a message), changes nothing.
    void loadMap(const char* path);
    // The same from a map file's text (a replay's map, say).
    void loadMapText(const std::string& text);
    // Appends the decorations listed in a decorations file, up to maxDecorations in all; nothing
    // when it cannot be read (not a regular file, or beyond DataFile::textLimit bytes).
    void loadDecorations(const char* path);

    // Sky, stencil mark of the ground polygon (1 on it, untouched elsewhere), ground, decorations.
    // Expects the world transform on the modelview matrix; leaves blending and stencil test off.
    void draw();
    // Sky, ground and decorations, leaving the colour white and blending off. The picture is kept
    // after a draw and copied back on later draws until the map, a height or a decoration
    // changes, so the transform and viewport must stay those of that draw (the game's never
    // change). A map with an animated (shader) texture is drawn anew every time.
    void drawPicture();
    // As drawPicture, with `overlay` drawn over the picture and kept with it: a later call with
    // an overlay and the same overlayKey puts both back at once; another key, or drawPicture(),
    // draws afresh. The overlay must leave blending off.
    void drawPicture(const std::function<void()>& overlay, uint64_t overlayKey);
    // Writes 1 into the stencil buffer on the ground polygon, colours untouched; leaves the
    // stencil test off.
    void markGround() const;
    // The same only within `box` (window pixels); the stencil elsewhere and the scissor stay as
    // they were.
    void markGround(const PixelBox& box) const;

    const char* name() const { return mapName; }
    const char* description() const { return mapDescription; }
    int decorationCount() const { return int(decorations.size()); }
    const Decoration& decoration(int index) const { return decorations[index]; } // 0 <= index < count

private:
    void applyMap(const PropertyFile& file, const char* name); // name: for messages
    void drawSky() const;
    bool isStill() const; // no texture of the picture is animated
    void drawGround();
    void drawDecorations();
    void drawGroundShape() const;
    // The ground strip's vertices; coloured ones also get their colour and detail coordinates.
    void sendGroundStrip(bool coloured) const;
    void sendCutEdge() const; // the darker band under the fine line where it was dug away
    // `shade`: 1 for the ground's own colour, less for darker.
    void sendGroundVertex(VertexBatch& batch, float x, float y, bool coloured, float shade = 1) const;

    std::vector<std::string> mapPaths;
    int currentIndex = -1; // -1: no map
    char mapName[textSize] = {};
    char mapDescription[textSize] = {};
    // Colours are r, g, b; shown until the first map loads.
    float skyUp[3] = {0.2f, 0.4f, 0.6f};         // at y = 20
    float skyDown[3] = {0.4f, 0.8f, 1.0f};       // at y = 0
    float groundBase[3] = {0.2f, 1.0f, 0.2f};    // at height 0
    float groundPerUnit[3] = {0.8f, 0.0f, 0.0f}; // added per unit of height
    float detailScale = 0.3f;                    // texture repeats per world unit
    std::unique_ptr<Texture> groundTexture;      // none before the first map
    Ground groundLine;
    std::vector<Decoration> decorations;
    ScreenCopy picture;          // sky, ground and decorations as last drawn
    bool pictureKept = false;    // `picture` shows the current map and heights
    bool overlayKept = false;    // `picture` holds an overlay over them,
    uint64_t keptOverlayKey = 0; // this one
};
