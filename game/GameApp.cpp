#include "game/GameApp.h"

#include <GL/gl.h>

void GameApp::onInit() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glClearColor(0.35f, 0.55f, 0.85f, 1.0f);
    frameClock.start();
}

void GameApp::onFrame() {
    frameClock.lap();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
