/*
 * Plays and draws key frames: update() gathers time into a blend factor and steps the current
 * animation, and draw() mixes the two parts that its current and next name. Each animation holds
 * its own place, and stepFrame() is where that place moves, wraps, stops or hands over to the
 * previous animation. The animations' frame indices must lie inside the parts list, since draw()
 * uses them unchecked.
 */
#include "engine/models/Md2Model.h"

#include "engine/render/VertexBatch.h"

#include <GL/gl.h>

void Md2Model::setAnimation(int index, bool returnAfter) {
    if (index < 0 || index >= animationCount()) return;
    returnToPrevious = returnAfter;
    if (returnAfter) previous = current;
    current = index;
}

void Md2Model::update(float dt) {
    if (stopped || animations.empty()) return;
    frameTime += dt;
    // At 3 frames per second, 0.1 seconds gathered give a blend of 0.3.
    blend = frameTime * fps;
    if (frameTime < 1.0f / fps) return;
    stepFrame(animations[size_t(current)]);
    // Time beyond one step is dropped: a long frame advances one key frame only.
    blend = 0;
    frameTime = 0;
}

void Md2Model::stepFrame(Md2Animation& animation) {
    animation.current += 1;
    if (animation.current > animation.last) {
        animation.current = animation.first;
        // For frames 0..5, reaching 5 sets next to 0; the following step counts to 6, wraps to 0
        // and aims at 1.
        animation.next = animation.first < animation.last ? animation.current + 1 : animation.first;
    } else if (animation.current == animation.last) {
        if (returnToPrevious) {
            animation.next = animation.first;
            // This changes only which animation is selected; the finished one stays on its last
            // frame, aimed at its first, for when it is selected again. Passing false ends the
            // return, so it happens once.
            setAnimation(previous, false);
        } else if (loop) {
            animation.next = animation.first;
        } else {
            stopped = true;
            animation.next = animation.last;
        }
    } else {
        animation.next = animation.current + 1;
    }
}

void Md2Model::draw() {
    if (animations.empty()) return;
    const Md2Animation& animation = animations[size_t(current)];
    const MeshPart& shown = parts[size_t(animation.current)];
    const MeshPart& target = parts[size_t(animation.next)];
    Texture* texture = textureOf(shown);
    if (texture) texture->begin();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLES, texture ? texture->coordUnits() : 0);
    for (const MeshPart::Triangle& triangle : *shown.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            if (texture) {
                const MeshPart::TexCoord& st = (*shown.texCoords)[size_t(triangle.texCoord[corner])];
                batch.texCoord(st.s, st.t);
            }
            // One triangle list serves both frames, so the same index finds the same corner in
            // each.
            const MeshPart::Vector3& from = shown.vertices[size_t(triangle.vertex[corner])];
            const MeshPart::Vector3& to = target.vertices[size_t(triangle.vertex[corner])];
            batch.vertex(from.x + (to.x - from.x) * blend, from.y + (to.y - from.y) * blend,
                         from.z + (to.z - from.z) * blend);
        }
    }
    batch.end();
    if (texture) texture->end();
}

void Md2Model::setAnimations(std::vector<Md2Animation> newAnimations) {
    animations = std::move(newAnimations);
}
