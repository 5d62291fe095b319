#include "engine/render/ShaderStage.h"

#include "engine/resources/Texture.h"

ShaderStage::~ShaderStage() {
    delete texture;
    for (int i = 0; i < animFrameCount; ++i) delete animFrames[i];
}

void ShaderStage::setup(float dt, int unit) {
    (void)dt;
    (void)unit;
}

void ShaderStage::resetAnimation() {}

ShaderStage* loadShaderStages(const char* path, int* count) {
    (void)path;
    *count = 0;
    return new ShaderStage[0];
}
