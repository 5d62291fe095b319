#include "game/world/Terrain.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/PropertyFile.h"
#include "engine/resources/TextLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const char* const mapFolder = "data/";
const float fieldWidth = float(Terrain::sampleCount - 1);
const int decorationLineSize = 255; // at most 254 characters of a line are read
const int decorationTokenCount = 9;
const float cutEdgeDepth = 0.3f; // world units under a cut surface that are drawn darker (9 px at 800 x 600)
const float darkestCut = 0.5f;   // a cut this deep darkens its edge to half

struct BlendName {
    const char* name;
    GLenum value;
};

// The two positions accept different names; anything else blends with GL_ONE.
const int blendNameCount = 6;
const BlendName sourceBlendNames[blendNameCount] = {
    {"GL_SRC_ALPHA", GL_SRC_ALPHA}, {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"GL_DST_ALPHA", GL_DST_ALPHA}, {"GL_ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
    {"GL_DST_COLOR", GL_DST_COLOR}, {"GL_ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
};
const BlendName destinationBlendNames[blendNameCount] = {
    {"GL_SRC_COLOR", GL_SRC_COLOR}, {"GL_ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"GL_SRC_ALPHA", GL_SRC_ALPHA}, {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"GL_DST_ALPHA", GL_DST_ALPHA}, {"GL_ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
};

GLenum blendFactor(const char* name, const BlendName (&names)[blendNameCount]) {
    for (const BlendName& entry : names)
        if (std::strcmp(name, entry.name) == 0) return entry.value;
    return GL_ONE;
}

// The wildcard "*.map" of the data folder, which ignores letter case.
bool isMapFileName(const char* name) {
    const size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".map") == 0;
}

// Sorted by file name, so that every machine starts with the same map; at most maxMaps.
std::vector<std::string> listMapFiles(const char* folder) {
    std::vector<std::string> names;
    for (const std::string& name : FileLookup::listFolder(folder))
        if (isMapFileName(name.c_str())) names.push_back(folder + name);
    std::sort(names.begin(), names.end());
    if (names.size() > size_t(Terrain::maxMaps)) {
        std::fprintf(stderr, "%s holds %zu maps; only the first %d are used\n", folder, names.size(),
                     Terrain::maxMaps);
        names.resize(Terrain::maxMaps);
    }
    return names;
}

void readColour(const PropertyFile& file, const char* key, float* rgb) {
    const char* const suffixes[3] = {".r", ".g", ".b"};
    for (int c = 0; c < 3; ++c) {
        char name[PropertyFile::valueSize];
        std::snprintf(name, sizeof name, "%s%s", key, suffixes[c]);
        rgb[c] = float(file.getFloat(name));
    }
}

// A line ending in CR LF counts as ending in LF, as the text mode of the files' origin reads it.
void dropCarriageReturn(char* line) {
    const size_t length = std::strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = '\0';
    }
}

bool isSkippedDecorationLine(const char* line) {
    return std::strlen(line) < 2 || line[0] == '#' || line[0] == '/';
}

// Nine tokens: texture, tag, x, y, scale x, scale y, angle, source and destination blend names.
// Tokens missing from a short line read as empty: numbers 0, names GL_ONE.
Decoration parseDecoration(char* line) {
    const char* tokens[decorationTokenCount];
    char* saved = nullptr;
    for (int i = 0; i < decorationTokenCount; ++i) {
        const char* token = strtok_r(i == 0 ? line : nullptr, " \t\n", &saved);
        tokens[i] = token ? token : "";
    }
    Decoration decoration;
    decoration.texture = std::make_unique<Texture>(tokens[0]);
    decoration.tag = std::atoi(tokens[1]);
    decoration.x = float(std::atof(tokens[2]));
    decoration.y = float(std::atof(tokens[3]));
    decoration.scaleX = float(std::atof(tokens[4]));
    decoration.scaleY = float(std::atof(tokens[5]));
    decoration.angle = float(std::atof(tokens[6]));
    decoration.sourceBlend = blendFactor(tokens[7], sourceBlendNames);
    decoration.destinationBlend = blendFactor(tokens[8], destinationBlendNames);
    return decoration;
}

} // namespace

static_assert(Terrain::textSize == PropertyFile::valueSize, "map texts are read with getString");

