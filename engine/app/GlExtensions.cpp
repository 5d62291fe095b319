#include "engine/app/GlExtensions.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace torva {

PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLFOGCOORDFEXTPROC glFogCoordfEXT = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;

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

[[noreturn]] void die(const char* message) {
    std::fputs(message, stderr);
    std::fflush(stderr);
    std::exit(-1);
}

} // namespace

void initTorvaWith(ProcLookup lookup) {
    fetch(glActiveTextureARB, "glActiveTextureARB", lookup);
    fetch(glMultiTexCoord2fARB, "glMultiTexCoord2fARB", lookup);
    fetch(glFogCoordfEXT, "glFogCoordfEXT", lookup);
    fetch(glClientActiveTextureARB, "glClientActiveTextureARB", lookup);
    if (!glActiveTextureARB || !glMultiTexCoord2fARB)
        die("initTorva() :: ERROR :: multitexturing not supported!");
    if (!glFogCoordfEXT) die("initTorva() :: ERROR :: glFogCoordf not supported");
}

void initTorva(bool useWglLookup) {
    (void)useWglLookup; // both lookups are SDL's on this platform
    initTorvaWith(platformLookup);
}

} // namespace torva
