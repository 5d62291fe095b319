/*
 * Checks what ObjLoader makes of OBJ text and of the material libraries it names. Each test writes
 * its text into a temporary directory, loads it and looks at the one part of the resulting mesh.
 * The loader takes the lists as blocks in a fixed order: vertices, texture coordinates, normals,
 * faces. A line out of place ends a block, and the tables below pin down what is left after that.
 * The library tests look only at the texture path and the material index and open no GL window.
 */
#include "engine/models/ObjLoader.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies the three indices into a vector, because EXPECT_EQ on plain arrays would compare
// addresses instead of contents.
std::vector<int> corners(const int32_t (&indices)[3]) {
    return {indices[0], indices[1], indices[2]};
}

// The path string is a temporary that lives until load has returned, so the pointer passed to it
// stays valid during the call.
std::unique_ptr<ObjMesh> loadText(const TempDir& dir, const std::string& text) {
    return ObjLoader::instance().load(dir.write("mesh.obj", text).c_str());
}

// One text with every kind of line that can stand between or inside the blocks. Comments and empty
// lines are passed over, usemtl and s lines before the first face do not matter, but the s line
// after the faces ends the face block, so its third face is not read.
TEST(ObjLoader, ReadsTheBlocksInOrder) {
    TempDir dir;
    auto mesh = loadText(dir, "# a mesh\n"
                              "o thing\n"
                              "f 9/9/9 9/9/9 9/9/9\n" // before the vertices: skipped
                              "v 0 0 0\n"
                              "\n"
                              "# a comment inside the block\n"
                              "v 1 0 0\n"
                              "v 1 1 0\n"
                              "v 0 1 0.5\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\n"
                              "vn 0 0 1\nvn 0 1 0\n"
                              "usemtl skin\n"
                              "s off\n"
                              "f 1/1/1 2/2/1 3/3/2\n"
                              "f 1/1/2 3/3/2 4/2/1 2/2/2\n" // four corners: the first three count
                              "s 1\n"
                              "f 2/2/2 3/3/2 4/1/1\n"); // after the face block: dropped
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->partCount(), 1) << "An OBJ file gives one part.";
    const MeshPart& part = mesh->part(0);
    EXPECT_STREQ(part.name, "obj_mesh");
    EXPECT_EQ(part.vertexCount(), 4) << "Comments and empty lines do not end the vertex block.";
    EXPECT_EQ(part.texCoordCount(), 3);
    EXPECT_EQ(part.normalCount(), 2);
    EXPECT_FLOAT_EQ(part.vertices[3].z, 0.5f);
    EXPECT_FLOAT_EQ(part.normals[1].y, 1);
    EXPECT_FLOAT_EQ((*part.texCoords)[1].s, 1);
    ASSERT_EQ(part.triangleCount(), 2) << "Only the first face block is read.";
    // Of the corners 1, 3, 4, 2 the first three are kept, which are 0, 2, 3 counted from 0. The
    // fourth corner gives no second triangle.
    const MeshPart::Triangle& quad = (*part.triangles)[1];
    EXPECT_EQ(corners(quad.vertex), (std::vector<int>{0, 2, 3}))
        << "A four-corner face gives its first three.";
    EXPECT_EQ(mesh->materialCount(), 0) << "Without a material library there is no material.";
    EXPECT_EQ(part.materialIndex, -1);
    EXPECT_STREQ(mesh->name(), "") << "An OBJ mesh has no name.";
}

TEST(ObjLoader, FaceRecordHoldsVerticesThenNormalsThenTextureCoordinates) {
    // The lists have 6, 9 and 11 entries, and the face's last corner names the last entry of each.
    // Every corner uses three different numbers, so mixing up two of the lists gives wrong values
    // or an index outside a list, which drops the face.
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "v 0 0 0\n";
    for (int i = 0; i < 9; ++i)
        text += "vt 0 0\n";
    for (int i = 0; i < 11; ++i)
        text += "vn 0 0 1\n";
    text += "f 4/7/9 5/8/10 6/9/11"; // the last line has no line end
    TempDir dir;
    auto mesh = loadText(dir, text);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->part(0).triangleCount(), 1) << "A last face line without a line end is read.";
    const MeshPart::Triangle& t = (*mesh->part(0).triangles)[0];
    EXPECT_EQ(corners(t.vertex), (std::vector<int>{3, 4, 5})) << "Vertex indices count from 0.";
    EXPECT_EQ(corners(t.normal), (std::vector<int>{8, 9, 10}))
        << "Normal indices come from each corner's third number.";
    EXPECT_EQ(corners(t.texCoord), (std::vector<int>{6, 7, 8}))
        << "Texture coordinate indices come from the second.";
}

