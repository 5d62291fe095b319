#pragma once
// Mesa's software rasteriser (llvmpipe) starts one thread per core and wakes them all for every
// pass over a frame. For frames of a game window's size more than four cost more CPU time to
// wake and feed than they win back (measured on 15 cores: four drew the quiet round half again
// as fast at half the CPU time, the busiest round as fast at two thirds of it; the pixels are
// the same whatever the count). Other GL drivers never read the setting.

namespace torva {

// Before the first GL context: asks for at most four rasteriser threads (LP_NUM_THREADS), fewer
// on fewer cores; a count the user set stays.
void limitSoftwareGlThreads();

} // namespace torva
