#pragma once
// Blended effects drawn at half the viewport's resolution into a colour-only off-screen buffer,
// then laid over the frame only on the screen tiles they touched. The buffer keeps premultiplied
// colour and coverage: each blend the frame would have done is done to the buffer with its
// alpha tracking how much of the frame still shows, so compositing with (1, 1 - alpha) gives
// what drawing straight into the frame gives, at a quarter of the fragments (up to rounding
// and the filtering of the enlargement). The composite is depth-tested at the depth of z = 0
// under the matrices of begin(), so whatever stands nearer there (the players) still hides it.
// Only blends whose destination factor is GL_ONE or GL_ONE_MINUS_SRC_ALPHA and whose source
// factor reads no destination can be carried (carries()); the owner draws the rest straight.
// Needs GL_EXT_framebuffer_object and GL_EXT_blend_func_separate (usable() is false without).
// The buffer is made at the first begin() and again only when the viewport's size changes.
#include "engine/render/Float3.h"

#include <GL/gl.h>

class HalfResolutionLayer {
public:
    static const int tileSize = 32; // window pixels a side; the composite covers whole tiles
    static const int maxTiles = 128 * 96;

    HalfResolutionLayer() = default;
    HalfResolutionLayer(const HalfResolutionLayer&) = delete;
    HalfResolutionLayer& operator=(const HalfResolutionLayer&) = delete;
    ~HalfResolutionLayer();

    static bool usable(); // the context offers what the layer needs
    static bool carries(GLenum source, GLenum destination);

    // Draws from now on go to the cleared buffer, at half the viewport; false (nothing changed)
    // when the context cannot, the buffer cannot be made or the viewport has more tiles than
    // maxTiles: then draw straight into the frame.
    bool begin();
    // Between begin() and end(), instead of glBlendFunc: the same blend on the buffer.
    void blend(GLenum source, GLenum destination) const;
    // Between begin() and end(): the matrices that touch() reads rectangles under, taken from the
    // GL's current ones (call again after changing them).
    void takeMatrices();
    // The rectangle x0..x1, y0..y1 at z under the matrices taken will be drawn on; its tiles
    // (and those its enlargement may spill into) will be composited.
    void touch(float x0, float y0, float x1, float y1, float z);
    // Between begin() and end(): the texture bound to unit 0, stretched (s and t 0..1) over
    // rectangles with sides `across` and `upward` near `at` under the matrices taken, is read at
    // the mip level the frame would read there, nearest texel, until sampleOwnFilters() or end().
    // Software GL then skips its per-pixel level of detail and filtering, the dearest part of
    // many small sprites, and they keep the frame's sharpness. Without sampler objects (GL 3.3
    // or GL_ARB_sampler_objects) the texture keeps its own filters.
    void sampleNearest(const Float3& at, const Float3& across, const Float3& upward);
    void sampleOwnFilters() const; // unit 0 read with its texture's own filters again
    // Back to the frame and its viewport, textures read with their own filters.
    void end();
    // Lays the buffer over the frame's touched tiles; the matrices, blend and depth function
    // are left as they were, texturing and blending off.
    void composite();

private:
    bool makeBuffer(int width, int height);
    void freeBuffer();
    void sendTileRows();
    float framePixelsAlong(const Float3& at, const Float3& side) const;

    GLuint framebuffer = 0, texture = 0;
    GLuint sampler = 0;                    // 0 without sampler objects
    int bufferWidth = 0, bufferHeight = 0; // texels
    GLint viewport[4] = {};                // the frame's, at begin()
    int columns = 0, rows = 0;             // tiles over the viewport
    int touchedCount = 0;
    float compositeDepth = 0; // device depth of z = 0 at begin(), -1..1
    GLfloat transform[16] = {};
    bool touched[maxTiles] = {};
};
