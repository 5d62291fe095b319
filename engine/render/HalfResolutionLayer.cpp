/*
 * Draws into a colour buffer of half the viewport's width and height, then lays the enlarged
 * result over the frame. A successful begin() redirects drawing there until end(), and composite()
 * follows once the frame's framebuffer is bound again. In between, blend() keeps the buffer's
 * alpha as a measure of coverage, touch() marks the screen tiles that composite() will send, and
 * sampleNearest() picks texture levels as for the full-size frame. These steps share the viewport
 * and the transform recorded by begin(), so the frame's viewport must still be in force when
 * compositing.
 */
#include "engine/render/HalfResolutionLayer.h"

#include "engine/app/GlExtensions.h"
#include "engine/render/VertexBatch.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The product of the current projection and modelview (column-major, as the GL keeps them).
void currentTransform(GLfloat out[16]) {
    GLfloat modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // With column-major storage, row r of column c sits at c * 4 + r; projection stands on
            // the left, so modelview acts on a vertex first.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + row] * modelview[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

// Normalised device coordinates of (x, y, z) under the transform.
void toDevice(const GLfloat m[16], float x, float y, float z, float out[3]) {
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // A w within 1e-12 of zero, of either sign, becomes +1e-12, which keeps the division finite
    // for points in the eye's plane.
    const float safeW = std::fabs(w) > 1e-12f ? w : 1e-12f;
    for (int row = 0; row < 3; ++row)
        out[row] = (m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row]) / safeW;
}

// Such factors would read the half-size buffer, which starts empty, instead of the frame, so the
// blend would come out differently.
bool readsDestination(GLenum factor) {
    return factor == GL_DST_COLOR || factor == GL_ONE_MINUS_DST_COLOR || factor == GL_DST_ALPHA ||
           factor == GL_ONE_MINUS_DST_ALPHA || factor == GL_SRC_ALPHA_SATURATE;
}

} // namespace

// The game's layer outlives the window (it is freed at exit): without a context there is
// nothing left to free.
HalfResolutionLayer::~HalfResolutionLayer() {
    if (SDL_GetVideoSurface()) freeBuffer();
}

// Sampler objects are not required here: without them the layer still works, and textures keep
// their own filters.
bool HalfResolutionLayer::usable() {
    using namespace torva;
    return glGenFramebuffersEXT && glDeleteFramebuffersEXT && glBindFramebufferEXT &&
           glFramebufferTexture2DEXT && glCheckFramebufferStatusEXT && glBlendFuncSeparateEXT &&
           hasExtension("GL_EXT_framebuffer_object") && hasExtension("GL_EXT_blend_func_separate");
}

// Both destination factors can be folded into one colour and one coverage, which is all the buffer
// stores for composite() to apply later.
bool HalfResolutionLayer::carries(GLenum source, GLenum destination) {
    return !readsDestination(source) && (destination == GL_ONE || destination == GL_ONE_MINUS_SRC_ALPHA);
}

