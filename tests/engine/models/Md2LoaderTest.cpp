/*
 * Builds small MD2 files, loads them through the shared Md2Loader and checks the decoded parts,
 * materials and animations. A test usually starts from triangleModel, changes the description and
 * lets file() work out matching counts and offsets, so the file stays consistent. The corruption
 * cases instead alter the finished bytes, which makes the header or an index disagree with the
 * data. Both kinds go through loadBytes, where a null result means the file was rejected. Two
 * tables drive the rejection and the animation grouping tests.
 */
#include "engine/models/Md2Loader.h"

#include "Md2Bytes.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Uses one file name for every call, so a test holding two models examines the first after its
// file has been written again. A null skin stands for a load without a skin path.
std::unique_ptr<Md2Model> loadBytes(const TempDir& dir, const std::string& bytes,
                                    const char* skin = nullptr) {
    return Md2Loader::instance().load(dir.write("model.md2", bytes).c_str(), skin);
}

TEST(Md2Loader, DecodesPositionsWithTheThirdAxisUp) {
    TempDir dir;
    Md2Bytes bytes = triangleModel({"stand1"});
    // Still three vertices, because the triangle from triangleModel refers to indices 0 to 2. The
    // values differ on every axis, so a swapped pair shows up.
    bytes.frames[0].vertices = {{1, 2, 3}, {10, 20, 30}, {0, 0, 0}};
    Md2Bytes scaled = bytes;
    // Vertex 1, stored as 10, 20, 30, must come out as x = 10 * 0.5 + 1 = 6, y = 30 * 3 + 5 = 95
    // and z = 20 * 2 - 2 = 38. Scale and translation therefore apply in the file's axis order,
    // before the second and third axes trade places.
    scaled.frames[0].scale = {0.5f, 2, 3};
    scaled.frames[0].translation = {1, -2, 5};

    auto plain = loadBytes(dir, bytes.file());
    auto moved = loadBytes(dir, scaled.file());
    ASSERT_TRUE(plain && moved) << "Both models load.";
    const MeshPart::Vector3 p = plain->part(0).vertices[0];
    EXPECT_EQ(p.x, 1) << "x stays the model's first axis.";
    EXPECT_EQ(p.y, 3) << "The file's third axis becomes the model's up axis.";
    EXPECT_EQ(p.z, 2) << "The file's second axis becomes the model's third.";
    const MeshPart::Vector3 q = moved->part(0).vertices[1];
    EXPECT_FLOAT_EQ(q.x, 10 * 0.5f + 1) << "Each axis is scaled and translated by its own numbers.";
    EXPECT_FLOAT_EQ(q.y, 30 * 3.0f + 5);
    EXPECT_FLOAT_EQ(q.z, 20 * 2.0f - 2);
}

TEST(Md2Loader, DividesTextureCoordinatesBySkinSize) {
    TempDir dir;
    Md2Bytes bytes = triangleModel({"stand1"});
    // The skin is 256 x 128 by default, so s is 64 / 256 = 0.25 and t is 1 - 32 / 128 = 0.75. The
    // unequal sides reveal a division by the wrong one.
    bytes.texCoords[2] = {64, 32};
    auto model = loadBytes(dir, bytes.file());
    ASSERT_TRUE(model);
    const MeshPart::TexCoord st = (*model->part(0).texCoords)[2];
    EXPECT_FLOAT_EQ(st.s, 0.25f) << "s is a fraction of the skin's width.";
    EXPECT_FLOAT_EQ(st.t, 0.75f) << "t is counted from the bottom of the skin.";
}

