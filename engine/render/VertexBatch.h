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
#include <cstring>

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

    // In a GL_TRIANGLES batch: the strip through four corners as the two triangles a strip
    // makes, (0, 1, 2) and (2, 1, 3), all six vertices in the colour `rgba`, each corner with its
    // texture coordinate: what colour4v, texCoord and vertex would give, vertex by vertex, for a
    // billboard, written whole. The current values are then those of corner 3.
    void stripQuad(const float (&xyz)[4][3], const float (&st)[4][2], const float* rgba);

    // A whole batch of one quad centred on the origin, halfWidth and halfHeight either way, the
    // texture's (0, 0) at its lower left and (1, 1) at its upper right: a sprite.
    void centredQuad(float halfWidth, float halfHeight, int coordUnits = 1);

private:
    bool splits() const; // whether the mode's primitives stand alone, so that it may flush
    bool makeRoom();     // at capacity: flushes if the mode allows; false when the vertex is lost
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
    // The values the next vertex takes (all but its position).
    Vertex current = {{0, 0, 0}, {1, 1, 1, 1}, {0, 0}, {0, 0, 1}};
    Vertex vertices[capacity];
};

// The calls made for every vertex, inline: they run thousands of times a frame.

inline void VertexBatch::colour(float r, float g, float b, float a) {
    current.colour[0] = r, current.colour[1] = g, current.colour[2] = b, current.colour[3] = a;
    coloured = true;
}

inline void VertexBatch::texCoord(float s, float t) {
    current.coord[0] = s, current.coord[1] = t;
    textured = true;
}

inline void VertexBatch::normal(float x, float y, float z) {
    current.normal[0] = x, current.normal[1] = y, current.normal[2] = z;
    withNormals = true;
}

// Field by field: copying `current` whole would read back, as one piece, the attributes just
// set in smaller ones, and the processor stalls on such a read until the writes land.
inline void VertexBatch::vertex(float x, float y, float z) {
    if (count == capacity && !makeRoom()) return;
    Vertex& v = vertices[count++];
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    std::memcpy(v.colour, current.colour, sizeof v.colour);
    std::memcpy(v.coord, current.coord, sizeof v.coord);
    std::memcpy(v.normal, current.normal, sizeof v.normal);
}
