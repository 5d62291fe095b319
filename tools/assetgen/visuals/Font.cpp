#include "generators.h"

void generateFont(const GenContext&) {}