TEST(Md2Loader, EveryFrameIsAPartSharingOneTriangleList) {
    TempDir dir;
    Md2Bytes bytes = triangleModel({"run1", "run2", "run3"});
    // A fourth texture coordinate makes index 3 valid below, while there are still only three
    // vertices. The two index ranges are thus told apart: 3 is allowed in the last three numbers
    // of a triangle but not in the first three.
    bytes.texCoords.push_back({5, 6});
    // The first triangle lists its corners backwards and pairs them with unrelated texture
    // coordinates, so sorting the indices or using one set for both would be noticed.
    bytes.triangles = {{2, 1, 0, 3, 0, 1}, {0, 1, 2, 0, 1, 2}};
    const std::string path = dir.write("runner.md2", bytes.file());
    auto model = Md2Loader::instance().load(path.c_str());
    ASSERT_TRUE(model);
    EXPECT_STREQ(model->name(), path.c_str()) << "The model is named after its file.";
    ASSERT_EQ(model->partCount(), 3) << "One part per key frame.";
    for (int i = 0; i < 3; ++i) {
        const MeshPart& part = model->part(i);
        EXPECT_STREQ(part.name, ("run" + std::to_string(i + 1)).c_str())
            << "A part is named after its frame.";
        EXPECT_EQ(part.vertexCount(), 3);
        EXPECT_EQ(part.normalCount(), 0) << "A model part has no normals.";
        EXPECT_EQ(part.materialIndex, 0);
        EXPECT_EQ(part.triangles, model->part(0).triangles) << "All frames share part 0's triangles.";
        EXPECT_EQ(part.texCoords, model->part(0).texCoords)
            << "All frames share part 0's texture coordinates.";
        EXPECT_FLOAT_EQ(part.vertices[0].x, 10.0f + 2 * i) << "Each part holds its own frame's positions.";
    }
    const MeshPart::Triangle& first = (*model->part(0).triangles)[0];
    EXPECT_EQ(std::vector<int>(first.vertex, first.vertex + 3), (std::vector<int>{2, 1, 0}))
        << "Vertex indices are kept in file order.";
    EXPECT_EQ(std::vector<int>(first.texCoord, first.texCoord + 3), (std::vector<int>{3, 0, 1}))
        << "Texture coordinate indices are kept in file order.";
}

TEST(Md2Loader, FramesWithPaddingAreReadAtTheirRecordSize) {
    TempDir dir;
    Md2Bytes bytes = triangleModel({"pad1", "pad2"});
    // Each record grows from 52 to 64 bytes. Stepping by 52 would land in the filler of the first
    // frame instead of at the name of the second.
    bytes.framePadding = 12;
    auto model = loadBytes(dir, bytes.file());
    ASSERT_TRUE(model) << "A frame size larger than the vertices need is accepted.";
    EXPECT_STREQ(model->part(1).name, "pad2") << "The second frame starts one frame size after the first.";
    // Vertex 0 has x = 10 in frame 0 and 10 + 2 in frame 1.
    EXPECT_FLOAT_EQ(model->part(1).vertices[0].x, 12);
}

TEST(Md2Loader, SkinBecomesTheOnlyMaterial) {
    TempDir dir;
    const std::string bytes = triangleModel({"stand1"}).file();
    // The mixed case matters: the texture reports its path in capitals, and the comparison below
    // is exact.
    auto skinned = loadBytes(dir, bytes, "data/Blue.bmp");
    auto bare = loadBytes(dir, bytes);
    auto empty = loadBytes(dir, bytes, "");
    ASSERT_TRUE(skinned && bare && empty);
    ASSERT_EQ(skinned->materialCount(), 1) << "A skin path gives one material.";
    ASSERT_NE(skinned->materialTexture(0), nullptr);
    EXPECT_STREQ(skinned->materialTexture(0)->path(), "DATA/BLUE.BMP")
        << "The material's texture is the skin.";
    EXPECT_EQ(bare->materialCount(), 0) << "Without a skin path the model has no material.";
    EXPECT_EQ(empty->materialCount(), 0) << "An empty skin path gives no material either.";
}

TEST(Md2Loader, LongestFrameFitsAndOneVertexMoreIsRejected) {
    TempDir dir;
    Md2Bytes bytes = triangleModel({"big1"});
    // The first three vertices stay and copies of {1, 1, 1} follow. Since file() derives the
    // vertex count and frame size from this list, header and data agree, and only the size limit
    // can cause the rejection further down.
    bytes.frames[0].vertices.resize(2070, {1, 1, 1}); // 40 + 4 * 2070 = 8320 bytes
    EXPECT_TRUE(loadBytes(dir, bytes.file())) << "A frame of 8320 bytes is read.";
    bytes.frames[0].vertices.push_back({1, 1, 1});
    EXPECT_FALSE(loadBytes(dir, bytes.file()))
        << "A frame of 8324 bytes is rejected, though the file holds it.";
}

