#include "generators.h"

void generateMaps(const GenContext&) {}
