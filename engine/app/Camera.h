#pragma once

// The shell's free-look camera. The shell only integrates it; an application that
// wants a 3D view applies it to the modelview matrix itself.
struct Camera {
    float x = 0, y = 0, z = 0; // position, world units
    float pitch = 0;           // degrees; sign convention is the application's
    float yaw = 0;             // degrees; at 0 forward is -z, positive turns towards -x
};
