#include "generators.h"

void generateModels(const GenContext&) {}
