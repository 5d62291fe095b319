// What the batch draws is what immediate mode draws from the same calls, to the bit: in every
// mode, across the arrays' refills, with texture coordinates on several units; the GL's current
// values after end() are the last ones given, and a batch allocates nothing.
#include "engine/render/VertexBatch.h"

#include "AllocationCount.h"
#include "TextureUnits.h"
#include "engine/app/GlExtensions.h"
#include "support/GlWindow.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The arrays have the sizes glColor4fv and glVertex3fv read through a pointer, so both senders can
// pass the floats on unconverted, which a comparison to the bit needs.
struct Corner {
    float rgba[4];
    float st[2];
    float xyz[3];
};

struct Figure {
    const char* name;
    GLenum mode;
    int count;               // vertices (corners, for strip quads)
    bool coloured;           // every vertex names its colour
    int coordUnits;          // units taking the texture coordinate (0: none given)
    bool stripQuads = false; // GL_TRIANGLES given four corners at a time through stripQuad
};

// The vertices a strip quad stands for: corners 0 1 2 and 2 1 3 of each four, in the colour of
// the first.
const int stripOrder[6] = {0, 1, 2, 2, 1, 3};

// GoogleTest finds this by argument-dependent lookup and shows the name for a failing parameter
// instead of the struct's raw bytes.
void PrintTo(const Figure& figure, std::ostream* out) {
    *out << figure.name;
}

// Small shapes in many colours over the window, placed by index so that neighbours overlap.
Corner cornerOf(int i) {
    // 97, 89 and 13 share no factor, so the three fractions repeat together only after 97 * 89 *
    // 13 = 112229 indices. Index 100 gives u = 3/97, v = 11/89 and w = 9/13, whichever sender
    // asks. The vertex alpha runs from 0.5 to just below 1.
    const float u = float(i % 97) / 97, v = float(i % 89) / 89, w = float(i % 13) / 13;
    return {{u, v, 1 - u, 0.5f + w / 2}, {u * 3, v * 2}, {u + w * 0.05f, v + float(i % 3) * 0.03f, 0}};
}

// A null rgba means the corner's own colour; strip quads pass their first corner's colour for all
// six vertices. An uncoloured figure sends none and takes whatever colour is current.
void sendImmediately(const Figure& figure, int i, const float* rgba) {
    const Corner c = cornerOf(i);
    if (figure.coloured) glColor4fv(rgba ? rgba : c.rgba);
    for (int unit = 0; unit < figure.coordUnits; ++unit)
        torva::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0_ARB + unit), c.st[0], c.st[1]);
    // glVertex emits the vertex with the colour and coordinates current at that moment, so it has
    // to come last.
    glVertex3fv(c.xyz);
}

void sendImmediately(const Figure& figure) {
    glBegin(figure.mode);
    for (int i = 0; i < figure.count; ++i) {
        if (!figure.stripQuads) {
            sendImmediately(figure, i, nullptr);
            continue;
        }
        // One quad goes out for each index divisible by 4. If count is no multiple of 4, the last
        // quad still gets four corners: with 402, index 400 sends corners 400 to 403. sendBatched
        // applies the same test, so both senders issue the same quads.
        if (i % 4 != 0) continue;
        // Index 4 sends corners 4, 5, 6, 6, 5, 7. The temporary from cornerOf(i) lives until the
        // call returns, so the pointer to its colour stays valid throughout.
        for (int corner : stripOrder)
            sendImmediately(figure, i + corner, cornerOf(i).rgba);
    }
    glEnd();
}

void sendStripQuad(VertexBatch& batch, int first) {
    float xyz[4][3], st[4][2];
    for (int corner = 0; corner < 4; ++corner) {
        const Corner c = cornerOf(first + corner);
        std::copy(c.xyz, c.xyz + 3, xyz[corner]);
        std::copy(c.st, c.st + 2, st[corner]);
    }
    // Only the first corner's colour is handed over, matching the override in sendImmediately.
    batch.stripQuad(xyz, st, cornerOf(first).rgba);
}

