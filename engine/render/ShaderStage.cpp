#include "engine/render/ShaderStage.h"

#include "engine/app/GlExtensions.h"
#include "engine/resources/Texture.h"

#include <cmath>

namespace {

const double twoPi = 6.283185307179586;

// Rotation and pulse act about the texture's centre rather than its corner.
void rotateAboutCentre(float degrees) {
    glTranslatef(0.5f, 0.5f, 0);
    glRotatef(degrees, 0, 0, 1);
    glTranslatef(-0.5f, -0.5f, 0);
}

void scaleAboutCentre(float s) {
    glTranslatef(0.5f, 0.5f, 0);
    glScalef(s, s, 1);
    glTranslatef(-0.5f, -0.5f, 0);
}

// One step of a pulse: the phase grows by a full turn per period.
float advancePhase(float phase, float dt, float period) {
    return float(phase + dt * twoPi / period);
}

} // namespace

ShaderStage::~ShaderStage() {
    delete texture;
    for (int i = 0; i < animFrameCount; ++i)
        delete animFrames[i];
}

// The texture-matrix effects multiply on the right in this order, so a coordinate is scaled by
// the pulse first, then rotated, scrolled and finally repeated by the detail factor.
void ShaderStage::setup(float dt, int unit) {
    torva::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glEnable(GL_TEXTURE_2D);
    const Texture* shown = advanceAnimation(dt);
    glBindTexture(GL_TEXTURE_2D, shown ? shown->id() : 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glLoadIdentity();
    if (detail) applyDetail();
    if (scroll) applyScroll(dt);
    if (rotate) applyRotation(dt);
    if (scaleSin) applyScalePulse(dt);
    if (rgbSin) applyColourPulse(dt);
    applyEnvMapping();
}

void ShaderStage::resetAnimation() {
    rotAngle = 0;
    scaleSinPhase = 0;
    scrollOffsetS = 0;
    scrollOffsetT = 0;
    rgbSinPhase = 0;
    animFrame = 0;
    animFrameTime = 0;
}

// Time beyond a frame's display time is dropped, so a late draw never skips frames.
Texture* ShaderStage::advanceAnimation(float dt) {
    if (!anim) return texture;
    animFrameTime += dt;
    if (animFrameTime >= animFrameSecs) {
        if (++animFrame >= animFrameCount) animFrame = 0;
        animFrameTime = 0;
    }
    return animFrames[animFrame];
}

// Modulates and doubles, so the detail image's mid grey leaves the colour beneath unchanged.
void ShaderStage::applyDetail() const {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2);
    glScalef(float(detailScale), float(detailScale), 1);
}

void ShaderStage::applyScroll(float dt) {
    scrollOffsetS += dt * scrollS;
    scrollOffsetT += dt * scrollT;
    glTranslatef(scrollOffsetS, scrollOffsetT, 0);
}

void ShaderStage::applyRotation(float dt) {
    rotAngle += dt * rotSpeed;
    rotateAboutCentre(rotAngle);
}

void ShaderStage::applyScalePulse(float dt) {
    scaleSinPhase = advancePhase(scaleSinPhase, dt, scaleSinPeriod);
    scaleAboutCentre(float(std::sin(double(scaleSinPhase)) * scaleSinAmp + scaleSinBase));
}

// Sets the current colour for everything drawn afterwards; the last pulsing stage wins.
void ShaderStage::applyColourPulse(float dt) {
    rgbSinPhase = advancePhase(rgbSinPhase, dt, rgbSinPeriod);
    const double f = std::sin(double(rgbSinPhase));
    glColor3f(float(f * rgbSinAmpR + rgbSinBaseR), float(f * rgbSinAmpG + rgbSinBaseG),
              float(f * rgbSinAmpB + rgbSinBaseB));
}

void ShaderStage::applyEnvMapping() const {
    if (envMapping) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}
