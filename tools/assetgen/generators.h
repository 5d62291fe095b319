#pragma once
// One entry point per family of assets. Each writes its files below dataDir and may write
// preview images (contact sheets, never committed) below previewDir. Each is deterministic:
// fixed seeds, no clock, no environment.
#include <string>

struct GenContext {
    std::string dataDir;    // e.g. "data"
    std::string previewDir; // e.g. "build-assetgen/preview"
};

void generateImages(const GenContext& ctx);    // HUD, bonus, effect and projectile images
void generateMaterials(const GenContext& ctx); // explosion.shader with its frames, .part files
void generateFont(const GenContext& ctx);      // font.glf
void generateMaps(const GenContext& ctx);      // *.map, decorations, ground and sky images
void generateText(const GenContext& ctx);      // quotes.txt, quotes_en.txt, credits.txt
void generateModels(const GenContext& ctx);    // tris.md2 and skin, vehicle/wheel OBJ
void generateSounds(const GenContext& ctx);    // data/sound/*
void generateIcons(const GenContext& ctx);     // icons/zapra-<size>.png for the desktop, from the logo