void sendBatched(const Figure& figure) {
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(figure.mode, figure.coordUnits);
    for (int i = 0; i < figure.count; ++i) {
        if (figure.stripQuads) {
            if (i % 4 == 0) sendStripQuad(batch, i);
            continue;
        }
        const Corner c = cornerOf(i);
        if (figure.coloured) batch.colour4v(c.rgba);
        // One call has to serve every unit named in begin, whereas immediate mode sets each unit
        // itself. If only unit 0 were filled, the figures on two units would differ.
        if (figure.coordUnits > 0) batch.texCoord(c.st[0], c.st[1]);
        batch.vertex(c.xyz[0], c.xyz[1], c.xyz[2]);
    }
    batch.end();
}

std::vector<uint8_t> readWindow() {
    // Four bytes a pixel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding between rows.
    std::vector<uint8_t> pixels(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A small pattern on each of the first units, modulating the colour, so that a unit left
// without its coordinates shows.
class VertexBatchTest : public ::testing::TestWithParam<Figure> {
protected:
    void SetUp() override {
        GlWindow::ensureOpen();
        GlWindow::resetState();
        // With blending, a pixel depends on the order of overlapping shapes as well as on their
        // colours, so shapes reordered or repeated at a refill can show.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const uint8_t texels[4 * 4] = {255, 255, 255, 255, 40,  90,  200, 255,
                                       200, 60,  30,  128, 255, 255, 255, 255};
        glGenTextures(2, textures);
        for (int unit = 0; unit < 2; ++unit) {
            torva::glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
            glBindTexture(GL_TEXTURE_2D, textures[unit]);
            // The default minifying filter needs mipmaps; with only level 0 supplied, the texture
            // would be incomplete and its unit would act as if texturing were off.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, unit == 0 ? GL_NEAREST : GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
            if (unit < GetParam().coordUnits) glEnable(GL_TEXTURE_2D);
        }
        torva::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    void TearDown() override {
        glDisable(GL_BLEND);
        resetTextureUnits();
        glDeleteTextures(2, textures);
    }

    GLuint textures[2] = {};
};

TEST_P(VertexBatchTest, DrawsWhatImmediateModeDraws) {
    const Figure& figure = GetParam();
    glColor4f(0.3f, 0.8f, 0.6f, 0.7f); // the colour of an uncoloured figure
    sendImmediately(figure);
    const std::vector<uint8_t> immediate = readWindow();
    // Blending mixes with what is already in the window, so the batch must start from a cleared
    // one and not on top of the first drawing.
    glClear(GL_COLOR_BUFFER_BIT);
    // A coloured figure's glColor4fv calls replaced the current colour, so it is set again to give
    // both drawings the same start.
    glColor4f(0.3f, 0.8f, 0.6f, 0.7f);
    sendBatched(figure);
    const std::vector<uint8_t> batched = readWindow();
    size_t differing = 0, covered = 0;
    for (size_t i = 0; i < immediate.size(); i += 4) {
        // A pixel adds at most 1, however many of its channels differ. Alpha is left out of both
        // counts.
        differing += immediate[i] != batched[i] || immediate[i + 1] != batched[i + 1] ||
                     immediate[i + 2] != batched[i + 2];
        // Two blank windows would also compare equal; counting the pixels that are not black keeps
        // that from passing.
        covered += immediate[i] != 0 || immediate[i + 1] != 0 || immediate[i + 2] != 0;
    }
    EXPECT_GT(covered, 1000u) << "the figure should cover part of the window";
    EXPECT_EQ(differing, 0u) << "pixels drawn differently from immediate mode";
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. Four strip corners stand for six vertices: capacity * 2 / 3 + 400 corners make
// about capacity + 600 vertices, which is more than capacity even where the corner count is not.
const Figure figures[] = {
    {"TrianglesPastTheArrays", GL_TRIANGLES, VertexBatch::capacity * 2 + 30, true, 0},
    {"QuadsPastTheArrays", GL_QUADS, VertexBatch::capacity + 400, true, 1},
    {"QuadsOnTwoUnits", GL_QUADS, 400, true, 2},
    {"StripInOneColour", GL_TRIANGLE_STRIP, 300, false, 1},
    {"LineLoop", GL_LINE_LOOP, 200, true, 0},
    {"Lines", GL_LINES, 600, false, 0},
    {"StripQuadsPastTheArrays", GL_TRIANGLES, VertexBatch::capacity * 2 / 3 + 400, true, 1, true},
    {"StripQuadsOnTwoUnits", GL_TRIANGLES, 400, true, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Figures, VertexBatchTest, ::testing::ValuesIn(figures),
                         [](const ::testing::TestParamInfo<Figure>& info) {
                             return std::string(info.param.name);
                         });

TEST(VertexBatchState, LeavesTheLastValuesGivenCurrent) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLES, 2);
    batch.colour(0.25f, 0.5f, 0.75f, 1);
    batch.texCoord(0.5f, 0.25f);
    batch.normal(0, 1, 0);
    batch.vertex(0, 0);
    batch.colour(1, 0.5f, 0, 0.5f);
    batch.texCoord(2, 3);
    batch.normal(1, 0, 0);
    batch.vertex(1, 0);
    // Nothing is set between the last two vertices, so this one shares the colour, coordinate and
    // normal of the one before.
    batch.vertex(0, 1);
    batch.end();
    GLfloat colour[4], normal[3], coords[2][4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    for (int unit = 0; unit < 2; ++unit) {
        // GL_CURRENT_TEXTURE_COORDS answers for the active unit alone, so each unit is selected
        // before it is asked.
        torva::glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords[unit]);
    }
    // This has to follow the queries, since it makes white the current colour.
    resetTextureUnits();
    EXPECT_FLOAT_EQ(colour[0], 1);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    EXPECT_FLOAT_EQ(normal[0], 1);
    for (const auto& st : coords) {
        EXPECT_FLOAT_EQ(st[0], 2) << "each unit keeps the last coordinate";
        EXPECT_FLOAT_EQ(st[1], 3);
    }
}

TEST(VertexBatchState, StripQuadLeavesItsLastCornerCurrent) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    const float xyz[4][3] = {{0.6f, 0.6f, 0}, {0.4f, 0.6f, 0}, {0.6f, 0.4f, 0}, {0.4f, 0.4f, 0}};
    // Corner 3's coordinate (0.25, 0.75) appears at no other corner, so finding it current shows
    // which corner came last. stripOrder ends with corner 3 too, so immediate mode would leave the
    // same value.
    const float st[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0.25f, 0.75f}};
    const float rgba[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    VertexBatch& batch = VertexBatch::shared();
    batch.begin(GL_TRIANGLES, 1);
    batch.normal(0, 1, 0);
    batch.stripQuad(xyz, st, rgba);
    batch.end();
    GLfloat colour[4], normal[3], coord[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coord);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(colour[c], rgba[c]) << "the quad's colour stays current";
    EXPECT_FLOAT_EQ(coord[0], 0.25f) << "the last corner's coordinate stays current";
    EXPECT_FLOAT_EQ(coord[1], 0.75f);
    EXPECT_FLOAT_EQ(normal[1], 1) << "the normal given before the quad stays current";
}

TEST(VertexBatchState, AllocatesNothing) {
    GlWindow::ensureOpen();
    GlWindow::resetState();
    // Both exceed capacity, so the counted run includes refills: capacity + 400 strip corners
    // stand for about 1.5 * capacity + 600 vertices.
    const Figure figures[] = {{"", GL_TRIANGLES, VertexBatch::capacity + 300, true, 0},
                              {"", GL_TRIANGLES, VertexBatch::capacity + 400, true, 1, true}};
    for (const Figure& many : figures) {
        sendBatched(many); // the GL's own first-use work
        // sendBatched keeps its own corners on the stack, so a rise after this point would come
        // from the batch or the GL.
        const long before = allocationCount();
        sendBatched(many);
        EXPECT_EQ(allocationCount(), before);
    }
}

} // namespace
