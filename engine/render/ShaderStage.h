#pragma once
// One texture unit of a shader material: its image (or animation frames), environment mode and
// animated texture-matrix and colour effects. Loaded from a .shader file by loadShaderStages.
#include <GL/gl.h>
#include <cstdint>

class Texture;

class ShaderStage {
public:
    static const int maxFrames = 16;

    ShaderStage() = default;
    ShaderStage(const ShaderStage&) = delete;
    ShaderStage& operator=(const ShaderStage&) = delete;
    ~ShaderStage();

    // Per-draw set-up of texture unit `unit`, dt seconds after the material's last draw.
    // Expects the matrix mode GL_TEXTURE.
    void setup(float dt, int unit);
    // Running values back to 0: the next draw starts at frame 0 with no accumulated motion.
    void resetAnimation();

    Texture* texture = nullptr; // owned; may be null
    GLenum envMode = GL_DECAL;
    bool envMapping = false;
    bool detail = false;
    int32_t detailScale = 0;
    bool rotate = false;
    float rotSpeed = 0;  // degrees per second
    float rotAngle = 0;  // running
    bool scaleSin = false;
    float scaleSinPeriod = 0, scaleSinBase = 0, scaleSinAmp = 0;
    float scaleSinPhase = 0; // running, radians
    bool scroll = false;
    float scrollS = 0, scrollT = 0;             // texture sizes per second
    float scrollOffsetS = 0, scrollOffsetT = 0; // running
    bool rgbSin = false;
    float rgbSinPeriod = 0;
    float rgbSinBaseR = 0, rgbSinAmpR = 0, rgbSinBaseG = 0, rgbSinAmpG = 0, rgbSinBaseB = 0, rgbSinAmpB = 0;
    float rgbSinPhase = 0; // running, radians
    bool anim = false;
    int32_t animFrameCount = 0;
    float animFrameSecs = 0;
    Texture* animFrames[maxFrames] = {}; // owned, first animFrameCount used
    int32_t animFrame = 0;               // running
    float animFrameTime = 0;             // running, seconds
};

// Reads a .shader file into a new stage array (owned by the caller, never null) and stores
// its length in count. A missing file gives zero stages.
ShaderStage* loadShaderStages(const char* path, int* count);
