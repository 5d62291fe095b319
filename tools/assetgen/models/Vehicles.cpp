/*
 * Builds two meshes from prisms and cylinders, paints a texture for each, writes the files and
 * reads the meshes back for the preview. Faces pass through MeshBuilder, which turns polygons into
 * indexed triangles. Geometry and paint must agree: projectVehicle and paintVehicle both measure
 * by box, wheelSide and paintWheel by wheelRadius, so a change to one mapping needs the matching
 * change in the other. Texture coordinates count t up from the bottom, while the painters count
 * rows down from the top.
 */
#include "models/Vehicles.h"

#include "common/Files.h"
#include "common/Image.h"
#include "common/Rng.h"
#include "models/ModelSheets.h"
#include "models/ObjFile.h"
#include "models/ReadBack.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr float pi = 3.14159265f;

// Collects faces into an ObjMesh, sharing equal positions, texture coordinates and normals.
class MeshBuilder {
public:
    // A convex polygon, corners counter-clockwise seen from outside; one normal per corner.
    void polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& st,
                 const std::vector<Vec3>& normals) {
        // The three input lists must be equally long. Each attribute is indexed on its own, so a
        // box's corner keeps one position while its faces use different normals.
        std::vector<int> v, t, n;
        for (size_t i = 0; i < corners.size(); ++i) {
            v.push_back(index(positions, mesh.vertices, corners[i]));
            t.push_back(index(texCoords, mesh.texCoords, st[i]));
            n.push_back(index(normalsSeen, mesh.normals, normals[i]));
        }
        // A fan from corner 0, which needs a convex outline; six corners give four triangles with
        // the same winding.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            mesh.faces.push_back({{v[0], v[i], v[i + 1]}, {t[0], t[i], t[i + 1]}, {n[0], n[i], n[i + 1]}});
    }
    // Flat polygon: its normal from its corners.
    void flat(const std::vector<Vec3>& corners, const std::vector<Vec2>& st) {
        // The first three corners must not lie on one line, or there is no normal to take.
        Vec3 n = normalized(cross(corners[1] - corners[0], corners[2] - corners[0]));
        polygon(corners, st, std::vector<Vec3>(corners.size(), n));
    }
    ObjMesh mesh;

private:
    using Key = std::tuple<long, long, long>;
    // Rounds to 1/10000 so that corners computed along different paths still match: 2.60001 and
    // 2.6 both become 26000. -0 and 0 also share a key.
    static Key keyOf(Vec3 p) {
        return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    }
    static Key keyOf(Vec2 p) { return keyOf(Vec3{p.x, p.y, 0}); }
    template <class V> static int index(std::map<Key, int>& seen, std::vector<V>& list, V value) {
        // The list's size before the push is the index a new value gets; for a known key emplace
        // changes nothing and the first value stands.
        auto [it, added] = seen.emplace(keyOf(value), int(list.size()));
        if (added) list.push_back(value);
        return it->second;
    }
    std::map<Key, int> positions, texCoords, normalsSeen;
};

// The vehicle's texture holds three orthographic views: the side (top half), the top (bottom left) and
// the front (bottom right). Each face takes its coordinates from the view along its main axis.
struct VehicleBox {
    // Must enclose the whole vehicle, barrel and stubs included, or coordinates leave their view's
    // part of the texture.
    float x0 = -50, x1 = 66, y0 = 0, y1 = 46, z0 = -30, z1 = 30;
};
const VehicleBox box;

// The sign of the normal is ignored, so opposite faces share a picture. A side point at x = 8, y =
// 23 gives s = 58 / 116 = 0.5 and t = 0.5 + 0.5 * 0.5 = 0.75. On a tie the side view wins over the
// top, and the top over the front.
Vec2 projectVehicle(Vec3 p, Vec3 n) {
    auto unit = [](float v, float lo, float hi) { return (v - lo) / (hi - lo); };
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (az >= ax && az >= ay) return {unit(p.x, box.x0, box.x1), 0.5f + 0.5f * unit(p.y, box.y0, box.y1)};
    if (ay >= ax) return {0.5f * unit(p.x, box.x0, box.x1), 0.5f * unit(p.z, box.z0, box.z1)};
    return {0.5f + 0.5f * unit(p.z, box.z0, box.z1), 0.5f * unit(p.y, box.y0, box.y1)};
}