Terrain& Terrain::instance() {
    static Terrain terrain;
    return terrain;
}

Terrain::Terrain() : groundTexture(std::make_unique<Texture>("")) {}

void Terrain::setHeight(int i, float h) {
    if (i < 0 || i >= sampleCount) return;
    groundLine.setHeight(i, h);
    pictureKept = false;
}

void Terrain::setGround(const Ground& ground) {
    if (ground == groundLine) return;
    groundLine = ground;
    pictureKept = false;
}

void Terrain::scanMaps() {
    mapPaths = listMapFiles(mapFolder);
    if (mapPaths.empty()) {
        std::printf("No *.map files in data/ directory!\n");
        currentIndex = -1;
        return;
    }
    currentIndex = 0;
    nextMap();
}

void Terrain::nextMap() {
    if (currentIndex == -1) return;
    currentIndex = currentIndex < int(mapPaths.size()) - 1 ? currentIndex + 1 : 0;
    loadMap(mapPaths[currentIndex].c_str());
}

const char* Terrain::currentMapPath() const {
    return currentIndex == -1 ? "none" : mapPaths[currentIndex].c_str();
}

void Terrain::loadMap(const char* path) {
    PropertyFile file(FileLookup::pathToOpen(path).c_str());
    if (file.takeStatus() == PropertyOk) applyMap(file, path);
}

void Terrain::loadMapText(const std::string& text) {
    PropertyFile file = PropertyFile::fromText(text);
    if (file.takeStatus() == PropertyOk) applyMap(file, "the replay's map");
}

// Everything but the ground line is read only once the ground line is known to be sound.
void Terrain::applyMap(const PropertyFile& file, const char* name) {
    Ground line;
    if (!line.readMap(file, name)) return;
    pictureKept = false;
    decorations.clear();
    file.getString("name", mapName);
    file.getString("description", mapDescription);
    char texturePath[PropertyFile::valueSize];
    char decorationsPath[PropertyFile::valueSize];
    file.getString("texture", texturePath);
    file.getString("decorations", decorationsPath);
    readColour(file, "sky_up", skyUp);
    readColour(file, "sky_do", skyDown);
    readColour(file, "terrbase_col", groundBase);
    readColour(file, "terrmod_col", groundPerUnit);
    detailScale = float(file.getFloat("detail_scale"));
    groundTexture = std::make_unique<Texture>(texturePath);
    groundTexture->upload();
    if (decorationsPath[0] != '\0') loadDecorations(decorationsPath);
    groundLine = line;
}

void Terrain::loadDecorations(const char* path) {
    std::string text;
    if (!DataFile::read(FileLookup::pathToOpen(path).c_str(), DataFile::textLimit, text)) return;
    TextLines lines(text, decorationLineSize);
    pictureKept = false;
    char line[decorationLineSize];
    while (lines.next(line)) {
        dropCarriageReturn(line);
        if (isSkippedDecorationLine(line)) continue;
        if (decorations.size() == size_t(maxDecorations)) {
            std::fprintf(stderr, "%s: only the first %d decorations are used\n", path, maxDecorations);
            return;
        }
        decorations.push_back(parseDecoration(line));
        decorations.back().texture->upload();
    }
}

void Terrain::draw() {
    drawPicture();
    markGround();
}

void Terrain::drawPicture() {
    drawPicture({}, 0);
}

// A kept picture of another viewport (the window went full screen or back) is drawn afresh.
void Terrain::drawPicture(const std::function<void()>& overlay, uint64_t overlayKey) {
    const bool sameOverlay = overlayKept == bool(overlay) && (!overlay || keptOverlayKey == overlayKey);
    if (!pictureKept || !sameOverlay || !picture.draw()) {
        drawSky();
        drawGround();
        drawDecorations();
        if (overlay) overlay();
        overlayKept = bool(overlay);
        keptOverlayKey = overlayKey;
        pictureKept = isStill() && picture.capture();
    }
    glColor3f(1, 1, 1);
}

bool Terrain::isStill() const {
    if (groundTexture->isShader()) return false;
    for (const Decoration& decoration : decorations)
        if (decoration.texture->isShader()) return false;
    return true;
}

