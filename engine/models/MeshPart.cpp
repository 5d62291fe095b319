/*
 * Keeps a part's name in its fixed buffer, cut and terminated.
 */
#include "engine/models/MeshPart.h"

#include <cstdio>

void MeshPart::setName(const char* text) {
    std::snprintf(name, sizeof name, "%s", text);
}
