/*
 * Converts a key-frame mesh to MD2 bytes and back, and sorts its frames into animations by name.
 * Encoding works out all block offsets first, then appends the blocks in exactly that order,
 * squeezing each frame into bytes relative to its own bounding box. Decoding validates the header,
 * then seeks to each block with its full length before reading from it, because the single reads
 * do no bounds checks of their own. Both directions swap the depth and up axes, so a change to one
 * side's layout or axis order must be made in the other as well.
 */
#include "models/Md2File.h"

#include "common/Files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// 17 four-byte values: the magic, the version and the 15 fields of Header.
constexpr int headerBytes = 68;
constexpr int skinNameBytes = 64;
constexpr int frameNameBytes = 16;
// Three floats, three floats and 16 name bytes: 12 + 12 + 16 = 40.
constexpr int frameHeaderBytes = 40; // scale, translation, name

// Appends exactly the given number of bytes, cutting a long name or padding a short one with
// zeros. A name that fills the field gets no terminating zero, which is how the four magic bytes
// are written.
void putName(std::vector<uint8_t>& out, const std::string& name, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        putU8(out, i < name.size() ? uint8_t(name[i]) : 0);
}

int16_t roundedI16(float v) {
    return int16_t(std::lround(v));
}

// Per-axis scale and translation that map the frame's bounding box onto 0..255.
void frameRange(const Md2Frame& frame, float scale[3], float translate[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        // Inverted limits, so the first vertex replaces both.
        float lo = 1e30f, hi = -1e30f;
        for (const Vec3& v : frame.vertices) {
            float c = axis == 0 ? v.x : axis == 1 ? v.z : v.y; // file axes: x, depth, up
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
        translate[axis] = lo;
        // Bounds of -10 and 41 give a scale of 51 / 255 = 0.2, so 41 is stored as 255. A flat axis
        // gets scale 1 to keep putFrame from dividing by zero; its vertices then store 0 and
        // decode to lo.
        scale[axis] = hi > lo ? (hi - lo) / 255.0f : 1.0f;
    }
}

void putFrame(std::vector<uint8_t>& out, const Md2Frame& frame) {
    float scale[3], translate[3];
    frameRange(frame, scale, translate);
    for (float s : scale)
        putF32(out, s);
    for (float t : translate)
        putF32(out, t);
    putName(out, frame.name, frameNameBytes);
    for (const Vec3& v : frame.vertices) {
        float file[3] = {v.x, v.z, v.y};
        for (int axis = 0; axis < 3; ++axis) {
            // Rounding to the nearest step keeps the error near half a step at most, about 0.1 for
            // a scale of 0.2.
            long q = std::lround((file[axis] - translate[axis]) / scale[axis]);
            // Float error may push a value on the box edge past the range, and narrowing it
            // unclamped would wrap it to the opposite side.
            putU8(out, uint8_t(std::clamp(q, 0L, 255L)));
        }
        putU8(out, 0); // normal index: the game does not light its models
    }
}

// A cursor over the file's bytes. It keeps a reference to the vector, which must outlive it.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, const std::string& path) : bytes(bytes), path(path) {}
    // The range check for everything read afterwards: the length has to cover all reads made
    // before the next seek. An empty block ending at the end of the file passes.
    void seek(long offset, long length, const char* what) {
        if (offset < 0 || length < 0 || offset + length > long(bytes.size()))
            fail(path + ": " + what + " lies outside the file");
        pos = size_t(offset);
    }
    int32_t i32() { return int32_t(u16() | (uint32_t(u16()) << 16)); }
    int16_t i16() { return int16_t(u16()); }
    uint8_t u8() { return bytes[pos++]; }
    float f32() {
        uint32_t bits = uint32_t(i32());
        float v;
        // Copying the bits reads them as a float without breaking the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string name(size_t size) {
        std::string s;
        for (size_t i = 0; i < size; ++i) {
            char c = char(bytes[pos + i]);
            if (c == 0) break;
            s += c;
        }
        // The cursor skips the whole field even when the text ended early, so the next read starts
        // at the right place.
        pos += size;
        return s;
    }

private:
    uint16_t u16() {
        uint16_t v = uint16_t(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return v;
    }
    const std::vector<uint8_t>& bytes;
    std::string path;
    size_t pos = 0;
};

struct Header {
    int32_t skinWidth, skinHeight, frameSize, skinCount, vertexCount, texCoordCount, triangleCount,
        glCommandCount, frameCount, skinOffset, texCoordOffset, triangleOffset, frameOffset, glCommandOffset,
        endOffset;
};

Header readHeader(Reader& in, const std::string& path) {
    in.seek(0, headerBytes, "the header");
    if (in.name(4) != "IDP2" || in.i32() != 8) fail(path + ": not an MD2 file of version 8");
    Header h;
    // Listed in file order, since the loop below fills them one after another.
    int32_t* fields[] = {&h.skinWidth,   &h.skinHeight,      &h.frameSize,      &h.skinCount,
                         &h.vertexCount, &h.texCoordCount,   &h.triangleCount,  &h.glCommandCount,
                         &h.frameCount,  &h.skinOffset,      &h.texCoordOffset, &h.triangleOffset,
                         &h.frameOffset, &h.glCommandOffset, &h.endOffset};
    for (int32_t* f : fields)
        *f = in.i32();
    if (h.skinWidth <= 0 || h.skinHeight <= 0) fail(path + ": the skin size is not positive");
    if (h.frameSize > md2MaxFrameBytes) fail(path + ": a frame is larger than the game's frame buffer");
    // Together with the size limit above this caps a model at (8320 - 40) / 4 = 2070 vertices. It
    // also guarantees that the frame loop in decodeMd2 consumes exactly frameSize bytes per frame.
    if (h.frameSize != frameHeaderBytes + 4 * h.vertexCount) fail(path + ": the frame size does not match");
    if (h.frameCount < 1 || h.vertexCount < 1 || h.triangleCount < 1 || h.texCoordCount < 1)
        fail(path + ": a count is not positive");
    return h;
}

} // namespace

