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

// Name checks, the usage text and the run all read this table, so a new family needs only a row
// here. Families run in this order, whatever the order of the arguments.
const Family families[] = {
    {"images", generateImages}, {"materials", generateMaterials}, {"font", generateFont},
    {"maps", generateMaps},     {"text", generateText},           {"models", generateModels},
    {"sounds", generateSounds}, {"icons", generateIcons},
};

bool known(const char* name) {
    for (const Family& f : families)
        if (std::strcmp(f.name, name) == 0) return true;
    return false;
}

bool wanted(const char* name, int argc, char** argv) {
    // The program name and the two folders make up the first three arguments.
    if (argc <= 3) return true;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: assetgen <data dir> <preview dir> [family ...]\nfamilies:");
    for (const Family& f : families)
        std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    // Every name is checked before anything is written, so a typing error cannot leave the data
    // half regenerated.
    for (int i = 3; i < argc; ++i)
        if (!known(argv[i])) {
            std::fprintf(stderr, "assetgen: unknown family \"%s\"\n", argv[i]);
            return usage();
        }
    GenContext ctx{argv[1], argv[2]};
    makeDirs(ctx.dataDir);
    makeDirs(ctx.previewDir);
    for (const Family& f : families) {
        // Walking the table rather than the arguments means a family named twice still runs once.
        if (!wanted(f.name, argc, argv)) continue;
        std::printf("assetgen: %s\n", f.name);
        // Flushed so that the family's name is out before its generator starts, even if fail()
        // then ends the program.
        std::fflush(stdout);
        f.generate(ctx);
    }
    return 0;
}
