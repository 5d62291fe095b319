#pragma once
// The pictures of the images family, for the previews of other families that draw them again.
#include "common/Image.h"
#include "visuals/Paint.h"

Image emptyLifebar();                                     // premultiplied, 128 x 128
Image filledLifebar(Color light, Color main, Color dark); // premultiplied, 128 x 128
Image panel(Color light, Color main, Color dark);         // premultiplied, 256 x 256
Image circle();                                           // premultiplied, 64 x 64
Image logo();                                             // premultiplied, 512 x 512
Image healthBonus();                                      // opaque, 64 x 64
Image ammoBonus();                                        // opaque, 64 x 64
Image scorch();                                           // grey, 256 x 256
Image blood();                                            // grey, 64 x 64
Image smoke();                                            // straight alpha, 64 x 64
Image spark();                                            // straight alpha, 64 x 64
