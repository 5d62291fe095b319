#include "game/world/Decoration.h"

#include "game/world/Ground.h"

#include <algorithm>
#include <cmath>

namespace {
const float radiansPerDegree = 3.14159265f / 180;
const int restPoints = 5; // where the middle third of the lower edge is tried for ground

// The point `along` (0..1) of the decoration's lower edge, turned with the quad.
float edgeX(const Decoration& d, float along) {
    return d.x + std::cos(d.angle * radiansPerDegree) * d.scaleX * along;
}
float edgeY(const Decoration& d, float along) {
    return d.y + std::sin(d.angle * radiansPerDegree) * d.scaleX * along;
}
} // namespace

bool Decoration::standsOn(const Ground& ground) const {
    return edgeY(*this, 0.5f) <= ground.mapHeightAt(edgeX(*this, 0.5f)) + standingReach;
}

float Decoration::liftOn(const Ground& ground) const {
    if (!ground.isFine() || !standsOn(ground)) return 0;
    const auto changeAt = [&](int point) {
        const float at = edgeX(*this, (1 + float(point) / (restPoints - 1)) / 3);
        return ground.heightAt(at) - ground.mapHeightAt(at);
    };
    float lift = changeAt(0);
    for (int point = 1; point < restPoints; ++point)
        lift = std::max(lift, changeAt(point));
    return lift;
}
