#include "engine/render/ScreenCopy.h"

#include <GL/glext.h>
#include <SDL.h>

namespace {

// The framebuffer-object calls, fetched once; all null when the GL has no blits.
struct BlitCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFEREXTPROC blitFramebuffer = nullptr;
};

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && SDL_strstr(all, name);
}

const BlitCalls& blitCalls() {
    static const BlitCalls calls = [] {
        BlitCalls found;
        if (!hasExtension("GL_EXT_framebuffer_object") || !hasExtension("GL_EXT_framebuffer_blit"))
            return found;
        found.genFramebuffers = PFNGLGENFRAMEBUFFERSEXTPROC(SDL_GL_GetProcAddress("glGenFramebuffersEXT"));
        found.bindFramebuffer = PFNGLBINDFRAMEBUFFEREXTPROC(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
        found.framebufferTexture2D =
            PFNGLFRAMEBUFFERTEXTURE2DEXTPROC(SDL_GL_GetProcAddress("glFramebufferTexture2DEXT"));
        found.checkFramebufferStatus =
            PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC(SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT"));
        found.blitFramebuffer = PFNGLBLITFRAMEBUFFEREXTPROC(SDL_GL_GetProcAddress("glBlitFramebufferEXT"));
        if (!found.genFramebuffers || !found.bindFramebuffer || !found.framebufferTexture2D ||
            !found.checkFramebufferStatus || !found.blitFramebuffer)
            found = BlitCalls();
        return found;
    }();
    return calls;
}

} // namespace

bool ScreenCopy::capture() {
    const BlitCalls& gl = blitCalls();
    if (!gl.blitFramebuffer) return false;
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Blue first, as the usual window keeps its pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewport[2], viewport[3], 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    if (!framebuffer) {
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, framebuffer);
        gl.framebufferTexture2D(GL_READ_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        complete = gl.checkFramebufferStatus(GL_READ_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    }
    return complete;
}

void ScreenCopy::draw() const {
    if (!complete) return;
    const BlitCalls& gl = blitCalls();
    const GLint x = viewport[0], y = viewport[1], w = viewport[2], h = viewport[3];
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    gl.blitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
}