// The mesh needs at least one frame, since the first one sets the vertex count for the whole file.
std::vector<uint8_t> encodeMd2(const Md2Mesh& mesh) {
    int vertexCount = int(mesh.frames.front().vertices.size());
    int frameSize = frameHeaderBytes + 4 * vertexCount;
    int skinOffset = headerBytes;
    // With 100 texture coordinates and 50 triangles the blocks start at 132, 532 and 1132.
    int texCoordOffset = skinOffset + skinNameBytes;
    int triangleOffset = texCoordOffset + 4 * int(mesh.texCoords.size());
    int frameOffset = triangleOffset + 12 * int(mesh.triangles.size());
    int endOffset = frameOffset + frameSize * int(mesh.frames.size());

    std::vector<uint8_t> out;
    putName(out, "IDP2", 4);
    // Same order as the field list in readHeader. There is one skin and there are no GL commands,
    // so the GL command offset is simply the end of the file.
    int32_t header[] = {8,
                        mesh.skinWidth,
                        mesh.skinHeight,
                        frameSize,
                        1,
                        vertexCount,
                        int32_t(mesh.texCoords.size()),
                        int32_t(mesh.triangles.size()),
                        0,
                        int32_t(mesh.frames.size()),
                        skinOffset,
                        texCoordOffset,
                        triangleOffset,
                        frameOffset,
                        endOffset,
                        endOffset};
    for (int32_t v : header)
        putI32(out, v);
    putName(out, mesh.skinName, skinNameBytes);
    for (const Vec2& st : mesh.texCoords) {
        putI16(out, roundedI16(st.x));
        putI16(out, roundedI16(st.y));
    }
    for (const Md2Triangle& t : mesh.triangles) {
        for (int v : t.vertex)
            putI16(out, int16_t(v));
        for (int v : t.texCoord)
            putI16(out, int16_t(v));
    }
    for (const Md2Frame& frame : mesh.frames) {
        // The header has room for a single frame size, so a frame of another length would shift
        // all those after it.
        if (int(frame.vertices.size()) != vertexCount) fail("MD2 frames differ in vertex count");
        // Leaves at least one zero byte to end the name.
        if (frame.name.size() >= size_t(frameNameBytes)) fail("MD2 frame name too long: " + frame.name);
        putFrame(out, frame);
    }
    return out;
}

