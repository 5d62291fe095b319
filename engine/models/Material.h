#pragma once
// What a mesh part is drawn with: one texture, or none (then the part draws untextured).
#include "engine/resources/Texture.h"

#include <memory>

struct Material {
    std::unique_ptr<Texture> texture; // may be null
};
