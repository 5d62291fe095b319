#include "generators.h"

void generateMaterials(const GenContext&) {}
