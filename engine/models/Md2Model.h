#pragma once
// A key-frame animated model: one mesh part per frame, the frames grouped into animations.
// update() steps the current animation at fps frames per second, one frame at most per call;
// draw() shows the blend of the current frame and the next. Made by Md2Loader.
#include "engine/models/Md2Animation.h"
#include "engine/models/ObjMesh.h"

#include <vector>

class Md2Model : public ObjMesh {
public:
    // Selects animation index (0 <= index < animationCount(), others are ignored). With
    // returnAfter, the present animation plays again once this one reaches its last frame.
    // The selected animation resumes at its own frame; stopped is left as it is.
    void setAnimation(int index, bool returnAfter = false);
    void update(float dt); // dt: elapsed seconds since the last call
    // The blended frame as one GL_TRIANGLES primitive per triangle, textured through the skin
    // when it has one. No normals, no colour.
    void draw() override;

    void setLoop(bool on) { loop = on; }
    void setStopped(bool on) { stopped = on; }
    void setFps(float framesPerSecond) { fps = framesPerSecond; }
    void setAnimations(std::vector<Md2Animation> newAnimations); // used by the loader

    int animationCount() const { return int(animations.size()); }
    const Md2Animation& animation(int index) const { return animations[size_t(index)]; } // 0 <= index < count
    int currentAnimation() const { return current; }
    float interpolation() const { return blend; } // 0 <= blend < 1 towards the next frame
    bool isStopped() const { return stopped; }

private:
    void stepFrame(Md2Animation& animation);

    std::vector<Md2Animation> animations;
    int current = 0;
    int previous = 0;
    float frameTime = 0; // seconds gathered since the last frame step
    bool loop = true;
    bool stopped = false;
    bool returnToPrevious = false;
    float blend = 0;
    float fps = 3.0f;
};
