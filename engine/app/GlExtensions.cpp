#include "engine/app/GlExtensions.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace torva {

PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLFOGCOORDFEXTPROC glFogCoordfEXT = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;
PFNGLBLENDFUNCSEPARATEEXTPROC glBlendFuncSeparateEXT = nullptr;
PFNGLGENSAMPLERSPROC glGenSamplers = nullptr;
PFNGLDELETESAMPLERSPROC glDeleteSamplers = nullptr;
PFNGLBINDSAMPLERPROC glBindSampler = nullptr;
PFNGLSAMPLERPARAMETERIPROC glSamplerParameteri = nullptr;
PFNGLSAMPLERPARAMETERFPROC glSamplerParameterf = nullptr;

namespace {

// Stands in for the platform's own lookup (wgl on Windows). Without a window there is no
// context, and SDL's lookup must not be asked then: every entry point is simply missing.
void* platformLookup(const char* name) {
    if (!SDL_GetVideoSurface()) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

template <typename Proc> void fetch(Proc& entry, const char* name, ProcLookup lookup) {
    if (!entry) entry = reinterpret_cast<Proc>(lookup(name));
}

// Whether the space-separated list names the extension as a whole word.
bool listsExtension(const char* extensions, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)); at += length) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

[[noreturn]] void die(const char* message) {
    std::fputs(message, stderr);
    std::fflush(stderr);
    std::exit(-1);
}

} // namespace

// GLX hands out an entry point for any name, made-up ones included, so a driver's support is
// read from its extension list; the entry points must be there as well.
void initTorvaWith(ProcLookup lookup, const char* extensions) {
    fetch(glActiveTextureARB, "glActiveTextureARB", lookup);
    fetch(glMultiTexCoord2fARB, "glMultiTexCoord2fARB", lookup);
    fetch(glFogCoordfEXT, "glFogCoordfEXT", lookup);
    fetch(glClientActiveTextureARB, "glClientActiveTextureARB", lookup);
    fetch(glGenFramebuffersEXT, "glGenFramebuffersEXT", lookup);
    fetch(glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT", lookup);
    fetch(glBindFramebufferEXT, "glBindFramebufferEXT", lookup);
    fetch(glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT", lookup);
    fetch(glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT", lookup);
    fetch(glBlendFuncSeparateEXT, "glBlendFuncSeparateEXT", lookup);
    fetch(glGenSamplers, "glGenSamplers", lookup);
    fetch(glDeleteSamplers, "glDeleteSamplers", lookup);
    fetch(glBindSampler, "glBindSampler", lookup);
    fetch(glSamplerParameteri, "glSamplerParameteri", lookup);
    fetch(glSamplerParameterf, "glSamplerParameterf", lookup);
    if (!glActiveTextureARB || !glMultiTexCoord2fARB || !listsExtension(extensions, "GL_ARB_multitexture"))
        die("initTorva() :: ERROR :: multitexturing not supported!");
    if (!glFogCoordfEXT || !listsExtension(extensions, "GL_EXT_fog_coord"))
        die("initTorva() :: ERROR :: glFogCoordf not supported");
}

bool hasExtension(const char* name) {
    if (!SDL_GetVideoSurface()) return false;
    return listsExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

// Sampler objects are core from GL 3.3; an older context may still list the extension.
bool samplersUsable() {
    if (!glGenSamplers || !glDeleteSamplers || !glBindSampler || !glSamplerParameteri || !glSamplerParameterf)
        return false;
    if (hasExtension("GL_ARB_sampler_objects")) return true;
    const char* version =
        SDL_GetVideoSurface() ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
    int major = 0, minor = 0;
    return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
           (major > 3 || (major == 3 && minor >= 3));
}

void initTorva(bool useWglLookup) {
    (void)useWglLookup; // both lookups are SDL's on this platform
    const bool context = SDL_GetVideoSurface() != nullptr;
    const char* extensions = context ? reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)) : nullptr;
#ifdef __EMSCRIPTEN__
    // The browser's GL emulation lists multitexturing but not fog coordinates, which the
    // browser build's lookup (web/GlProcAddress.cpp) supplies as a harmless stand-in.
    const std::string browserList = std::string(extensions ? extensions : "") + " GL_EXT_fog_coord";
    if (context) extensions = browserList.c_str();
#endif
    initTorvaWith(platformLookup, extensions);
}

} // namespace torva
