/*
 * Draws a small textured square loaded from OBJ text and checks what reaches GL. The fixture opens
 * the window, works inside a temporary directory and writes the material library and the mesh for
 * each test. A test first writes its image, if it wants one, then calls loadSquare, which also
 * uploads the texture, and then draws. The corners are checked through GL's feedback mode, the
 * colours by reading pixels.
 */
#include "engine/models/ObjLoader.h"

#include "support/GlWindow.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Two triangles of a unit square, the second corner of each with its own texture coordinate
// and normal, drawn into the 0..1 projection.
const std::string squareObj = "mtllib square.mtl\n"
                              "v 0.25 0.25 0\nv 0.75 0.25 0\nv 0.75 0.75 0\nv 0.25 0.75 0\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                              "vn 0 0 1\nvn 0 1 0\n"
                              "f 1/1/1 2/2/2 3/3/1\n"
                              "f 1/1/1 3/3/1 4/4/2\n";

class ObjDrawing : public ::testing::Test {
protected:
    void SetUp() override { GlWindow::ensureOpen(); }

    // The image has to be in dir before this call, since loadTextures runs here. A name without a
    // file gives the failed-upload case.
    std::unique_ptr<ObjMesh> loadSquare(const std::string& texture) {
        dir.write("square.mtl", "newmtl square\nmap_Kd " + texture + "\n");
        auto mesh = ObjLoader::instance().load(dir.write("square.obj", squareObj).c_str());
        if (mesh) mesh->loadTextures();
        return mesh;
    }

    // Per polygon GL's feedback sees: the corner count, then x, y (window pixels), s, t per corner.
    std::vector<std::vector<float>> feedback(ObjMesh& mesh) {
        std::vector<GLfloat> buffer(1024);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        mesh.draw();
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<std::vector<float>> polygons;
        // Each record is a token, a corner count and 11 values per corner, so the two triangles
        // take 2 * (2 + 33) = 70 of the 1024 values.
        for (GLint i = 0; i < used;) {
            const int corners = int(buffer[size_t(i) + 1]);
            i += 2;
            std::vector<float> polygon;
            for (int c = 0; c < corners; ++c, i += 11)
                for (int k : {0, 1, 7, 8})
                    polygon.push_back(buffer[size_t(i + k)]);
            polygons.push_back(polygon);
        }
        return polygons;
    }

    TempDir dir;
    // Members are initialised in the order of declaration, so dir has to stand above this one. The
    // mesh names square.mtl without a directory, and it is found only from inside dir.
    ScopedChdir inDir{dir.path()};
};

TEST_F(ObjDrawing, TexturedTrianglesCarryTheirCorners) {
    dir.write("tex.bmp", bmpFile(2, 2, std::vector<uint8_t>(16, 255)));
    auto mesh = loadSquare("tex.bmp");
    ASSERT_TRUE(mesh);
    ASSERT_NE(mesh->materialTexture(0), nullptr) << "The texture uploads and stays.";
    const auto polygons = feedback(*mesh);
    ASSERT_EQ(polygons.size(), 2u) << "Both triangles are drawn.";
    // Corners 1, 3 and 4 of the square in an 800 by 600 window: 0.25 gives 200 and 150, 0.75 gives
    // 600 and 450. Here t arrives as written in the file.
    const std::vector<float> second = {200, 150, 0, 0, 600, 450, 1, 1, 200, 450, 0, 1};
    EXPECT_EQ(polygons[1], second) << "Each corner has its own vertex and texture coordinate, in order.";
    // GL keeps the last normal it was given. Only the last corner of the second triangle, 4/4/2,
    // uses normal 2, which is (0, 1, 0).
    GLfloat normal[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(std::vector<float>(normal, normal + 3), (std::vector<float>{0, 1, 0}))
        << "The last corner was sent with its own normal.";
}

TEST_F(ObjDrawing, FailedTextureIsDroppedAndTheMeshDrawsPlain) {
    auto mesh = loadSquare("missing.png");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->materialCount(), 1);
    // The material itself stays, so its count is still 1 while its texture is null, and draw has
    // to cope with that.
    EXPECT_EQ(mesh->materialTexture(0), nullptr) << "A texture that cannot be loaded is deleted.";
    glColor3f(0, 1, 0);
    mesh->draw();
    EXPECT_EQ(GlWindow::readPixel(400, 300).g, 255) << "The square is drawn in the current colour.";
    EXPECT_EQ(GlWindow::readPixel(100, 100).g, 0) << "Nothing is drawn outside it.";
}

TEST_F(ObjDrawing, TextureColourIsDrawn) {
    dir.write("red.bmp", bmpFile(2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
    auto mesh = loadSquare("red.bmp");
    ASSERT_TRUE(mesh);
    // White leaves the texture's colour unchanged when the two are multiplied.
    glColor3f(1, 1, 1);
    mesh->draw();
    const Pixel p = GlWindow::readPixel(400, 300);
    EXPECT_EQ(p.r, 255) << "The texture's red is drawn.";
    EXPECT_EQ(p.g, 0);
    // Starts as true, so the check below passes only if GL really reports texturing as off.
    GLboolean texturing = GL_TRUE;
    glGetBooleanv(GL_TEXTURE_2D, &texturing);
    EXPECT_FALSE(texturing) << "Texturing is off again after drawing.";
}

} // namespace
