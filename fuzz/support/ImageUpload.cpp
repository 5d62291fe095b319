/*
 * Writes each input to a numbered file, uploads it and removes both file and texture.
 */
#include "support/ImageUpload.h"

#include "engine/resources/Texture.h"
#include "support/InputFile.h"

#include <GL/gl.h>
#include <cstdio>
#include <string>

void ImageUpload::run(const uint8_t* data, size_t size, const char* extension) {
    static unsigned long inputNumber = 0;
    const std::string path =
        InputFile::write(data, size, "image" + std::to_string(++inputNumber) + extension);
    Texture texture(path.c_str());
    if (texture.upload()) {
        const GLuint name = texture.id();
        glDeleteTextures(1, &name);
    }
    // Without this, a long run would leave one image per input until exit.
    std::remove(path.c_str());
}
