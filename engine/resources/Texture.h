#pragma once
// Everything drawn with an image: an image texture, or a shader material when the path names a
// .shader file. Construction does no file or GL work; upload() does, once, with a context current.
// Draw between begin() and end(), in a VertexBatch begun with coordUnits() texture units.
#include "engine/resources/Timer.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdint>
#include <memory>

class ShaderStage;

class Texture {
public:
    static const int pathSize = 255; // holds 254 characters; longer paths fail to load

    // A rectangle in texture coordinates: s rightwards, t upwards, 0..1 across the picture.
    struct Area {
        float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    };

    explicit Texture(const char* path);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    void setMipmaps(bool on); // upload parameters: effective only at a real (uncached) upload
    void setWrapS(GLenum mode);
    void setWrapT(GLenum mode);

    // Image: found in the cache or loaded and uploaded (false, id -1, when unreadable).
    // Shader material: its stages loaded; always true.
    bool upload();
    GLuint id() const { return textureId; }
    const char* path() const { return upperPath; } // upper-cased: the cache key
    bool isShader() const { return shader; }
    int stageCount() const { return stages; }
    ShaderStage& stage(int index); // 0 <= index < stageCount()
    // Where drawing the part `drawn` of the picture (within 0..1) can show anything but zero
    // (black, and clear where it has alpha) when each pixel spans `texelsPerPixel` texels (below
    // 1: magnified): the part of `drawn` that its non-zero texels reach, grown by what mipmaps
    // and linear filtering spread them and carried across the edges by repeat wrapping. An empty
    // side (s0 == s1 or t0 == t1) when they reach none of it; `drawn` itself when the picture is
    // all zero, when its sides are not powers of two, and for a texture whose image this object
    // did not decode itself (cached, shader, failed).
    Area reachOfNonZero(float texelsPerPixel, const Area& drawn) const;
    // As above, drawing all of the picture.
    Area reachOfNonZero(float texelsPerPixel) const { return reachOfNonZero(texelsPerPixel, Area()); }
    int width() const { return imageWidth; }   // texels of the decoded image; 0 when not decoded
    int height() const { return imageHeight; } // as width()

    void begin();
    int coordUnits() const { return shader ? usedStages : 1; } // units a texture coordinate feeds
    void end();
    void drawQuad();       // a unit square centred on the origin, mirrored left to right
    void resetAnimation(); // shader stages back to their first frame, stage clock restarted

private:
    SDL_Surface* loadImage() const;
    static void reachAlong(int first, int last, int size, int block, float halfBlock, float from, float to,
                           float& reachFrom, float& reachTo);
    void uploadSurface(SDL_Surface* image);
    void findNonZeroTexels(const SDL_Surface* image);

    GLuint textureId = 0;
    char upperPath[pathSize] = {};
    char sourcePath[pathSize] = {}; // as written, for opening on case-sensitive file systems
    bool pathTooLong = false;       // never looked up nor opened: its cut form could name another file
    bool mipmaps = true;
    bool shader = false;
    GLenum wrapS = GL_REPEAT;
    GLenum wrapT = GL_REPEAT;
    int stages = 0;
    int usedStages = 0; // stages that have a texture unit of their own
    std::unique_ptr<ShaderStage[]> stageArray;
    Timer clock;
    int imageWidth = 0, imageHeight = 0;
    int nonZeroLeft = 0, nonZeroBottom = 0, nonZeroRight = -1, nonZeroTop = -1; // texels; none yet
};
