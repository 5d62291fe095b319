/*
 * Loads the model files the game uses and checks that they are complete: the character with its
 * skin and animations, the meshes with faces and a texture. The paths are relative, so the tests
 * must run from the directory that holds data, and the window must be open before textures are
 * uploaded.
 */
#include "engine/models/Md2Loader.h"
#include "engine/models/ObjLoader.h"

#include "support/GlWindow.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The game plays animations 0 to 14 by index and steps through every one of them.
TEST(ShippedModels, CharacterLoadsWithItsSkinAndFifteenAnimations) {
    GlWindow::ensureOpen();
    auto model = Md2Loader::instance().load("data/tris.md2", "data/blue.bmp");
    ASSERT_TRUE(model) << "data/tris.md2 loads.";
    model->loadTextures();
    EXPECT_NE(model->materialTexture(0), nullptr) << "data/blue.bmp uploads as the skin.";
    EXPECT_GE(model->animationCount(), 15) << "Animations 0 to 14 exist.";
    // A set drops duplicates, so it is as large as the animation count only if no two names are
    // equal.
    std::set<std::string> names;
    for (int i = 0; i < model->animationCount(); ++i)
        names.insert(model->animation(i).name);
    EXPECT_EQ(int(names.size()), model->animationCount()) << "Every animation has a name of its own.";
}

TEST(ShippedModels, MeshesLoadWithFacesAndTextures) {
    GlWindow::ensureOpen();
    for (const char* path : {"data/vehicle.obj", "data/wheel.obj"}) {
        auto mesh = ObjLoader::instance().load(path);
        ASSERT_TRUE(mesh) << path << " loads.";
        mesh->loadTextures();
        // The loader drops faces that point outside the lists and still returns a mesh, so a
        // loaded mesh alone does not prove that it has faces.
        EXPECT_GT(mesh->part(0).triangleCount(), 0) << path << " keeps its faces.";
        ASSERT_EQ(mesh->materialCount(), 1) << path << " names a texture in its material library.";
        EXPECT_NE(mesh->materialTexture(0), nullptr) << path << "'s texture uploads.";
    }
}

} // namespace
