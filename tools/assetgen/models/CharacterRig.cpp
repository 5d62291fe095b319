// The character's parts, its skeleton, and the mesh that poses them frame by frame.
#include "common/Files.h"
#include "models/Character.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One entry per bone: what it hangs from and where its joint sits. boneTransforms walks the table,
// so limb lengths here must agree with the capsules in addArm and addLeg; the forearm joint at
// -9.5, for example, is the bottom centre of the 9.5 long upper arm.
struct BoneDef {
    Bone parent;
    Vec2 pivot; // joint position in the parent's space
};

// Indexed by Bone; parents come before their children.
const BoneDef bones[BoneCount] = {
    {Root, {0, 0}},             // Root: placed by the pose
    {Root, {0, 2}},             // Torso: from the small of the back
    {Torso, {0.5f, 21.0f}},     // Head: at the neck
    {Torso, {0, 18.0f}},        // UpperArmNear: at the shoulder
    {UpperArmNear, {0, -9.5f}}, // ForeArmNear: at the elbow
    {Torso, {0, 18.0f}},        // UpperArmFar
    {UpperArmFar, {0, -9.5f}},  // ForeArmFar
    {Root, {0, -1}},            // ThighNear: at the hip
    {ThighNear, {0, -11}},      // ShinNear: at the knee
    {ShinNear, {0, -11}},       // FootNear: at the ankle
    {Root, {0, -1}},            // ThighFar
    {ThighFar, {0, -11}},       // ShinFar
    {ShinFar, {0, -11}},        // FootFar
};

// Points run counter-clockwise from fromDeg to toDeg. A full turn leaves out the last point, which
// would repeat the first, so 8 segments give 8 points. An open arc keeps both ends, so 4 segments
// over 180 degrees give 5 points.
Outline ellipse(Vec2 centre, float rx, float ry, int segments, float fromDeg = 0, float toDeg = 360) {
    Outline out;
    bool full = toDeg - fromDeg >= 360;
    int count = full ? segments : segments + 1;
    for (int i = 0; i < count; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * i / segments) * degToRad;
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return out;
}

// A limb segment hanging from the origin down to (0, -length), round at both ends.
Outline capsule(float length, float rTop, float rBottom) {
    // The two arcs are joined end to end, and the straight flanks are simply the edges between
    // them: 10 points in all. Limbs that meet share a radius at the joint (2.4 at the elbow, 3.0
    // at the knee), so bending opens no wedge there.
    Outline top = ellipse({0, 0}, rTop, rTop, 4, 0, 180);
    Outline bottom = ellipse({0, -length}, rBottom, rBottom, 4, 180, 360);
    top.insert(top.end(), bottom.begin(), bottom.end());
    return top;
}

// Starts at the lower right corner and goes counter-clockwise, three points per corner, 12 in all.
// The radius must not exceed half the shorter side, or the corner centres cross and the outline
// folds over itself.
Outline roundedBox(float x0, float y0, float x1, float y1, float r) {
    Outline out;
    Vec2 corners[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int c = 0; c < 4; ++c) {
        Outline arc = ellipse(corners[c], r, r, 2, -90 + 90 * c, 90 * c);
        out.insert(out.end(), arc.begin(), arc.end());
    }
    return out;
}

// Depth range of a limb part: given for the near side, mirrored to the far side.
std::pair<float, float> sideDepth(bool far, float z0, float z1) {
    // Negating also swaps the ends, so z0 stays the smaller: 7.6 to 12.4 becomes -12.4 to -7.6.
    // addPart relies on this, as it treats z0 as the cap facing away.
    return far ? std::pair(-z1, -z0) : std::pair(z0, z1);
}

// The hand has no bone of its own and turns with the forearm. Its depth range is narrower than the
// arm's, so the faces of the two never coincide where they overlap.
void addArm(std::vector<Part>& parts, bool far) {
    auto [a0, a1] = sideDepth(far, 7.6f, 12.4f);
    auto [h0, h1] = sideDepth(far, 8.0f, 12.0f);
    Bone upper = far ? UpperArmFar : UpperArmNear, fore = far ? ForeArmFar : ForeArmNear;
    parts.push_back({upper, Style::UpperArm, far, capsule(9.5f, 2.9f, 2.4f), a0, a1});
    parts.push_back({fore, Style::ForeArm, far, capsule(8.5f, 2.4f, 2.1f), a0, a1});
    parts.push_back({fore, Style::Hand, far, ellipse({0.4f, -10.2f}, 2.6f, 2.8f, 8), h0, h1});
}

void addLeg(std::vector<Part>& parts, bool far) {
    auto [l0, l1] = sideDepth(far, 0.8f, 7.2f);
    auto [f0, f1] = sideDepth(far, 0.6f, 7.4f);
    // Drawn around the ankle joint with the toe towards +x. The sole at -3.6 is normally the
    // lowest point of the figure, the one that posed sets on the ground.
    const Outline boot = {{-3.3f, -3.6f}, {7.6f, -3.6f}, {8.6f, -2.3f}, {7.8f, -0.6f},
                          {2.5f, 1.3f},   {-2.6f, 1.8f}, {-3.6f, 0}};
    parts.push_back({far ? ThighFar : ThighNear, Style::Thigh, far, capsule(11, 3.5f, 3.0f), l0, l1});
    parts.push_back({far ? ShinFar : ShinNear, Style::Shin, far, capsule(11, 3.0f, 2.7f), l0, l1});
    parts.push_back({far ? FootFar : FootNear, Style::Boot, far, boot, f0, f1});
}