Md2Mesh decodeMd2(const std::vector<uint8_t>& bytes, const std::string& path) {
    Reader in(bytes, path);
    Header h = readHeader(in, path);
    // Catches truncated files and files with extra bytes at the end.
    if (h.endOffset != long(bytes.size())) fail(path + ": the end offset is not the file's length");
    Md2Mesh mesh;
    mesh.skinWidth = h.skinWidth;
    mesh.skinHeight = h.skinHeight;

    in.seek(h.skinOffset, long(h.skinCount) * skinNameBytes, "the skin block");
    // Further skin names are covered by the range check but not kept.
    if (h.skinCount > 0) mesh.skinName = in.name(skinNameBytes);

    in.seek(h.texCoordOffset, long(h.texCoordCount) * 4, "the texture coordinate block");
    for (int i = 0; i < h.texCoordCount; ++i) {
        float s = in.i16();
        float t = in.i16();
        mesh.texCoords.push_back({s, t});
    }

    in.seek(h.triangleOffset, long(h.triangleCount) * 12, "the triangle block");
    for (int i = 0; i < h.triangleCount; ++i) {
        Md2Triangle t;
        for (int& v : t.vertex) {
            v = in.i16();
            // Checked here so that drawing code can index the vertices directly; the texture
            // indices below get the same check.
            if (v < 0 || v >= h.vertexCount) fail(path + ": a triangle's vertex index is out of range");
        }
        for (int& v : t.texCoord) {
            v = in.i16();
            if (v < 0 || v >= h.texCoordCount) fail(path + ": a triangle's texture index is out of range");
        }
        mesh.triangles.push_back(t);
    }

    in.seek(h.frameOffset, long(h.frameCount) * h.frameSize, "the frame block");
    for (int f = 0; f < h.frameCount; ++f) {
        float scale[3], translate[3];
        for (float& s : scale)
            s = in.f32();
        for (float& t : translate)
            t = in.f32();
        Md2Frame frame;
        frame.name = in.name(frameNameBytes);
        for (int v = 0; v < h.vertexCount; ++v) {
            float file[3];
            for (int axis = 0; axis < 3; ++axis)
                file[axis] = in.u8() * scale[axis] + translate[axis];
            // Steps over the normal index to reach the next vertex.
            in.u8();
            frame.vertices.push_back({file[0], file[2], file[1]}); // the file's third axis is up
        }
        mesh.frames.push_back(frame);
    }
    return mesh;
}

// Opens an animation at each break in the naming and closes the one before it. Frames stand1,
// stand2, run1 give stand with frames 0 to 1 and run with frame 2. No frames give no animations.
std::vector<Md2Animation> groupAnimations(const std::vector<Md2Frame>& frames) {
    // Splits "run12" into "run" and 12; a name without digits gets number 0.
    auto split = [](const std::string& name, std::string& prefix) {
        size_t digit = 0;
        while (digit < name.size() && !std::isdigit(static_cast<unsigned char>(name[digit])))
            ++digit;
        prefix = name.substr(0, digit);
        return digit < name.size() ? std::atoi(name.c_str() + digit) : 0;
    };
    std::vector<Md2Animation> animations;
    std::string prefix;
    int previousNumber = 0;
    for (size_t j = 0; j < frames.size(); ++j) {
        std::string framePrefix;
        int number = split(frames[j].name, framePrefix);
        // A gap in the numbers also starts a new animation, so run1 followed by run3 yields two
        // neighbours both named run.
        if (j == 0 || framePrefix != prefix || number != previousNumber + 1) {
            if (!animations.empty()) animations.back().last = int(j) - 1;
            animations.push_back({framePrefix, int(j), int(j)});
            prefix = framePrefix;
        }
        previousNumber = number;
    }
    // No later frame closes the final animation, so it is closed here.
    if (!animations.empty()) animations.back().last = int(frames.size()) - 1;
    return animations;
}