// The sky ignores the world transform: it always fills the 0..20 field. Every corner names
// its colour (the browser's GL wants the same attributes on every vertex).
void Terrain::drawSky() const {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glLoadIdentity();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS, 0);
    batch.colour3v(skyUp);
    batch.vertex(fieldWidth, fieldWidth);
    batch.vertex(0, fieldWidth);
    batch.colour3v(skyDown);
    batch.vertex(0, 0);
    batch.vertex(fieldWidth, 0);
    batch.end();
    glPopMatrix();
}

// Ground marks (scorch, blood) are later confined to where this leaves 1.
void Terrain::markGround() const {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    drawGroundShape();
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The strip drawn whole, scissored: the pixels inside get the very value they would unscissored.
void Terrain::markGround(const PixelBox& box) const {
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    box.scissor();
    markGround();
    glPopAttrib();
}

void Terrain::drawGroundShape() const {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    sendGroundStrip(false);
}

void Terrain::drawGround() {
    groundTexture->begin();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(detailScale, detailScale, 1);
    sendGroundStrip(true);
    if (groundLine.isFine()) sendCutEdge();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    groundTexture->end();
}

void Terrain::drawDecorations() {
    static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glEnable(GL_BLEND);
    glColor3f(1, 1, 1);
    for (Decoration& decoration : decorations) {
        glPushMatrix();
        glTranslatef(decoration.x, decoration.y + decoration.liftOn(groundLine), 0);
        glRotatef(decoration.angle, 0, 0, 1);
        glScalef(decoration.scaleX, decoration.scaleY, 1);
        glBlendFunc(decoration.sourceBlend, decoration.destinationBlend);
        decoration.texture->begin();
        VertexBatch& batch = VertexBatch::shared();
        batch.begin(GL_QUADS, decoration.texture->coordUnits());
        for (const float* corner : corners) {
            batch.texCoord(corner[0], corner[1]);
            batch.vertex(corner[0], corner[1]);
        }
        batch.end();
        decoration.texture->end();
        glPopMatrix();
    }
    glDisable(GL_BLEND);
}

// One triangle strip between y = 0 and the height line; the third and fourth vertices repeat
// earlier ones and make degenerate triangles.
void Terrain::sendGroundStrip(bool coloured) const {
    const Ground& line = groundLine;
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLE_STRIP, coloured ? groundTexture->coordUnits() : 0);
    sendGroundVertex(batch, 0, line.pointY(0), coloured);
    sendGroundVertex(batch, 0, 0, coloured);
    sendGroundVertex(batch, line.pointX(1), line.pointY(1), coloured);
    for (int k = 0; k < line.pointCount() - 1; ++k) {
        sendGroundVertex(batch, line.pointX(k), 0, coloured);
        sendGroundVertex(batch, line.pointX(k + 1), line.pointY(k + 1), coloured);
    }
    sendGroundVertex(batch, fieldWidth, 0, coloured);
    batch.end();
}

// A band under the surface where it lies below the map's ground, drawn over the strip with the
// same colours and detail coordinates, darkest at the surface (half at a cut 0.5 deep or more)
// and as the strip at its foot, cutEdgeDepth down (less where the cut is shallower, at a
// crater's rim), so only the edge of the cut shows.
void Terrain::sendCutEdge() const {
    const Ground& line = groundLine;
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLE_STRIP, groundTexture->coordUnits());
    for (int k = 0; k < line.pointCount(); ++k) {
        const float x = line.pointX(k), y = line.pointY(k), cut = line.cutDepth(k);
        sendGroundVertex(batch, x, y, true, 1 - std::min(cut, darkestCut));
        sendGroundVertex(batch, x, y - std::min(cut, cutEdgeDepth), true);
    }
    batch.end();
}

// Colour grows with height from the base colour, times `shade`; detail coordinates are world
// units, scaled by the texture matrix. GL clamps the colour.
void Terrain::sendGroundVertex(VertexBatch& batch, float x, float y, bool coloured, float shade) const {
    if (coloured) {
        batch.colour((groundBase[0] + y * groundPerUnit[0]) * shade,
                     (groundBase[1] + y * groundPerUnit[1]) * shade,
                     (groundBase[2] + y * groundPerUnit[2]) * shade, 1);
        batch.texCoord(x, y);
    }
    batch.vertex(x, y);
}
