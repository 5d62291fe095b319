#include "generators.h"

void generateText(const GenContext&) {}