TEST(Md2Loader, MissingFileGivesNoModel) {
    // The skin path is given here too, to show that it does not produce a model by itself.
    EXPECT_FALSE(Md2Loader::instance().load("no/such/model.md2", "data/blue.bmp"));
}

// Every variant spoils one thing in an otherwise valid two-frame model.
struct CorruptCase {
    const char* name;
    // Edits the bytes in place. The model is the unspoilt description, used only to find where a
    // record starts.
    std::function<void(std::string& bytes, const Md2Bytes& model)> spoil;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// The untouched file is 260 bytes: triangles at 144, frames at 156, two records of 52. A count of
// 3 frames would need 312 bytes. Frame size 48 has room for two vertices, not three. A count of
// 0x40000000 texture coordinates at 4 bytes each is 2^32, which becomes 0 in 32-bit arithmetic and
// could pass a careless size check. In the triangle record, bytes 0 to 5 hold vertex indices and 6
// to 11 texture coordinate indices; 3 is the first value past either list.
const CorruptCase corruptCases[] = {
    {"empty file", [](std::string& b, const Md2Bytes&) { b.clear(); }},
    {"bad identifier", [](std::string& b, const Md2Bytes&) { b[3] = '3'; }},
    {"version 7", [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::versionField, 7); }},
    {"version 9", [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::versionField, 9); }},
    {"cut inside the header", [](std::string& b, const Md2Bytes&) { b.resize(40); }},
    {"cut inside the last frame", [](std::string& b, const Md2Bytes&) { b.resize(b.size() - 1); }},
    {"cut before the triangles", [](std::string& b, const Md2Bytes& m) { b.resize(m.triangleOffset()); }},
    {"frame size above 8320",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameSizeField, 8324); }},
    {"frame size smaller than its vertices",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameSizeField, 40 + 4 * 2); }},
    {"negative frame size",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameSizeField, -52); }},
    {"no frames", [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameCountField, 0); }},
    {"more frames than the file holds",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameCountField, 3); }},
    {"huge frame count",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameCountField, 0x7FFFFFFF); }},
    {"negative vertex count",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::vertexCountField, -1); }},
    {"negative triangle count",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::triangleCountField, -1); }},
    {"huge texture coordinate count",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::texCoordCountField, 0x40000000); }},
    {"triangles beyond the end",
     [](std::string& b, const Md2Bytes&) {
         // Offset 254 lies inside the file, but the 12-byte triangle runs 6 bytes past the end, so
         // checking the start alone is not enough.
         putInt32(b, Md2Bytes::triangleOffsetField, int32_t(b.size()) - 6);
     }},
    {"negative frame offset",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::frameOffsetField, -4); }},
    {"skins beyond the end",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::skinOffsetField, int32_t(b.size()) - 8); }},
    {"texture coordinates beyond the end",
     [](std::string& b, const Md2Bytes&) { putInt32(b, Md2Bytes::texCoordOffsetField, 0x7FFFFFF0); }},
    {"vertex index past the vertices",
     [](std::string& b, const Md2Bytes& m) { putInt16(b, m.triangleOffset() + 2, 3); }},
    {"negative vertex index",
     [](std::string& b, const Md2Bytes& m) { putInt16(b, m.triangleOffset() + 4, -1); }},
    {"texture coordinate index past the list",
     [](std::string& b, const Md2Bytes& m) { putInt16(b, m.triangleOffset() + 10, 3); }},
    {"negative texture coordinate index",
     [](std::string& b, const Md2Bytes& m) { putInt16(b, m.triangleOffset() + 6, -32768); }},
};

