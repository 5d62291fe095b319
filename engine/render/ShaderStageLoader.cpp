// Reading .shader files into stage arrays: the keys first, with no GL work, then the uploads.
#include "engine/render/ShaderStage.h"

#include "engine/resources/FileLookup.h"
#include "engine/resources/PropertyFile.h"
#include "engine/resources/Texture.h"

#include <cstdio>
#include <cstring>

namespace {

// Key names carry the stage index (and for frames the frame index first) in decimal.
class StageKeys {
public:
    StageKeys(const PropertyFile& file, int stage) : file(file), stage(stage) {}

    const char* name(const char* prefix) {
        std::snprintf(key, sizeof key, "%s_%d", prefix, stage);
        return key;
    }
    const char* frameName(int frame) {
        std::snprintf(key, sizeof key, "anim_frame_%d_%d", frame, stage);
        return key;
    }
    // True exactly for the value "true", lower case.
    bool flag(const char* prefix) {
        char value[PropertyFile::valueSize];
        file.getString(name(prefix), value);
        return std::strcmp(value, "true") == 0;
    }
    float number(const char* prefix) { return float(file.getFloat(name(prefix))); }
    int integer(const char* prefix) { return file.getInt(name(prefix)); }
    void text(const char* keyName, char* out) { file.getString(keyName, out); }

private:
    const PropertyFile& file;
    int stage;
    char key[64];
};

GLenum envModeNamed(const char* name) {
    if (std::strcmp(name, "GL_DECAL") == 0) return GL_DECAL;
    if (std::strcmp(name, "GL_ADD") == 0) return GL_ADD;
    if (std::strcmp(name, "GL_MODULATE") == 0) return GL_MODULATE;
    return GL_REPLACE;
}

// A missing or empty path gives no texture.
Texture* textureNamed(StageKeys& keys) {
    char path[PropertyFile::valueSize];
    keys.text(keys.name("texture"), path);
    return path[0] ? new Texture(path) : nullptr;
}

// A pulse with period 0 would step its phase by infinity: it stays off.
void readScalePulse(StageKeys& keys, ShaderStage& stage) {
    stage.scaleSinBase = keys.number("scale_sin_base");
    stage.scaleSinAmp = keys.number("scale_sin_amp");
    stage.scaleSinPeriod = keys.number("scale_sin_period");
    stage.scaleSin = stage.scaleSinPeriod != 0;
    if (stage.texture) {
        stage.texture->setWrapS(GL_CLAMP);
        stage.texture->setWrapT(GL_CLAMP);
    }
}

void readColourPulse(StageKeys& keys, ShaderStage& stage) {
    stage.rgbSinBaseR = keys.number("rgb_sin_base_r");
    stage.rgbSinAmpR = keys.number("rgb_sin_amp_r");
    stage.rgbSinBaseG = keys.number("rgb_sin_base_g");
    stage.rgbSinAmpG = keys.number("rgb_sin_amp_g");
    stage.rgbSinBaseB = keys.number("rgb_sin_base_b");
    stage.rgbSinAmpB = keys.number("rgb_sin_amp_b");
    stage.rgbSinPeriod = keys.number("rgb_sin_period");
    stage.rgbSin = stage.rgbSinPeriod != 0;
}

// At most maxFrames frames; with none the animation stays off. A missing frame key gives a
// texture with an empty path, which fails to load and draws untextured.
void readAnimation(StageKeys& keys, ShaderStage& stage) {
    stage.animFrameSecs = keys.number("anim_frame_secs");
    const int count = keys.integer("anim_frame_count");
    stage.animFrameCount = count < 0 ? 0 : count > ShaderStage::maxFrames ? ShaderStage::maxFrames : count;
    stage.anim = stage.animFrameCount > 0;
    for (int f = 0; f < stage.animFrameCount; ++f) {
        char path[PropertyFile::valueSize];
        keys.text(keys.frameName(f), path);
        stage.animFrames[f] = new Texture(path);
    }
}

void readStage(const PropertyFile& file, int index, ShaderStage& stage) {
    StageKeys keys(file, index);
    stage.texture = textureNamed(keys);
    char mode[PropertyFile::valueSize];
    keys.text(keys.name("tex_env_mode"), mode);
    stage.envMode = envModeNamed(mode);
    stage.envMapping = keys.flag("envmapping");
    stage.detail = keys.flag("detail");
    stage.detailScale = keys.integer("detail_scale");
    stage.rotate = keys.flag("rotate");
    if (stage.rotate) stage.rotSpeed = keys.number("rot_speed");
    stage.scroll = keys.flag("scroll");
    if (stage.scroll) {
        stage.scrollS = keys.number("scroll_s");
        stage.scrollT = keys.number("scroll_t");
    }
    if (keys.flag("scale_sin")) readScalePulse(keys, stage);
    if (keys.flag("rgb_sin")) readColourPulse(keys, stage);
    if (keys.flag("anim")) readAnimation(keys, stage);
}

// Frames first, then the stage's own texture.
void uploadStage(ShaderStage& stage) {
    for (int f = 0; f < stage.animFrameCount; ++f)
        stage.animFrames[f]->upload();
    if (stage.texture) stage.texture->upload();
}

} // namespace

ShaderStage* readShaderStages(const PropertyFile& file, int* count) {
    const int stages = file.getInt("stages");
    *count = stages < 0 ? 0 : stages > ShaderStage::maxStages ? ShaderStage::maxStages : stages;
    ShaderStage* array = new ShaderStage[*count];
    for (int n = 0; n < *count; ++n)
        readStage(file, n, array[n]);
    return array;
}

ShaderStage* loadShaderStages(const char* path, int* count) {
    const PropertyFile file(FileLookup::pathToOpen(path).c_str());
    const int asked = file.getInt("stages");
    if (asked > ShaderStage::maxStages)
        std::fprintf(stderr, "%s asks for %d stages; only the first %d are read\n", path, asked,
                     ShaderStage::maxStages);
    ShaderStage* stages = readShaderStages(file, count);
    for (int n = 0; n < *count; ++n)
        uploadStage(stages[n]);
    return stages;
}
