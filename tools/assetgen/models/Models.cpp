// The model family: the players' animated character (tris.md2 with its skin blue.bmp) and the two
// meshes the players load and keep (vehicle.obj, wheel.obj with their material libraries and textures).
// Every file is read back and checked against the rules of the game's loaders before we move on.
#include "common/Files.h"
#include "generators.h"
#include "models/Character.h"
#include "models/ModelSheets.h"
#include "models/ReadBack.h"
#include "models/Vehicles.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int minimumAnimations = 15;        // the game selects indices 0 to 14
constexpr float maxQuantisationError = 0.3f; // model units: half a byte step of a 150-unit frame

// Re-reads the written model the way the game will and checks what its loader relies on.
Md2Mesh checkCharacterFile(const std::string& path, const Md2Mesh& written) {
    Md2Mesh mesh = decodeMd2(readBack(path), path);
    std::vector<Md2Animation> animations = groupAnimations(mesh.frames);
    if (int(animations.size()) < minimumAnimations)
        fail(path + ": frames group into " + std::to_string(animations.size()) +
             " animations, fewer than 15");
    if (mesh.frames.size() != written.frames.size()) fail(path + ": the frame count changed in the file");
    for (size_t f = 0; f < mesh.frames.size(); ++f)
        for (size_t v = 0; v < mesh.frames[f].vertices.size(); ++v) {
            Vec3 d = mesh.frames[f].vertices[v] - written.frames[f].vertices[v];
            if (std::fabs(d.x) > maxQuantisationError || std::fabs(d.y) > maxQuantisationError ||
                std::fabs(d.z) > maxQuantisationError)
                fail(path + ": frame " + mesh.frames[f].name + " does not read back where it was written");
        }
    for (size_t i = 0; i + 1 < animations.size(); ++i)
        if (animations[i].name == animations[i + 1].name)
            fail(path + ": neighbouring animations share a name");
    size_t frameBytes = 40 + 4 * mesh.frames[0].vertices.size();
    std::printf("  %s: %zu vertices, %zu triangles, %zu frames of %zu bytes, %zu animations:", path.c_str(),
                mesh.frames[0].vertices.size(), mesh.triangles.size(), mesh.frames.size(), frameBytes,
                animations.size());
    for (size_t i = 0; i < animations.size(); ++i)
        std::printf(" %zu %s(%d)", i, animations[i].name.c_str(),
                    animations[i].last - animations[i].first + 1);
    std::printf("\n");
    return mesh;
}

} // namespace

void generateModels(const GenContext& ctx) {
    CharacterModel character = buildCharacter();
    const std::string modelPath = ctx.dataDir + "/tris.md2";
    writeBytes(modelPath, encodeMd2(character.mesh));
    character.skin.writeBmp(ctx.dataDir + "/blue.bmp");
    Md2Mesh asRead = checkCharacterFile(modelPath, character.mesh);
    writeCharacterSheets(ctx.previewDir, asRead, character.skin);

    writeVehicles(ctx);
}