class Md2Corrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(Md2Corrupt, IsRejectedLikeAMissingFile) {
    TempDir dir;
    const Md2Bytes model = triangleModel({"stand1", "stand2"});
    std::string bytes = model.file();
    // Guards the test's meaning: if the starting file were already refused, every variant would
    // pass without testing its own damage.
    ASSERT_TRUE(loadBytes(dir, bytes)) << "The unspoilt model loads.";
    GetParam().spoil(bytes, model);
    EXPECT_FALSE(loadBytes(dir, bytes, "data/blue.bmp")) << "The spoilt file gives no model.";
}

INSTANTIATE_TEST_SUITE_P(Variants, Md2Corrupt, ::testing::ValuesIn(corruptCases), CaseName());

// Frames group into animations by the name before the first digit and a number counting up by one.
struct GroupingCase {
    const char* name;
    std::vector<std::string> frames;
    // Positions in the frame list, counted from 0 with both ends included, not the numbers in the
    // frame names.
    std::vector<std::string> expected; // "name first-last" per animation
};

void PrintTo(const GroupingCase& c, std::ostream* os) {
    *os << c.name;
}

// Includes both ends; a `from` above `to` gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n)
        names.push_back(prefix + std::to_string(n));
    return names;
}

// Takes `a` by value, so the caller's list is not changed. The order counts, as it fixes the frame
// positions: six run frames put the eight attack frames at 6 to 13.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame joins the current animation only if its name matches and its number is one higher than
// the previous frame's. For "base", "base", "base1" the numbers are 0, 0, 1: the second 0 does not
// count up and starts a new animation, which the 1 then continues. The long numbers do not fit in
// 32 bits, yet must still be seen as neighbours. Sixteen letters fill the file's name field with
// no room for a terminating zero, and fifteen are kept.
const GroupingCase groupingCases[] = {
    {"run then attack", joined(numbered("run", 1, 6), numbered("attack", 1, 8)), {"run 0-5", "attack 6-13"}},
    {"death hundreds split where the number jumps",
     joined(numbered("death", 101, 106), numbered("death", 201, 206)),
     {"death 0-5", "death 6-11"}},
    {"mixed",
     {"stand1", "stand2", "run1", "pain10", "pain11", "pain12", "jump3"},
     {"stand 0-1", "run 2-2", "pain 3-5", "jump 6-6"}},
    {"gap in the numbers", {"walk1", "walk2", "walk4", "walk5"}, {"walk 0-1", "walk 2-3"}},
    {"numbers that restart", {"wave1", "wave2", "wave1", "wave2"}, {"wave 0-1", "wave 2-3"}},
    {"names without digits count as 0", {"base", "base", "base1"}, {"base 0-0", "base 1-2"}},
    {"single frame", {"idle"}, {"idle 0-0"}},
    {"long numbers", {"a99999999999998", "a99999999999999"}, {"a 0-1"}},
    {"sixteen letters are cut to fifteen", {"abcdefghijklmnop"}, {"abcdefghijklmno 0-0"}},
};

class Md2Grouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(Md2Grouping, FramesFormTheExpectedAnimations) {
    TempDir dir;
    auto model = loadBytes(dir, triangleModel(GetParam().frames).file());
    ASSERT_TRUE(model);
    std::vector<std::string> found;
    for (int i = 0; i < model->animationCount(); ++i) {
        const Md2Animation& a = model->animation(i);
        found.push_back(std::string(a.name) + " " + std::to_string(a.first) + "-" + std::to_string(a.last));
        EXPECT_EQ(a.current, a.first) << "An animation starts at its first frame.";
        // For "run 0-5" the next frame is 1; for a single frame such as "jump 6-6" it stays 6, so
        // it does not step past the animation's end.
        EXPECT_EQ(a.next, a.first < a.last ? a.first + 1 : a.first)
            << "It blends towards its second frame, or stays on a single one.";
    }
    // Comparing whole lists also catches a missing, extra or misplaced animation.
    EXPECT_EQ(found, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, Md2Grouping, ::testing::ValuesIn(groupingCases), CaseName());

} // namespace
