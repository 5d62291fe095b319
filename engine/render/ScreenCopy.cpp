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

// Both blits are mirrored top to bottom. Window buffers keep their rows top first and
// framebuffer objects bottom first, so a plain blit is a flip to the driver and costs a textured
// draw; a mirrored one is no flip at all, which Mesa's software GL does as a memory copy. The
// copy is thus kept upside down, and only ever read by the mirrored blit back.
bool ScreenCopy::capture() {
    const BlitCalls& gl = blitCalls();
    if (!gl.blitFramebuffer) return false;
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint x = viewport[0], y = viewport[1], w = viewport[2], h = viewport[3];
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unsized and blue first: Mesa then keeps it in the window's own layout, as the copy needs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (!framebuffer) {
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, framebuffer);
        gl.framebufferTexture2D(GL_DRAW_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        complete = gl.checkFramebufferStatus(GL_DRAW_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    } else {
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, framebuffer);
    }
    // The scissor box is in the window's pixels, not the copy's: it must not cut the copy.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (complete) gl.blitFramebuffer(x, y, x + w, y + h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, 0);
    return complete;
}

bool ScreenCopy::draw() const {
    if (!complete) return false;
    GLint now[4];
    glGetIntegerv(GL_VIEWPORT, now);
    const GLint x = viewport[0], y = viewport[1], w = viewport[2], h = viewport[3];
    if (now[0] != x || now[1] != y || now[2] != w || now[3] != h) return false;
    const BlitCalls& gl = blitCalls();
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    gl.blitFramebuffer(0, h, w, 0, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    return true;
}
