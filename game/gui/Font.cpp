/*
 * Loads a .glf font into a glyph table and a texture, then draws text as one textured quad per
 * character. A font needs a successful create before begin can make it current; drawText then
 * works through the shared currentFont pointer until end clears it. Measuring and drawing both go
 * through glyph(), so they skip the same characters.
 */
#include "game/gui/Font.h"

#include "engine/render/VertexBatch.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "game/gui/FontFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const Font* currentFont = nullptr;

} // namespace

Font::~Font() {
    // Otherwise drawText would follow a pointer to a destroyed font.
    if (currentFont == this) currentFont = nullptr;
}

bool Font::create(const char* path, GLuint textureName) {
    glyphs.clear();
    std::string bytes;
    if (!DataFile::read(FileLookup::pathToOpen(path).c_str(), DataFile::modelLimit, bytes)) return false;

    FontFile file;
    if (const char* reason = file.parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        std::fprintf(stderr, "font %s rejected: %s\n", path, reason);
        return false;
    }
    texture = textureName;
    textureWidth = file.textureWidth;
    textureHeight = file.textureHeight;
    firstChar = file.firstChar;
    lastChar = file.lastChar;
    glyphs = std::move(file.glyphs);
    upload(file.texels);
    return true;
}

void Font::upload(const std::vector<unsigned char>& texels) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, which would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows of two bytes per texel need not be 4-byte aligned.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // A row of 5 texels is 10 bytes; with the default alignment of 4, GL would step 12 and skew
    // the rows after it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, textureWidth, textureHeight, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
}

void Font::begin() const {
    currentFont = hasGlyphs() ? this : nullptr;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void Font::end() {
    currentFont = nullptr;
}

void Font::drawText(const char* text) {
    if (currentFont) currentFont->drawGlyphs(text);
}

const FontGlyph* Font::glyph(int code) const {
    // The empty check matters after a failed reload, which clears the glyphs but keeps the old
    // character range.
    if (code < firstChar || code > lastChar || glyphs.empty()) return nullptr;
    return &glyphs[code - firstChar];
}

float Font::textWidth(const char* text) const {
    float width = 0;
    for (const char* c = text; *c; ++c)
        if (const FontGlyph* g = glyph(static_cast<signed char>(*c))) width += g->width;
    return width;
}

float Font::textHeight(const char* text) const {
    float height = 0;
    for (const char* c = text; *c; ++c)
        if (const FontGlyph* g = glyph(static_cast<signed char>(*c))) height = std::max(height, g->height);
    return height;
}

void Font::drawGlyphs(const char* text) const {
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS);
    float x = 0;
    for (const char* c = text; *c; ++c) {
        // Bytes from 128 up become negative codes whatever the platform's char is: 0xE7 is looked
        // up as -25.
        const FontGlyph* g = glyph(static_cast<signed char>(*c));
        // A skipped character leaves x alone, so it makes no gap.
        if (!g) continue;
        batch.texCoord(g->left, g->top);
        batch.vertex(x, 0);
        batch.texCoord(g->left, g->bottom);
        batch.vertex(x, -g->height);
        batch.texCoord(g->right, g->bottom);
        batch.vertex(x + g->width, -g->height);
        batch.texCoord(g->right, g->top);
        batch.vertex(x + g->width, 0);
        x += g->width;
    }
    batch.end();
}