void vehicleFace(MeshBuilder& b, const std::vector<Vec3>& corners) {
    Vec3 n = normalized(cross(corners[1] - corners[0], corners[2] - corners[0]));
    std::vector<Vec2> st;
    for (const Vec3& c : corners)
        st.push_back(projectVehicle(c, n));
    b.flat(corners, st);
}

// A side outline (x, y; counter-clockwise) extruded from z0 to z1.
void prism(MeshBuilder& b, const std::vector<Vec2>& outline, float z0, float z1) {
    size_t n = outline.size();
    std::vector<Vec3> nearCap, farCap;
    for (size_t i = 0; i < n; ++i) {
        nearCap.push_back({outline[i].x, outline[i].y, z1});
        // Reversed, because this cap is seen from the other side. The winding relies on z0 < z1.
        farCap.push_back({outline[n - 1 - i].x, outline[n - 1 - i].y, z0});
    }
    vehicleFace(b, nearCap);
    vehicleFace(b, farCap);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % n];
        // Going from z1 to z0 along p first makes the quad face outwards: for an outline edge
        // towards +x the normal is -y.
        vehicleFace(b, {{p.x, p.y, z1}, {p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}});
    }
}

void boxPrism(MeshBuilder& b, float x0, float y0, float x1, float y1, float z0, float z1) {
    prism(b, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z0, z1);
}

// A cylinder from a to b (an axis along x, y or z), its sides smooth, its ends flat. Texture through
// the given mapping of position and normal.
template <class Map> void cylinder(MeshBuilder& b, Vec3 a, Vec3 e, float radius, int segments, Map map) {
    Vec3 axis = normalized(e - a);
    // A helper direction not parallel to the axis. u and w then span the circle, and for an axis
    // along x, y or z both have length 1.
    Vec3 u = std::fabs(axis.x) > 0.5f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 w = cross(axis, u);
    u = cross(w, axis);
    auto radial = [&](int i) {
        // The modulo makes the last edge repeat the first one's exact position, closing the tube.
        float t = 2 * pi * float(i % segments) / segments;
        return u * std::cos(t) + w * std::sin(t);
    };
    std::vector<Vec3> capA, capB;
    for (int i = 0; i < segments; ++i) {
        Vec3 r0 = radial(i), r1 = radial(i + 1);
        std::vector<Vec3> side = {a + r0 * radius, a + r1 * radius, e + r1 * radius, e + r0 * radius};
        std::vector<Vec2> st;
        // The map also gets the segment and corner, as position alone cannot tell the end of the
        // tube from its start.
        for (int c = 0; c < 4; ++c)
            st.push_back(map(side[c], c == 0 || c == 3 ? r0 : r1, i, c));
        b.polygon(side, st, {r0, r1, r1, r0});
        capB.push_back(e + r0 * radius);
        // Inserting at the front reverses the order, so this cap faces away from e.
        capA.insert(capA.begin(), a + r0 * radius);
    }
    for (auto* cap : {&capA, &capB}) {
        Vec3 n = cap == &capA ? axis * -1.0f : axis;
        std::vector<Vec2> st;
        for (const Vec3& c : *cap)
            st.push_back(map(c, n, -1, 0));
        b.flat(*cap, st);
    }
}

ObjMesh buildVehicle() {
    MeshBuilder b;
    auto project = [](Vec3 p, Vec3 n, int, int) { return projectVehicle(p, n); };
    prism(b, {{-40, 8}, {34, 8}, {44, 18}, {38, 27}, {-38, 27}, {-44, 17}}, -20, 20); // hull
    boxPrism(b, -42, 18, 42, 21, 20, 26);                                             // track guards
    boxPrism(b, -42, 18, 42, 21, -26, -20);
    prism(b, {{-18, 27}, {14, 27}, {20, 33}, {12, 40}, {-14, 40}, {-20, 33}}, -14, 14); // turret
    cylinder(b, {-4, 40, 0}, {-4, 42.5f, 0}, 6, 10, project);                           // hatch
    cylinder(b, {18, 34, 0}, {58, 34, 0}, 2.6f, 10, project);                           // barrel
    cylinder(b, {56, 34, 0}, {63, 34, 0}, 3.6f, 10, project);                           // muzzle
    for (float x : {-28.0f, 0.0f, 28.0f}) {                                             // axle stubs
        cylinder(b, {x, 10, 20}, {x, 10, 28}, 2.2f, 8, project);
        // Runs outwards towards -z; cylinder takes its winding from the axis, so this stub needs
        // no mirroring.
        cylinder(b, {x, 10, -20}, {x, 10, -28}, 2.2f, 8, project);
    }
    boxPrism(b, -46, 22, -40, 26, -12, -6); // exhaust box at the back
    boxPrism(b, 39, 19, 43, 23, 12, 17);    // headlamp
    return b.mesh;
}

