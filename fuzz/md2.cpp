// MD2 models: header, blocks and frames, then every animation played through, as the game
// steps its models (the animations are built from the frame names).
#include "engine/models/Md2Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = Md2Loader::instance().loadFromBytes(data, size, "input.md2");
    if (!model) return 0;
    for (int animation = 0; animation < model->animationCount(); ++animation) {
        model->setAnimation(animation, false);
        for (int step = 0; step < 4; ++step)
            model->update(0.4f);
    }
    return 0;
}
