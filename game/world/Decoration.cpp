#include "game/world/Decoration.h"

#include "game/world/Ground.h"

#include <algorithm>
#include <cmath>

namespace {
const float radiansPerDegree = 3.14159265f / 180;
const int restPoints = 5; // where the middle third of the lower edge is tried for ground
} // namespace

float Decoration::edgeX(float along) const {
    return x + std::cos(angle * radiansPerDegree) * scaleX * along;
}

float Decoration::edgeY(float along) const {
    return y + std::sin(angle * radiansPerDegree) * scaleX * along;
}

bool Decoration::standsOn(const Ground& ground) const {
    return edgeY(0.5f) <= ground.mapHeightAt(edgeX(0.5f)) + standingReach;
}

float Decoration::liftOn(const Ground& ground) const {
    if (!ground.isFine() || !standsOn(ground)) return 0;
    const auto changeAt = [&](int point) {
        const float at = edgeX((1 + float(point) / (restPoints - 1)) / 3);
        return ground.heightAt(at) - ground.mapHeightAt(at);
    };
    float lift = changeAt(0);
    for (int point = 1; point < restPoints; ++point)
        lift = std::max(lift, changeAt(point));
    return lift;
}
