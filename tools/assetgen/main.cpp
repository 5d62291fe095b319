// assetgen: regenerates the game's data folder.
// usage: assetgen <data dir> <preview dir> [family ...]
// With no family named, every family is written.
#include "common/Files.h"
#include "generators.h"

#include <cstdio>
#include <cstring>

namespace {

struct Family {
    const char* name;
    void (*generate)(const GenContext&);
};

const Family families[] = {
    {"images", generateImages}, {"materials", generateMaterials}, {"font", generateFont},
    {"maps", generateMaps},     {"text", generateText},           {"models", generateModels},
    {"sounds", generateSounds},
};

bool wanted(const char* name, int argc, char** argv) {
    if (argc <= 3) return true;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: assetgen <data dir> <preview dir> [family ...]\n");
        return 2;
    }
    GenContext ctx{argv[1], argv[2]};
    makeDirs(ctx.dataDir);
    makeDirs(ctx.previewDir);
    for (const Family& f : families) {
        if (!wanted(f.name, argc, argv)) continue;
        std::printf("assetgen: %s\n", f.name);
        f.generate(ctx);
    }
    return 0;
}