// On false no attributes are pushed and the frame's framebuffer stays bound, so end() belongs only
// to a begin() that returned true.
bool HalfResolutionLayer::begin() {
    if (!usable()) return false;
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Both divisions round up so that a partial tile at the right or top edge still counts; the
    // buffer size below does the same, 801 pixels giving 401.
    columns = (viewport[2] + tileSize - 1) / tileSize, rows = (viewport[3] + tileSize - 1) / tileSize;
    if (columns <= 0 || rows <= 0 || columns * rows > maxTiles) return false;
    const int width = (viewport[2] + 1) / 2, height = (viewport[3] + 1) / 2;
    if ((width != bufferWidth || height != bufferHeight) && !makeBuffer(width, height)) return false;
    takeMatrices();
    float origin[3];
    toDevice(transform, 0, 0, 0, origin);
    // All composited quads share the depth of the model origin, taken here because composite() may
    // run under other matrices.
    compositeDepth = origin[2];
    std::memset(touched, 0, sizeof touched);
    touchedCount = 0;
    // Pushed before the viewport, scissor and clear colour change, so that end() can give the
    // frame its own back.
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    torva::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glViewport(0, 0, bufferWidth, bufferHeight);
    // The frame's scissor rectangle is in full-size pixels and would cut off part of the clear and
    // of the drawing.
    glDisable(GL_SCISSOR_TEST);
    // Zero alpha means that nothing of the frame is covered yet.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// The colour blends as the frame's would; alpha gathers how much of the frame is covered:
// a destination weighed by 1 - source alpha is covered by that much more, one weighed by 1 not.
void HalfResolutionLayer::blend(GLenum source, GLenum destination) const {
    // Two draws of alpha 0.5 with GL_ONE_MINUS_SRC_ALPHA gather 0.5, then 0.5 + 0.5 * 0.5 = 0.75,
    // leaving the frame 0.25 as two direct draws would. An additive draw leaves alpha alone.
    if (destination == GL_ONE)
        torva::glBlendFuncSeparateEXT(source, destination, GL_ZERO, GL_ONE);
    else
        torva::glBlendFuncSeparateEXT(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// touch() and sampleNearest() measure with this copy, so a later matrix change counts only after
// another call. The composite depth is not renewed here.
void HalfResolutionLayer::takeMatrices() {
    currentTransform(transform);
}

// Linear filtering of the enlargement reaches a texel (two pixels) beyond what was drawn.
void HalfResolutionLayer::touch(float x0, float y0, float x1, float y1, float z) {
    const int spill = 3;
    if (x1 < x0 || y1 < y0) return;
    float left = 1, right = -1, bottom = 1, top = -1;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    // All four corners are projected, since a rotation can make any of them the outermost on
    // screen.
    for (const auto& corner : corners) {
        float device[3];
        toDevice(transform, corner[0], corner[1], z, device);
        left = std::min(left, device[0]), right = std::max(right, device[0]);
        bottom = std::min(bottom, device[1]), top = std::max(top, device[1]);
    }
    // Device coordinates span two units, hence the halves. In a viewport 800 wide, -0.5 to 0.5
    // becomes pixels 200 to 600, widened by the spill to 197 to 603 before the division into
    // tiles.
    const float pixelsX = float(viewport[2]) / 2, pixelsY = float(viewport[3]) / 2;
    if (right < -1 || left > 1 || top < -1 || bottom > 1) return; // beside the viewport
    const int firstColumn = std::max(0, (int((left + 1) * pixelsX) - spill) / tileSize);
    const int lastColumn = std::min(columns - 1, (int((right + 1) * pixelsX) + spill) / tileSize);
    const int firstRow = std::max(0, (int((bottom + 1) * pixelsY) - spill) / tileSize);
    const int lastRow = std::min(rows - 1, (int((top + 1) * pixelsY) + spill) / tileSize);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            bool& tile = touched[row * columns + column];
            // Counts a tile only the first time it is marked, so overlapping rectangles do not
            // inflate the total.
            touchedCount += !tile;
            tile = true;
        }
}

// The level the frame's minification picks for the larger of the two texel-to-pixel ratios: the
// nearest to its level of detail, rounded as the GL rounds it (0 up to half a level). A texture
// made without mipmaps has level 0 alone: a mipmap filter would leave it incomplete.
void HalfResolutionLayer::sampleNearest(const Float3& at, const Float3& across, const Float3& upward) {
    // The texture must already be bound with unit 0 active: the queries read the active unit,
    // while the sampler goes to unit 0. `across` and `upward` are the sides over which the whole
    // texture is laid once.
    if (!sampler) return;
    GLint width = 0, height = 0, minFilter = GL_LINEAR, wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    const bool mipmapped = minFilter != GL_NEAREST && minFilter != GL_LINEAR;
    const float leastPixels = 1e-6f, deepestLevel = 1000;
    // Measured in the frame's pixels, because the half-size buffer doubles the ratio and the GL
    // itself would pick a level too deep. The floor on the length avoids dividing by zero for a
    // side seen end on.
    const float texelsPerPixel =
        std::max(float(width) / std::max(framePixelsAlong(at, across), leastPixels),
                 float(height) / std::max(framePixelsAlong(at, upward), leastPixels));
    const float detail = std::log2(texelsPerPixel);
    // 64 texels over 16 pixels give detail 2 and ceil(2.5) - 1 = level 2. Exactly 1.5 gives level
    // 1, while 1.6 gives 2.
    const float level = detail > 0.5f ? std::min(std::ceil(detail + 0.5f) - 1, deepestLevel) : 0;
    using namespace torva;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    // Equal lower and upper limits pin the level, whatever the GL computes for the smaller buffer.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, level);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, level);
    // A bound sampler replaces the texture's wrap modes as well as its filters, so they are copied
    // over.
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapS);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapT);
    glBindSampler(0, sampler);
}

