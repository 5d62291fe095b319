#pragma once
// Reads MD2 model files ("IDP2", version 8) into new Md2Model objects. Keeps no cache: every
// load reads the file again. Loading does no GL work; the skin is uploaded by the model's
// loadTextures().
#include "engine/models/Md2Model.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Md2Loader {
public:
    static Md2Loader& instance();

    // A new model owned by the caller, or null when the file is missing, is not an MD2 file of
    // version 8, or is corrupt (its header does not fit the file, a frame is larger than 8320
    // bytes, an index points outside its list). Corrupt files are named on standard error.
    // skinPath may be null or empty: the model then has no material and draws untextured.
    std::unique_ptr<Md2Model> load(const char* modelPath, const char* skinPath = nullptr) const;
    // The same from the file's bytes; modelName becomes the model's name.
    std::unique_ptr<Md2Model> loadFromBytes(const uint8_t* bytes, size_t size, const char* modelName,
                                            const char* skinPath = nullptr) const;

private:
    Md2Loader() = default;
};
