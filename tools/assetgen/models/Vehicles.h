#pragma once
// vehicle.obj (a small gun cart on a tracked hull) and wheel.obj, each with its .mtl and texture.
// The players load both and keep them without drawing them. Units as the character's: y up, +x forward,
// ground at y = 0 for the vehicle; the wheel is centred on the origin, turning about z.
#include "generators.h"

void writeVehicles(const GenContext& ctx);
