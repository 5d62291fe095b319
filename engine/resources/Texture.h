#pragma once
// Everything drawn with an image: an image texture, or a shader material when the path names a
// .shader file. Construction does no file or GL work; upload() does, once, with a context current.
// Draw between begin() and end(), sending every texture coordinate through texCoord().
#include "engine/resources/Timer.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdint>
#include <memory>

class ShaderStage;

class Texture {
public:
    static const int pathSize = 255; // holds 254 characters; longer paths fail to load

    explicit Texture(const char* path);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    void setMipmaps(bool on);    // upload parameters: effective only at a real (uncached) upload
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

    void begin();
    void texCoord(float s, float t);
    void end();
    void drawQuad();        // a unit square centred on the origin, mirrored left to right
    void resetAnimation();  // shader stages back to their first frame, stage clock restarted

private:
    SDL_Surface* loadImage() const;
    void uploadSurface(SDL_Surface* image);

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
};
