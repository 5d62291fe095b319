#pragma once
// OpenGL extension entry points that the system library does not export; fetched at run time
// once a context exists. They live in a namespace so they do not clash with the prototypes
// some GL headers declare under the same names.
#include <GL/gl.h>
#include <GL/glext.h>

namespace torva {

extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;     // required
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB; // required
extern PFNGLFOGCOORDFEXTPROC glFogCoordfEXT;             // required, never called
extern PFNGLCLIENTACTIVETEXTUREARBPROC
    glClientActiveTextureARB; // optional: vertex arrays on one unit without
// Optional, for drawing off-screen (HalfResolutionLayer); hasExtension() says whether to use them.
extern PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT;
extern PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT;
extern PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT;
extern PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT;
extern PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT;
extern PFNGLBLENDFUNCSEPARATEEXTPROC glBlendFuncSeparateEXT;
// Optional, for reading textures without their own filters (HalfResolutionLayer); GL 3.3 or
// GL_ARB_sampler_objects, which hasExtension() cannot tell apart: samplersUsable() says.
extern PFNGLGENSAMPLERSPROC glGenSamplers;
extern PFNGLDELETESAMPLERSPROC glDeleteSamplers;
extern PFNGLBINDSAMPLERPROC glBindSampler;
extern PFNGLSAMPLERPARAMETERIPROC glSamplerParameteri;
extern PFNGLSAMPLERPARAMETERFPROC glSamplerParameterf;

using ProcLookup = void* (*)(const char* name);

// Fills every entry point still empty. Returns only when the required ones are present and the
// context's extension list names their extensions; otherwise prints one of two messages on
// stderr and exits with code -1.
// Both lookup flags use SDL_GL_GetProcAddress here (there is no wgl on this platform).
void initTorva(bool useWglLookup);

// As initTorva, with the lookup and the extension list (as glGetString gives it; null for none)
// given; lets tests stand in for a driver that lacks an extension.
void initTorvaWith(ProcLookup lookup, const char* extensions);

// Whether the current context's extension list names `name` as a whole word (false without one).
bool hasExtension(const char* name);

// Whether the sampler entry points above are there and the context offers sampler objects.
bool samplersUsable();

} // namespace torva
