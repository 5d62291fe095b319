#pragma once
// Vertices taken as glBegin/glEnd takes them, kept in a fixed array and drawn with glDrawArrays:
// the same fragments as immediate mode for a fraction of the calls. Between begin() and end()
// give a vertex's colour, texture coordinate and normal before vertex(), as with glColor,
// glTexCoord and glNormal; an attribute given at all in a batch must be given before its first
// vertex (until then the GL's current value would apply, which the batch does not know). After
// end() the GL's current colour, texture coordinates and normal are the last ones given, as
// after glEnd (in the browser build the colour only: its GL emulation keeps no other).
// Points, lines, triangles and quads are drawn in pieces when the array fills; a strip, fan,
// loop or polygon longer than `capacity` loses its vertices past it. One batch is open at a
// time; the array is allocated once, with the program. Each vertex's attributes lie together
// (interleaved), the layout the browser's emulation uploads without copying it vertex by vertex.
#include <GL/gl.h>

class VertexBatch {
public:
    static const int capacity = 6144; // vertices; a multiple of 2, 3 and 4
    static const int maxCoordUnits = 4;

    static VertexBatch& shared(); // the one batch the drawing code fills (one GL context)

    // `coordUnits` (0..maxCoordUnits): texture units 0..coordUnits-1 all take each texture
    // coordinate given (a shader material's stages; 1 for an image).
    void begin(GLenum mode, int coordUnits = 1);
    void colour(float r, float g, float b, float a = 1);
    void colour3v(const float* rgb) { colour(rgb[0], rgb[1], rgb[2]); }
    void colour4v(const float* rgba) { colour(rgba[0], rgba[1], rgba[2], rgba[3]); }
    void texCoord(float s, float t);
    void normal(float x, float y, float z);
    void vertex(float x, float y, float z = 0);
    void end();

    // A whole batch of one quad centred on the origin, halfWidth and halfHeight either way, the
    // texture's (0, 0) at its lower left and (1, 1) at its upper right: a sprite.
    void centredQuad(float halfWidth, float halfHeight, int coordUnits = 1);

private:
    bool splits() const; // whether the mode's primitives stand alone, so that it may flush
    void flush();
    void pointArrays();
    void restoreCurrent();
    void giveCoord(const float* coord) const;

    struct Vertex {
        float position[3];
        float colour[4];
        float coord[2];
        float normal[3];
    };

    GLenum mode = GL_TRIANGLES;
    int units = 1;
    int count = 0;
    bool coloured = false, textured = false, withNormals = false;
    Vertex current = {{0, 0, 0}, {1, 1, 1, 1}, {0, 0}, {0, 0, 1}}; // the values the next vertex takes
    Vertex vertices[capacity];
};