TEST(ObjLoader, MissingFileGivesNoMesh) {
    EXPECT_FALSE(ObjLoader::instance().load("no/such/mesh.obj"));
}

// Files that leave out blocks, break the order or point outside the lists: loading ends, and
// only faces inside the lists are kept.
struct ShapeCase {
    const char* name;
    std::string text;
    // The expected sizes, in the order in which the table rows give them; triangles counts only
    // the faces that were kept.
    int vertices, texCoords, normals, triangles;
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as ShapeCase. A failure then shows the case name instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Three vertices, two texture coordinates and one normal, so a face may use 1 to 3, 1 to 2 and
// only 1. It must be defined above the tables, since objects in one source file are initialised
// from top to bottom and the rows copy it.
const std::string triangleLists = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n";

// A missing block leaves its list empty, and every face that refers to it is dropped. Dropping is
// per face: after 4/2/1, with only three vertices, the next face is still kept. The value
// -2147483648 is the lowest a 32-bit int can hold, so taking 1 from it to count from 0 would
// overflow. In the long vertex line the first piece still gives the vertex; the remaining spaces
// form a line that is not empty and end the block, hence one vertex.
const ShapeCase shapeCases[] = {
    {"empty file", "", 0, 0, 0, 0},
    {"only comments", "# nothing\n\n# here\n", 0, 0, 0, 0},
    {"ends before the faces", triangleLists, 3, 2, 1, 0},
    {"no texture coordinates", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n", 3, 0, 1, 0},
    {"no normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1/1 2/1/1 3/1/1\n", 3, 1, 0, 0},
    {"no vertex block, faces only", "f 1/1/1 2/1/1 3/1/1\n", 0, 0, 0, 0},
    {"a group line ends the vertex block",
     "v 0 0 0\ng part\nv 1 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n", 1, 0, 0, 0},
    {"faces inside the lists", triangleLists + "f 1/1/1 2/2/1 3/2/1\nf 3/2/1 2/1/1 1/1/1\n", 3, 2, 1, 2},
    {"vertex index past the list", triangleLists + "f 1/1/1 2/2/1 4/2/1\nf 1/1/1 2/2/1 3/2/1\n", 3, 2, 1, 1},
    {"texture coordinate index past the list", triangleLists + "f 1/3/1 2/2/1 3/2/1\n", 3, 2, 1, 0},
    {"normal index past the list", triangleLists + "f 1/1/1 2/2/2 3/2/1\n", 3, 2, 1, 0},
    {"index 0", triangleLists + "f 0/1/1 2/2/1 3/2/1\n", 3, 2, 1, 0},
    {"negative index", triangleLists + "f -1/1/1 2/2/1 3/2/1\nf 1/1/1 2/2/1 -2147483648/2/1\n", 3, 2, 1, 0},
    {"two corners", triangleLists + "f 1/1/1 2/2/1\n", 3, 2, 1, 0},
    {"corners without texture coordinates", triangleLists + "f 1//1 2//1 3//1\n", 3, 2, 1, 0},
    {"a dropped face keeps the block going", triangleLists + "f 9/9/9 9/9/9 9/9/9\nf 1/1/1 2/2/1 3/2/1\n", 3,
     2, 1, 1},
    {"windows line ends",
     "v 0 0 0\r\n\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nvn 0 0 1\r\nf 1/1/1 2/1/1 3/1/1\r\n", 3, 1, 1, 1},
    // A line longer than 254 characters is read in pieces: the comment's second piece is a line
    // of its own, which ends the vertex block.
    {"a long comment splits", "v 0 0 0\n#" + std::string(260, 'x') + " y\nv 1 0 0\n", 1, 0, 0, 0},
    {"a long vertex line", "v 1 2 3" + std::string(300, ' ') + "\nv 1 0 0\n", 1, 0, 0, 0},
};

class ObjShapes : public ::testing::TestWithParam<ShapeCase> {};

// Even an empty file must give a mesh with one part whose lists are empty. The part count is
// asserted first because part(0) is used right after it.
TEST_P(ObjShapes, LoadingEndsWithWhatFitsTheLists) {
    TempDir dir;
    const ShapeCase& c = GetParam();
    auto mesh = loadText(dir, c.text);
    ASSERT_TRUE(mesh) << "Any readable file gives a mesh.";
    ASSERT_EQ(mesh->partCount(), 1);
    const MeshPart& part = mesh->part(0);
    EXPECT_EQ(part.vertexCount(), c.vertices) << "vertex count";
    EXPECT_EQ(part.texCoordCount(), c.texCoords) << "texture coordinate count";
    EXPECT_EQ(part.normalCount(), c.normals) << "normal count";
    EXPECT_EQ(part.triangleCount(), c.triangles) << "kept faces";
}

INSTANTIATE_TEST_SUITE_P(Files, ObjShapes, ::testing::ValuesIn(shapeCases), CaseName());

// Material libraries, opened relative to the working directory.
struct LibraryCase {
    const char* name;
    // Written into the working directory before the mesh is loaded. A case that wants a library to
    // be missing leaves it out here and names it only in head.
    std::vector<std::pair<std::string, std::string>> libraries; // file name, contents
    // Placed in front of triangleLists. A vertex line in here starts the vertex block early, which
    // is how one case puts its mtllib line too late.
    std::string head;                                           // lines before the mesh's lists
    const char* texture;                                        // the texture path, upper-cased, or null
};

void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Two rules meet here: within a library the first map_Kd counts, but among libraries the last one
// with a texture does. A map_Kd with nothing after it still counts as the first, so late.png is
// not taken. In the last case the repeated a.mtl lines use up maxMaterialLibraries, each repeat
// counting as one; without that limit b.mtl would win.
const LibraryCase libraryCases[] = {
    {"no mtllib line", {}, "", nullptr},
    {"library missing", {}, "mtllib gone.mtl\n", nullptr},
    {"library without map_Kd", {{"a.mtl", "newmtl a\nKd 1 1 1\n"}}, "mtllib a.mtl\n", nullptr},
    {"first map_Kd wins",
     {{"a.mtl", "# library\nnewmtl a\nKd 1 1 1\nmap_Kd first.png\nmap_Kd second.png\n"}},
     "mtllib a.mtl\n",
     "FIRST.PNG"},
    {"last library with a texture wins",
     {{"a.mtl", "map_Kd first.png\n"}, {"b.mtl", "map_Kd second.png\n"}},
     "mtllib a.mtl\nmtllib b.mtl\n",
     "SECOND.PNG"},
    {"a later library without a texture changes nothing",
     {{"a.mtl", "map_Kd first.png\n"}, {"b.mtl", "newmtl b\n"}},
     "mtllib a.mtl\nmtllib b.mtl\n",
     "FIRST.PNG"},
    {"mtllib after the first vertex is not read",
     {{"a.mtl", "map_Kd first.png\n"}},
     "v 5 5 5\nmtllib a.mtl\n",
     nullptr},
    {"library named in another letter case",
     {{"Skins.MTL", "map_Kd tex/Wheel.png\n"}},
     "mtllib skins.mtl\n",
     "TEX/WHEEL.PNG"},
    {"map_Kd without a path", {{"a.mtl", "map_Kd \nmap_Kd late.png\n"}}, "mtllib a.mtl\n", nullptr},
    // A device that never ends once grew the library's buffer until memory ran out.
    {"a library that is no regular file is not read", {}, "mtllib /dev/zero\n", nullptr},
    {"libraries after the sixteenth are not read",
     {{"a.mtl", "map_Kd first.png\n"}, {"b.mtl", "map_Kd second.png\n"}},
     repeated("mtllib a.mtl\n", ObjLoader::maxMaterialLibraries) + "mtllib b.mtl\n",
     "FIRST.PNG"},
};

class ObjLibraries : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(ObjLibraries, TextureComesFromTheFirstMapKd) {
    TempDir dir;
    // Declared after dir and therefore destroyed before it, so the working directory is changed
    // back while dir still exists.
    ScopedChdir inDir(dir.path());
    const LibraryCase& c = GetParam();
    for (const auto& library : c.libraries)
        dir.write(library.first, library.second);
    dir.write("mesh.obj", c.head + triangleLists + "f 1/1/1 2/2/1 3/2/1\n");
    // Keeps what load prints to stderr out of the test output. GoogleTest allows one stderr
    // capture at a time, so it has to be ended before any check can leave the test.
    testing::internal::CaptureStderr();
    auto mesh = ObjLoader::instance().load("mesh.obj");
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(mesh);
    // A null texture means that no material may exist at all, so the checks on material 0 below
    // must not be reached.
    if (!c.texture) {
        EXPECT_EQ(mesh->materialCount(), 0) << "No texture path, no material.";
        EXPECT_EQ(mesh->part(0).materialIndex, -1);
        return;
    }
    ASSERT_EQ(mesh->materialCount(), 1);
    ASSERT_NE(mesh->materialTexture(0), nullptr);
    // The path can be compared although no image file was written, because loadTextures is not
    // called here. It is upper-cased whatever the case in the library.
    EXPECT_STREQ(mesh->materialTexture(0)->path(), c.texture);
    EXPECT_EQ(mesh->part(0).materialIndex, 0) << "The part uses the one material.";
}

INSTANTIATE_TEST_SUITE_P(Files, ObjLibraries, ::testing::ValuesIn(libraryCases), CaseName());

} // namespace
