#pragma once
// One texture unit of a shader material: its image (or animation frames), environment mode and
// animated texture-matrix and colour effects. Loaded from a .shader file by loadShaderStages.
#include <GL/gl.h>
#include <cstdint>

class PropertyFile;
class Texture;

class ShaderStage {
public:
    static constexpr int maxFrames = 16;
    static constexpr int maxStages = 32; // GL names no texture unit beyond GL_TEXTURE31; more are not read

    ShaderStage() = default;
    ShaderStage(const ShaderStage&) = delete;
    ShaderStage& operator=(const ShaderStage&) = delete;
    ~ShaderStage();

    // Per-draw set-up of texture unit `unit`, dt seconds after the material's last draw.
    // Expects the matrix mode GL_TEXTURE. Advances the animation by at most one frame.
    void setup(float dt, int unit);
    // Running values back to 0: the next draw starts at frame 0 with no accumulated motion.
    void resetAnimation();

    Texture* texture = nullptr; // owned; may be null
    GLenum envMode = GL_DECAL;
    bool envMapping = false;
    bool detail = false;
    int32_t detailScale = 0;
    bool rotate = false;
    float rotSpeed = 0; // degrees per second
    float rotAngle = 0; // running
    bool scaleSin = false;
    float scaleSinPeriod = 0, scaleSinBase = 0, scaleSinAmp = 0; // period in seconds, never 0 when on
    float scaleSinPhase = 0;                                     // running, radians
    bool scroll = false;
    float scrollS = 0, scrollT = 0;             // texture sizes per second
    float scrollOffsetS = 0, scrollOffsetT = 0; // running
    bool rgbSin = false;
    float rgbSinPeriod = 0; // seconds, never 0 when on
    float rgbSinBaseR = 0, rgbSinAmpR = 0, rgbSinBaseG = 0, rgbSinAmpG = 0, rgbSinBaseB = 0, rgbSinAmpB = 0;
    float rgbSinPhase = 0; // running, radians
    bool anim = false;     // on only with 1..maxFrames frames
    int32_t animFrameCount = 0;
    float animFrameSecs = 0;
    Texture* animFrames[maxFrames] = {}; // owned, first animFrameCount used
    int32_t animFrame = 0;               // running, 0 <= animFrame < animFrameCount
    float animFrameTime = 0;             // running, seconds

private:
    Texture* advanceAnimation(float dt); // the texture to show on this draw
    void applyDetail() const;
    void applyScroll(float dt);
    void applyRotation(float dt);
    void applyScalePulse(float dt);
    void applyColourPulse(float dt);
    void applyEnvMapping() const;
};

// Reads a .shader file into a new stage array (owned by the caller, never null), uploads the
// stages' textures and frames, and stores the array's length in count. A missing file gives
// zero stages; a negative stage count is 0, and at most maxStages are made.
ShaderStage* loadShaderStages(const char* path, int* count);

// The GL-free half of loadShaderStages: the stages of an already read file, their textures
// created but not uploaded.
ShaderStage* readShaderStages(const PropertyFile& file, int* count);