void HalfResolutionLayer::sampleOwnFilters() const {
    if (sampler) torva::glBindSampler(0, 0);
}

// The length in the frame's pixels of `side` laid from `at`.
float HalfResolutionLayer::framePixelsAlong(const Float3& at, const Float3& side) const {
    float from[3], to[3];
    toDevice(transform, at.x, at.y, at.z, from);
    toDevice(transform, at.x + side.x, at.y + side.y, at.z + side.z, to);
    // Half the viewport turns device units into pixels: a difference of 0.5 across 800 pixels is
    // 200. Depth is left out.
    const float x = (to[0] - from[0]) * float(viewport[2]) / 2,
                y = (to[1] - from[1]) * float(viewport[3]) / 2;
    return std::sqrt(x * x + y * y);
}

void HalfResolutionLayer::end() {
    // The attributes pushed by begin() cover neither the sampler nor the framebuffer binding, so
    // both are reset by hand.
    sampleOwnFilters();
    torva::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glPopAttrib();
}

// Call after end(): the texture must not be read while it is still the drawing target.
void HalfResolutionLayer::composite() {
    if (touchedCount == 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Takes the buffer's texels unchanged, so the caller's current colour does not tint them.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    // The colour was already weighed by its source factor when drawn, so it is added whole; only
    // the frame is scaled, by 1 - coverage.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // The quads are tested against the frame's depth but leave none behind, so they cannot hide
    // later drawing.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    sendTileRows();
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the pushed attributes, so modelview is selected explicitly for
    // the caller.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// One quad for each run of touched tiles along a row, in device coordinates; the buffer spans
// the whole viewport, so a pixel's texture coordinate is its place in the viewport.
void HalfResolutionLayer::sendTileRows() {
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_QUADS);
    const float width = float(viewport[2]), height = float(viewport[3]);
    for (int row = 0; row < rows; ++row) {
        // The last row or column may reach past the viewport, so its far edge is cut to 1.
        const float t0 = float(row * tileSize) / height,
                    t1 = std::min(1.0f, float((row + 1) * tileSize) / height);
        for (int column = 0; column < columns; ++column) {
            if (!touched[row * columns + column]) continue;
            const int first = column;
            // Stops on the last touched tile of the run; the outer loop then steps to the next
            // one.
            while (column + 1 < columns && touched[row * columns + column + 1])
                ++column;
            const float s0 = float(first * tileSize) / width,
                        s1 = std::min(1.0f, float((column + 1) * tileSize) / width);
            const float corners[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
            for (const auto& st : corners) {
                batch.texCoord(st[0], st[1]);
                // With identity matrices these are device coordinates already: 0 to 1 becomes -1
                // to 1, so 0.25 lands at -0.5.
                batch.vertex(st[0] * 2 - 1, st[1] * 2 - 1, compositeDepth);
            }
        }
    }
    batch.end();
}

bool HalfResolutionLayer::makeBuffer(int width, int height) {
    // Old objects go first, and the size stays 0 until the new buffer is complete, so after a
    // failure the next begin() tries again.
    freeBuffer();
    glPushAttrib(GL_TEXTURE_BIT);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the linear filter from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPopAttrib();
    torva::glGenFramebuffersEXT(1, &framebuffer);
    torva::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    // Colour is the only attachment; with no depth buffer, drawing into the layer is not hidden by
    // the frame's depth. That test waits for composite().
    torva::glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    const bool complete =
        torva::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    torva::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (!complete) {
        freeBuffer();
        return false;
    }
    bufferWidth = width, bufferHeight = height;
    if (torva::samplersUsable()) {
        torva::glGenSamplers(1, &sampler);
        // Set once, since sampleNearest() changes only the other parameters; it applies where the
        // texture is enlarged.
        torva::glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

// Names of 0 are skipped and all are zeroed afterwards, so this also serves a half-made buffer or
// a repeated call.
void HalfResolutionLayer::freeBuffer() {
    if (framebuffer && torva::glDeleteFramebuffersEXT) torva::glDeleteFramebuffersEXT(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    if (sampler) torva::glDeleteSamplers(1, &sampler);
    framebuffer = texture = sampler = 0;
    bufferWidth = bufferHeight = 0;
}
