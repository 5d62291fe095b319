// Shader materials: every stage key of a .shader file, frames included (textures are created
// but not uploaded, so no window is needed).
#include "engine/render/ShaderStage.h"
#include "engine/resources/PropertyFile.h"
#include "support/InputFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertyFile file(InputFile::write(data, size, "input.shader").c_str());
    int count = 0;
    std::unique_ptr<ShaderStage[]> stages(readShaderStages(file, &count));
    for (int i = 0; i < count; ++i)
        stages[i].resetAnimation();
    return 0;
}
