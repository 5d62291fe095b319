#pragma once
// The special shots' pictures (visuals/Specials.cpp), written by the images family.
#include "common/Image.h"

Image clusterBombSprite();    // premultiplied, 64 x 64, drawn 0.5 x 0.5 world units
Image dirtBombSprite();       // premultiplied, 64 x 64, drawn 0.5 x 0.5 world units
Image bouncingRocketSprite(); // premultiplied, 128 x 64, drawn 0.8 x 0.4 world units, nose to the right
Image clusterCrate();         // opaque, 64 x 64, as the other bonuses
Image dirtCrate();
Image bouncingCrate();
