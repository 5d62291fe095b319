#pragma once
// Single-line text drawn with OpenGL from a pre-rendered .glf font: one luminance-alpha texture
// holding every glyph and a table of glyphs for a contiguous range of character codes.
// Text is drawn at the current origin in font units, growing right and hanging downwards;
// callers set colour, blending and scale. One font at a time is current (begin .. end).
#include "game/gui/FontGlyph.h"

#include <GL/gl.h>
#include <vector>

class Font {
public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Loads the file and uploads its texture under textureName (a name from glGenTextures).
    // False when the file cannot be opened or is rejected; the font then has no glyphs.
    bool create(const char* path, GLuint textureName);

    // Makes this font current when it has glyphs (no font current otherwise) and binds its
    // texture to GL_TEXTURE_2D either way.
    void begin() const;
    static void end(); // no font current
    // Draws text with the current font inside one GL_QUADS batch; nothing when none is current.
    // Characters outside the font's range are skipped.
    static void drawText(const char* text);

    bool hasGlyphs() const { return !glyphs.empty(); }
    GLuint textureName() const { return texture; }
    int getFirstChar() const { return firstChar; }
    int getLastChar() const { return lastChar; }
    // The extent of text as drawText draws it, in font units: the sum of the advances, and
    // the tallest glyph's height (0 for an empty text or no font).
    float textWidth(const char* text) const;
    float textHeight(const char* text) const;
    // The glyph of a character code, or null when the code lies outside the font's range.
    const FontGlyph* glyph(int code) const;

private:
    void upload(const std::vector<unsigned char>& texels) const;
    void drawGlyphs(const char* text) const;

    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int firstChar = 0;
    int lastChar = -1;
    std::vector<FontGlyph> glyphs;
};
