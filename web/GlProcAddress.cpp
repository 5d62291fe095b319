// The browser's GL emulation has no immediate-mode multitexturing and no fog coordinates, yet
// the engine checks for both at start-up. This lookup, which takes the place of SDL's own in
// the browser build, answers for them: fog coordinates are never drawn with, and a coordinate
// for texture unit 0 is the plain texture coordinate (further units get theirs from vertex
// arrays, which the emulation does support).
#include <GL/gl.h>
#include <SDL.h>
#include <cstring>

extern "C" void* emscripten_GetProcAddress(const char* name);

namespace {

void multiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
    if (unit == GL_TEXTURE0) glTexCoord2f(s, t);
}

void fogCoordf(GLfloat) {}

} // namespace

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    if (std::strncmp(name, "glMultiTexCoord2f", 17) == 0) return reinterpret_cast<void*>(multiTexCoord2f);
    if (std::strncmp(name, "glFogCoordf", 11) == 0) return reinterpret_cast<void*>(fogCoordf);
    return emscripten_GetProcAddress(name);
}