bool isConvexCcw(const Outline& o) {
    for (size_t i = 0; i < o.size(); ++i) {
        Vec2 a = o[i], b = o[(i + 1) % o.size()], c = o[(i + 2) % o.size()];
        // Cross product of two successive edges: positive for a left turn, zero for points in
        // line. The small tolerance lets straight runs and rounding errors through.
        float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (turn < -1e-4f) return false;
    }
    return true;
}

// World transform of every bone for a pose, with the hips at height 0.
void boneTransforms(const Pose& pose, Transform2 out[BoneCount]) {
    // Must follow the order of Bone, as the bones table does. Index 0 of arm and leg is the near
    // side, index 1 the far side.
    float angle[BoneCount] = {pose.lean,         pose.spine,        pose.neck,         pose.arm[0].upper,
                              pose.arm[0].lower, pose.arm[1].upper, pose.arm[1].lower, pose.leg[0].upper,
                              pose.leg[0].lower, pose.leg[0].end,   pose.leg[1].upper, pose.leg[1].lower,
                              pose.leg[1].end};
    out[Root] = Transform2::make({pose.x, 0}, pose.lean);
    // Root is its own parent, so it is set beforehand and skipped here. Each later bone finds its
    // parent's transform already filled in, which is why the table order matters.
    for (int b = 1; b < BoneCount; ++b)
        out[b] = out[bones[b].parent].then(Transform2::make(bones[b].pivot, angle[b]));
}

// The mesh of all parts: per vertex its bone and bone-space position; triangles with skin coordinates.
struct RiggedMesh {
    // Runs parallel to local: one bone for each vertex, with no blending between bones.
    std::vector<Bone> vertexBone;
    std::vector<Vec3> local;
    std::vector<Vec2> texCoords;
    // Positions and skin coordinates are indexed separately, so their counts need not match.
    std::vector<Md2Triangle> triangles;

    // Vertices come out in the order of local for every pose, so one triangle list serves all
    // frames. Bones turn only in the x-y plane, which leaves z unchanged.
    std::vector<Vec3> posed(const Pose& pose) const {
        Transform2 t[BoneCount];
        boneTransforms(pose, t);
        std::vector<Vec3> out;
        float lowest = 1e30f;
        for (size_t i = 0; i < local.size(); ++i) {
            Vec2 p = t[vertexBone[i]].apply({local[i].x, local[i].y});
            out.push_back({p.x, p.y, local[i].z});
            lowest = std::min(lowest, p.y);
        }
        // Needs the lowest vertex of the whole figure, hence the second pass. With every angle 0
        // the soles lie at -1 - 11 - 11 - 3.6 = -26.6, so the figure rises by groundY + lift +
        // 26.6. A lift of 0 thus keeps the lowest point on the ground however the legs bend.
        float shift = groundY + pose.lift - lowest;
        for (Vec3& v : out)
            v.y += shift;
        return out;
    }
};

// Extrudes the outline from z0 to z1: vertices 0 to n-1 form the far cap, n to 2n-1 the near cap.
// A limb capsule with n = 10 adds 20 vertices, 14 skin coordinates and 36 triangles.
void addPart(RiggedMesh& mesh, const Part& part, const SkinRegion& region) {
    int n = int(part.outline.size());
    int v0 = int(mesh.local.size());
    for (float z : {part.z0, part.z1})
        for (const Vec2& p : part.outline) {
            mesh.vertexBone.push_back(part.bone);
            mesh.local.push_back({p.x, p.y, z});
        }
    int t0 = int(mesh.texCoords.size());
    // Both caps share these coordinates and so show the same picture. y is flipped because skin
    // rows run downwards; paintPart applies the inverse mapping and must change together with this
    // one.
    for (const Vec2& p : part.outline)
        mesh.texCoords.push_back({region.x + (p.x - region.min.x) * skinPixelsPerUnit,
                                  region.y + (region.max.y - p.y) * skinPixelsPerUnit});
    int side = int(mesh.texCoords.size());
    // Every side face is stretched over the same 4 by 4 square inside the part's flat side patch.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{4, 0}, Vec2{4, 4}, Vec2{0, 4}})
        mesh.texCoords.push_back({region.sideX + corner.x, region.sideY + corner.y});

    // Vertex numbers are relative to this part, skin coordinate numbers are already absolute.
    auto tri = [&](int a, int b, int c, int ta, int tb, int tc) {
        mesh.triangles.push_back({{v0 + a, v0 + b, v0 + c}, {ta, tb, tc}});
    };
    // Far cap first, then the sides, then the near cap: back to front for a view from +z.
    for (int i = 1; i + 1 < n; ++i)
        tri(0, i + 1, i, t0, t0 + i + 1, t0 + i);
    // Each outline edge gives a quad of two triangles. Like the caps, they wind counter-clockwise
    // seen from outside, which holds only for a counter-clockwise outline.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        tri(n + i, i, j, side, side + 1, side + 2);
        tri(n + i, j, n + j, side, side + 2, side + 3);
    }
    for (int i = 1; i + 1 < n; ++i)
        tri(n, n + i, n + i + 1, t0, t0 + i, t0 + i + 1);
}

} // namespace