// The wheel's texture: the tread as a strip (top half) and the side of the wheel (bottom half).
constexpr float wheelRadius = 11, hubRadius = 4.5f;
constexpr int wheelSegments = 16;

// The centre is (0.25, 0.25), and a rim point at x = 11 reaches s = 0.5. z is ignored, so both
// sides of the wheel show the same picture.
Vec2 wheelSide(Vec3 p) {
    return {0.25f + 0.25f * p.x / wheelRadius, 0.25f + 0.25f * p.y / wheelRadius};
}

ObjMesh buildWheel() {
    MeshBuilder b;
    auto tyre = [](Vec3 p, Vec3, int segment, int corner) {
        if (segment < 0) return wheelSide(p);
        // Corners 1 and 2 lie on the segment's far edge. Segment 15 ends at 16 / 16 = 1 rather
        // than 0, so the strip does not run backwards across the last face.
        float s = (segment + (corner == 1 || corner == 2 ? 1 : 0)) / float(wheelSegments);
        // Kept inside 0.5..1 so that filtering does not pull in the wheel's side from the lower
        // half.
        float t = p.z > 0 ? 0.97f : 0.53f;
        return Vec2{s, t};
    };
    cylinder(b, {0, 0, -4}, {0, 0, 4}, wheelRadius, wheelSegments, tyre);
    auto hub = [](Vec3 p, Vec3, int, int) { return wheelSide(p); };
    cylinder(b, {0, 0, 4}, {0, 0, 6}, hubRadius, wheelSegments / 2, hub);
    cylinder(b, {0, 0, -4}, {0, 0, -6}, hubRadius, wheelSegments / 2, hub);
    return b.mesh;
}

