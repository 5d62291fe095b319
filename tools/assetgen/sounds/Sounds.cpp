#include "generators.h"

void generateSounds(const GenContext&) {}
