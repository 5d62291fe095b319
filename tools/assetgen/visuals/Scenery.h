#pragma once
// Pictures for the maps: tileable ground detail textures (light, so the map's colour ramp gives the
// hue) and decorations with straight alpha, drawn with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) or added.
#include "common/Image.h"
#include "visuals/Paint.h"

Image grassGround(); // 256 x 256, tileable
Image soilGround();  // 256 x 256, tileable
Image sandGround();  // 256 x 256, tileable
Image rockGround();  // 256 x 256, tileable

Image cloud(Color light, Color shade, unsigned seed, int puffCount); // 256 x 128, 3 or more puffs
Image roundTree();                                                   // 128 x 192
Image pineTree();                                                    // 96 x 192
Image rock();                                                        // 128 x 80
Image cactus();                                                      // 96 x 160
Image moon();                                                        // 128 x 128, disc with a soft halo
Image sun();                                                         // 128 x 128, disc with a soft halo
Image stars(); // 256 x 128, dots on transparency, to be added