// The list order is also the triangle order, so parts run from back to front: far limbs, pack,
// body, head, then the near leg and the near arm outside it.
std::vector<Part> characterParts() {
    std::vector<Part> parts;
    addArm(parts, true);
    addLeg(parts, true);
    parts.push_back(
        {Torso, Style::Backpack, false, roundedBox(-13.5f, 4.5f, -5.0f, 19.0f, 2.0f), -7.0f, 7.0f});
    // Starts at y 18, below the pack's top at 19, so that it stays rooted in the pack; the bedroll
    // dips into it in the same way.
    parts.push_back(
        {Torso, Style::Antenna, false, roundedBox(-12.2f, 18.0f, -11.2f, 34.0f, 0.4f), -5.2f, -4.0f});
    parts.push_back({Torso, Style::Bedroll, false, ellipse({-9.0f, 20.3f}, 5.2f, 2.7f, 10), -6.5f, 6.5f});
    // Hangs on Root while the torso turns above it. The torso's lower edge sits at 2 - 1 = 1 in
    // this space and the pelvis reaches 3.5, an overlap that keeps the waist closed when the spine
    // bends.
    parts.push_back({Root, Style::Pelvis, false, roundedBox(-6.0f, -4.5f, 6.0f, 3.5f, 2.0f), -7.5f, 7.5f});
    const Outline torso = {{-5.5f, -1}, {5.5f, -1},  {6.6f, 3},   {7.2f, 10},  {7.0f, 16}, {5.6f, 20},
                           {3, 21.7f},  {-3, 21.7f}, {-5.6f, 20}, {-6.6f, 15}, {-6.6f, 5}, {-6.3f, 1}};
    const Outline head = {{-3, 0},       {2.5f, 0}, {5.6f, 1.5f}, {7.1f, 4.5f}, {7.6f, 9},  {6.6f, 13},
                          {3.5f, 15.5f}, {-1, 16},  {-5, 14.5f},  {-6.6f, 11},  {-6.6f, 6}, {-5.6f, 2.5f}};
    parts.push_back({Torso, Style::Torso, false, torso, -8.0f, 8.0f});
    parts.push_back({Head, Style::Head, false, head, -7.0f, 7.0f});
    parts.push_back({Head, Style::Nose, false, {{6.9f, 5.4f}, {9.4f, 6.3f}, {7.3f, 8.8f}}, -1.3f, 1.3f});
    // An open arc of 11 points, closed by a straight edge near y 9. It is deeper than the head
    // (8.6 against 7.0) and so encloses it.
    parts.push_back(
        {Head, Style::Helmet, false, ellipse({0.6f, 10.0f}, 8.6f, 9.2f, 10, -6, 186), -8.6f, 8.6f});
    parts.push_back({Head,
                     Style::Brim,
                     false,
                     {{3.0f, 8.6f}, {11.4f, 8.9f}, {11.6f, 10.1f}, {3.0f, 11.9f}},
                     -7.6f,
                     7.6f});
    addLeg(parts, false);
    addArm(parts, false);
    // The triangle fans in addPart and insideDistance in the skin painter both depend on this
    // property, so it is checked before either sees the parts.
    for (const Part& p : parts)
        if (!isConvexCcw(p.outline)) fail("a character part outline is not convex and counter-clockwise");
    return parts;
}

CharacterModel buildCharacter() {
    // The layout, the image and the mesh header must agree on this size, since skin coordinates
    // are stored in pixels.
    const int skinSize = 256;
    std::vector<Part> parts = characterParts();
    std::vector<SkinRegion> regions = layoutSkin(parts, skinSize);
    RiggedMesh rig;
    // parts and regions are matched by index, here and again in paintSkin.
    for (size_t i = 0; i < parts.size(); ++i)
        addPart(rig, parts[i], regions[i]);

    CharacterModel model{Md2Mesh{}, paintSkin(parts, regions, skinSize)};
    model.mesh.skinWidth = model.mesh.skinHeight = skinSize;
    model.mesh.skinName = "data/blue.bmp";
    model.mesh.texCoords = rig.texCoords;
    model.mesh.triangles = rig.triangles;
    // The mesh is built once and only posed per frame. Frame names count from 1 within each
    // animation.
    for (const Animation& animation : characterAnimations())
        for (size_t f = 0; f < animation.frames.size(); ++f)
            model.mesh.frames.push_back(
                {animation.name + std::to_string(f + 1), rig.posed(animation.frames[f])});
    return model;
}