Rgba shadeOf(Rgba c, float k) {
    auto ch = [&](uint8_t v) { return uint8_t(std::clamp(std::lround(v * k), 0L, 255L)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

void fillRect(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            img.set(x, y, c);
}

void disc(Image& img, float cx, float cy, float r, Rgba c) {
    // The extra pixel on each side makes up for the truncating casts; the test on pixel centres
    // decides.
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
            if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r)
                img.set(x, y, c);
}

// Olive paint, weathered, with panel seams, rivets, mud along the bottom and a pale roundel on the side.
Image paintVehicle() {
    const int size = 256;
    const Rgba paint{104, 112, 70, 255};
    Image img(size, size, paint);
    // A fixed seed. The speckle and then the mud draw from it, so changing the number of draws in
    // between moves the mud.
    Rng rng(20060131);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.set(x, y, shadeOf(paint, 0.9f + 0.2f * float(rng.unit())));
    // These two undo projectVehicle's side view: x = 8 falls on column 128, y = 23 on row 64 and y
    // = 0 on row 128.
    auto sideX = [&](float x) { return (x - box.x0) / (box.x1 - box.x0) * size; };
    auto sideY = [&](float y) { return size * 0.5f - (y - box.y0) / (box.y1 - box.y0) * size * 0.5f; };
    const Rgba seam = shadeOf(paint, 0.55f), rivet = shadeOf(paint, 1.3f), mud{86, 70, 48, 255};
    for (float x : {-20.0f, 6.0f, 30.0f})
        fillRect(img, int(sideX(x)), int(sideY(27)), int(sideX(x)) + 1, int(sideY(8)), seam);
    fillRect(img, 0, int(sideY(18)), size, int(sideY(18)) + 1, seam);
    for (float x = -38; x <= 36; x += 6)
        disc(img, sideX(x), sideY(25), 1.1f, rivet);
    disc(img, sideX(-2), sideY(14), 9, {226, 222, 200, 255});
    disc(img, sideX(-2), sideY(14), 6, paint);
    disc(img, sideX(-2), sideY(14), 3, {226, 222, 200, 255});
    // Mud comes after the roundel and so can cover its lower part. The chance grows from 0 at y =
    // 13 towards 0.8 at the ground, and the loop stops before the top and front views.
    for (int y = int(sideY(13)); y < size / 2; ++y)
        for (int x = 0; x < size; ++x)
            if (rng.unit() < (y - sideY(13)) / (size / 2 - sideY(13)) * 0.8f) img.set(x, y, mud);
    for (int x = 0; x < size / 2; x += 16)
        fillRect(img, x, size / 2, x + 1, size, seam); // top view plates
    for (int x = size / 2; x < size; x += 21)
        fillRect(img, x, size / 2, x + 1, size, seam); // front plates
    return img;
}

// Rubber tread with blocks, and the wheel's side: tyre wall, steel rim, spokes and hub with bolts.
Image paintWheel() {
    const int size = 128;
    const Rgba rubber{46, 46, 50, 255}, groove{24, 24, 26, 255}, steel{150, 152, 140, 255},
        dark{70, 72, 66, 255};
    Image img(size, size, rubber);
    // Columns of 8 pixels, one per wheel segment (128 / 16), start with a two-pixel groove; even
    // columns have one cross groove around row 32, odd ones two around 16 and 48.
    for (int y = 0; y < size / 2; ++y)
        for (int x = 0; x < size; ++x)
            if ((x % 8) < 2 ||
                ((x / 8) % 2 == 0 ? std::abs(y - 32) < 2 : std::abs(y - 16) < 2 || std::abs(y - 48) < 2))
                img.set(x, y, groove);
    // wheelSide's centre in pixels: t = 0.25 from the bottom is row 96 from the top. The scale
    // turns 11 units into 32 pixels.
    float cx = size * 0.25f, cy = size * 0.75f, scale = size * 0.25f / wheelRadius;
    disc(img, cx, cy, 11 * scale, rubber);
    disc(img, cx, cy, 8 * scale, steel);
    disc(img, cx, cy, 7 * scale, dark);
    for (int spoke = 0; spoke < 5; ++spoke) {
        float a = 2 * pi * spoke / 5;
        for (float r = 0; r < 7 * scale; r += 0.5f)
            disc(img, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.6f, steel);
    }
    disc(img, cx, cy, hubRadius * scale, steel);
    for (int bolt = 0; bolt < 5; ++bolt) {
        // The half step puts the bolts between the spokes' angles; they come after the hub disc,
        // which would cover them.
        float a = 2 * pi * (bolt + 0.5f) / 5;
        disc(img, cx + std::cos(a) * 2.8f * scale, cy + std::sin(a) * 2.8f * scale, 1.2f, dark);
    }
    return img;
}

std::string readText(const std::string& path) {
    std::vector<uint8_t> bytes = readBack(path);
    return std::string(bytes.begin(), bytes.end());
}

// Writes name.obj, name.mtl and name.png, then reads them back as the game would.
ObjMesh writeMesh(const GenContext& ctx, const std::string& name, const ObjMesh& mesh, const Image& texture) {
    // The game opens these paths as written, relative to its working folder (the repository root).
    const std::string library = "data/" + name + ".mtl", image = "data/" + name + ".png";
    writeText(ctx.dataDir + "/" + name + ".obj", encodeObj(mesh, library, name));
    writeText(ctx.dataDir + "/" + name + ".mtl", encodeMtl(name + "_skin", image));
    texture.writePng(ctx.dataDir + "/" + name + ".png", false);

    std::string readLibrary;
    const std::string objPath = ctx.dataDir + "/" + name + ".obj";
    ObjMesh back = decodeObj(readText(objPath), objPath, readLibrary);
    if (readLibrary != library) fail(objPath + ": the material library line did not read back");
    if (mtlTexturePath(readText(ctx.dataDir + "/" + name + ".mtl")) != image)
        fail(name + ".mtl: its map_Kd does not name " + image);
    // decodeObj checks the indices itself; the count here shows that no triangle was dropped.
    if (back.faces.size() != mesh.faces.size()) fail(objPath + ": faces were lost on reading back");
    std::printf("  %s: %zu vertices, %zu texture coordinates, %zu normals, %zu triangles\n", objPath.c_str(),
                back.vertices.size(), back.texCoords.size(), back.normals.size(), back.faces.size());
    return back;
}

} // namespace

void writeVehicles(const GenContext& ctx) {
    Image vehicleTexture = paintVehicle(), wheelTexture = paintWheel();
    ObjMesh vehicle = writeMesh(ctx, "vehicle", buildVehicle(), vehicleTexture);
    ObjMesh wheel = writeMesh(ctx, "wheel", buildWheel(), wheelTexture);
    writeMeshSheet(ctx.previewDir + "/vehicle_and_wheel.png", {vehicle, wheel},
                   {&vehicleTexture, &wheelTexture});
}
