#pragma once
// Texture units keep their matrices, bindings and modes from one test to the next; this puts
// back what shader stages change, on every unit the GL has.
#include "engine/app/GlExtensions.h"

#include <GL/gl.h>

inline void resetTextureUnits() {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    glMatrixMode(GL_TEXTURE);
    for (int unit = 0; unit < units; ++unit) {
        torva::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, 1);
}
