#pragma once
// Renders the march (see Score.h) for a stereo band with a room, masters it to a peak of about
// -1.5 dBFS, and folds the tail of the last bar into the first so that the file loops seamlessly.
#include "sounds/Synth.h"

StereoSignal makeMusic();
