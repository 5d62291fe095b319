#include "generators.h"

void generateImages(const GenContext&) {}
