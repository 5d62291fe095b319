/*
 * Turns the bytes of an MD2 file into a model in one pass: identify, check the header, then read
 * triangles, texture coordinates and frames. The readers index the bytes without bounds checks of
 * their own, so they may run only after headerProblem() has accepted the header. The indices
 * inside the triangles are not covered by that check and are tested while they are read. Each
 * frame becomes a mesh part, all parts share one triangle list and one texture coordinate list,
 * and the frame names alone decide how frames are grouped into animations.
 */
#include "engine/models/Md2Loader.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Loading demands this many bytes before readHeader() runs; the last field read there ends at byte
// 60.
const size_t headerSize = 68;
const int64_t maxFrameSize = 8320;  // 2048 vertices and the frame's own 128 bytes
const int64_t frameHeaderSize = 40; // scale, translation, name
const int64_t skinRecordSize = 64, texCoordRecordSize = 4, triangleRecordSize = 12, vertexRecordSize = 4;
// The name follows three scale and three translation floats: 6 * 4 = 24 bytes.
const int nameOffset = 24;

struct Md2Header {
    int32_t skinWidth, skinHeight, frameSize, skinCount, vertexCount, texCoordCount, triangleCount,
        frameCount, skinOffset, texCoordOffset, triangleOffset, frameOffset;
};

// Little-endian readers; the caller has checked that the bytes lie inside the file.
int32_t int32At(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, because shifting a top byte of 128 or
    // more into the sign bit of an int would overflow.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int16_t int16At(const uint8_t* p) {
    // The value is signed: bytes FF FF give -1, so an index above 32767 turns negative and
    // indexInside() refuses it.
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
float floatAt(const uint8_t* p) {
    const uint32_t bits = uint32_t(int32At(p));
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules, and the
    // file's bytes need no alignment.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Other kinds and versions of file are turned away silently, like a missing file.
bool isMd2Version8(const uint8_t* bytes, size_t size) {
    // The size test must come first, since the two tests after it read bytes 0 to 7.
    return size >= 8 && std::memcmp(bytes, "IDP2", 4) == 0 && int32At(bytes + 4) == 8;
}

Md2Header readHeader(const uint8_t* bytes) {
    Md2Header h;
    h.skinWidth = int32At(bytes + 8);
    h.skinHeight = int32At(bytes + 12);
    h.frameSize = int32At(bytes + 16);
    h.skinCount = int32At(bytes + 20);
    h.vertexCount = int32At(bytes + 24);
    h.texCoordCount = int32At(bytes + 28);
    h.triangleCount = int32At(bytes + 32);
    h.frameCount = int32At(bytes + 40);
    h.skinOffset = int32At(bytes + 44);
    h.texCoordOffset = int32At(bytes + 48);
    h.triangleOffset = int32At(bytes + 52);
    h.frameOffset = int32At(bytes + 56);
    return h;
}

// Whether count records of recordSize bytes from offset lie inside a file of fileSize bytes.
bool blockFits(int32_t offset, int32_t count, int64_t recordSize, size_t fileSize) {
    // recordSize is 64 bits wide, so the product and sum cannot wrap: a count of 2147483647 with
    // 64-byte records is compared at its true size and fails.
    return offset >= 0 && count >= 0 && offset + count * recordSize <= int64_t(fileSize);
}

// Why the header does not fit the file, or null when it does.
const char* headerProblem(const Md2Header& h, size_t fileSize) {
    // groupFrames() reads the first frame unconditionally, so a model without frames must stop
    // here.
    if (h.frameCount < 1) return "it has no frames";
    // Together with the next test this bounds the vertex count: (8320 - 40) / 4 = 2070 at most.
    if (h.frameSize > maxFrameSize) return "its frame size is above 8320 bytes";
    if (h.vertexCount < 0 || h.frameSize < frameHeaderSize + h.vertexCount * vertexRecordSize)
        return "its frame size does not hold a frame's vertices";
    // The frame block is measured with the file's own frame size, which the tests above have shown
    // to be at least 40, so a negative size never reaches this product.
    if (!blockFits(h.skinOffset, h.skinCount, skinRecordSize, fileSize) ||
        !blockFits(h.texCoordOffset, h.texCoordCount, texCoordRecordSize, fileSize) ||
        !blockFits(h.triangleOffset, h.triangleCount, triangleRecordSize, fileSize) ||
        !blockFits(h.frameOffset, h.frameCount, h.frameSize, fileSize))
        return "a block lies outside the file";
    return nullptr;
}

// Texture coordinates in skin pixels become fractions of the skin, t counted from the bottom.
std::shared_ptr<MeshPart::TexCoords> readTexCoords(const uint8_t* bytes, const Md2Header& h) {
    auto texCoords = std::make_shared<MeshPart::TexCoords>(size_t(h.texCoordCount));
    for (int32_t k = 0; k < h.texCoordCount; ++k) {
        // On a 256 by 128 skin the record (64, 32) becomes s = 64 / 256 = 0.25 and t = 1 - 32 /
        // 128 = 0.75.
        const uint8_t* record = bytes + h.texCoordOffset + k * texCoordRecordSize;
        (*texCoords)[size_t(k)] = {float(int16At(record)) / float(h.skinWidth),
                                   1.0f - float(int16At(record + 2)) / float(h.skinHeight)};
    }
    return texCoords;
}

// A count of 0 refuses every index, so triangles in a file without texture coordinates get the
// file rejected.
bool indexInside(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

// The file's triangles, or null when one points outside the vertex or texture coordinate list.
std::shared_ptr<MeshPart::Triangles> readTriangles(const uint8_t* bytes, const Md2Header& h) {
    auto triangles = std::make_shared<MeshPart::Triangles>(size_t(h.triangleCount));
    for (int32_t k = 0; k < h.triangleCount; ++k) {
        const uint8_t* record = bytes + h.triangleOffset + k * triangleRecordSize;
        MeshPart::Triangle& triangle = (*triangles)[size_t(k)];
        triangle = {};
        for (int corner = 0; corner < 3; ++corner) {
            // A record holds six 16-bit values: the vertex indices at bytes 0, 2 and 4, then the
            // texture coordinate indices at 6, 8 and 10.
            triangle.vertex[corner] = int16At(record + 2 * corner);
            triangle.texCoord[corner] = int16At(record + 6 + 2 * corner);
            if (!indexInside(triangle.vertex[corner], h.vertexCount) ||
                !indexInside(triangle.texCoord[corner], h.texCoordCount))
                return nullptr;
        }
    }
    return triangles;
}

// Frame index of the file as a mesh part. The file's third axis is the model's up axis.
MeshPart readFrame(const uint8_t* bytes, const Md2Header& h, int32_t index) {
    // Frames lie frameSize bytes apart, which may be more than their vertices need. The 64-bit
    // index keeps the product from overflowing in a large file.
    const uint8_t* frame = bytes + h.frameOffset + int64_t(index) * h.frameSize;
    float scale[3], translation[3];
    for (int axis = 0; axis < 3; ++axis) {
        scale[axis] = floatAt(frame + 4 * axis);
        translation[axis] = floatAt(frame + 12 + 4 * axis);
    }
    MeshPart part;
    char name[MeshPart::nameSize] = {};
    // A name in the file may fill its field with no terminator; copying one byte less than the
    // zeroed buffer holds leaves a terminator at the end.
    std::memcpy(name, frame + nameOffset, sizeof name - 1);
    part.setName(name);
    // Index 0 is set even when no skin is given: with an empty material list textureOf() finds
    // nothing and the part draws untextured.
    part.materialIndex = 0;
    part.vertices.resize(size_t(h.vertexCount));
    for (int32_t k = 0; k < h.vertexCount; ++k) {
        const uint8_t* v = frame + frameHeaderSize + k * vertexRecordSize;
        // Each coordinate is a byte stretched over the frame's own box: byte 100 with scale 0.5
        // and translation -20 gives 30. File axes 1 and 2 change places here, each taking its own
        // scale and translation along. The record's fourth byte is not used.
        part.vertices[size_t(k)] = {v[0] * scale[0] + translation[0], v[2] * scale[2] + translation[2],
                                    v[1] * scale[1] + translation[1]};
    }
    return part;
}

// A frame name split at its first digit: "death203" is prefix "death", number 203; a name
// without digits is all prefix, number 0.
struct FrameName {
    char prefix[Md2Animation::nameSize] = {};
    long long number = 0; // a name has at most 15 digits, so this never overflows
};

FrameName splitName(const char* name) {
    FrameName split;
    // Without a digit this is the whole length, so the loop below starts at the terminator and the
    // number stays 0.
    const size_t digits = std::strcspn(name, "0123456789");
    std::snprintf(split.prefix, sizeof split.prefix, "%.*s", int(digits), name);
    // Counting stops at the first character that is not a digit: "run12b3" gives number 12, and
    // "b3" is ignored.
    for (const char* c = name + digits; std::isdigit(static_cast<unsigned char>(*c)); ++c)
        split.number = split.number * 10 + (*c - '0');
    return split;
}

Md2Animation makeAnimation(const char* name, int32_t first, int32_t last) {
    Md2Animation animation;
    animation.first = first;
    animation.last = last;
    animation.current = first;
    // An animation of one frame blends towards itself, which keeps next inside first..last.
    animation.next = first < last ? first + 1 : first;
    std::snprintf(animation.name, sizeof animation.name, "%s", name);
    return animation;
}

// Consecutive frames form one animation while they share a prefix and their numbers count up
// by one: run1..run6 attack1..attack8 are two animations, and so are death101..death106
// death201..death206.
std::vector<Md2Animation> groupFrames(const std::vector<MeshPart>& frames) {
    // With run1, run2, attack1 the prefix changes at j = 2: frames 0..1 are stored as "run", and
    // "attack" begins at 2 and is stored after the loop. Numbers break a run too: after death106
    // comes 201, not 107. The list must not be empty.
    std::vector<Md2Animation> animations;
    const int32_t count = int32_t(frames.size());
    FrameName building = splitName(frames[0].name);
    long long previousNumber = building.number;
    int32_t first = 0;
    for (int32_t j = 1; j < count; ++j) {
        const FrameName frame = splitName(frames[size_t(j)].name);
        if (std::strcmp(frame.prefix, building.prefix) != 0 || frame.number != previousNumber + 1) {
            animations.push_back(makeAnimation(building.prefix, first, j - 1));
            building = frame;
            first = j;
        }
        // Updated for every frame, whether it continued the run or began a new one, so the next
        // frame is compared with its direct neighbour.
        previousNumber = frame.number;
    }
    // The last run has no following frame to close it.
    animations.push_back(makeAnimation(building.prefix, first, count - 1));
    return animations;
}

// Returns null so that a caller can report the reason and give up in a single return statement.
std::unique_ptr<Md2Model> rejected(const char* modelName, const char* reason) {
    std::fprintf(stderr, "Md2Loader: %s is not loaded: %s\n", modelName, reason);
    return nullptr;
}

} // namespace

Md2Loader& Md2Loader::instance() {
    static Md2Loader loader;
    return loader;
}

std::unique_ptr<Md2Model> Md2Loader::load(const char* modelPath, const char* skinPath) const {
    std::string contents;
    if (!DataFile::read(FileLookup::pathToOpen(modelPath).c_str(), DataFile::modelLimit, contents))
        return nullptr;
    // The bytes belong to contents, which ends with this call; the readers copy what the model
    // keeps.
    return loadFromBytes(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(), modelPath,
                         skinPath);
}

std::unique_ptr<Md2Model> Md2Loader::loadFromBytes(const uint8_t* bytes, size_t size, const char* modelName,
                                                   const char* skinPath) const {
    // Foreign files leave here before any message is printed; from here on every refusal goes
    // through rejected().
    if (!isMd2Version8(bytes, size)) return nullptr;
    if (size < headerSize) return rejected(modelName, "it is shorter than its header");
    const Md2Header header = readHeader(bytes);
    if (const char* problem = headerProblem(header, size)) return rejected(modelName, problem);
    std::shared_ptr<const MeshPart::Triangles> triangles = readTriangles(bytes, header);
    if (!triangles)
        return rejected(modelName, "a triangle points outside the vertex or texture coordinate list");
    std::shared_ptr<const MeshPart::TexCoords> texCoords = readTexCoords(bytes, header);

    std::vector<MeshPart> frames;
    frames.reserve(size_t(header.frameCount));
    for (int32_t i = 0; i < header.frameCount; ++i) {
        frames.push_back(readFrame(bytes, header, i));
        // Both pointers are shared by all frames, so a model of 200 frames still holds one copy of
        // each list.
        frames.back().triangles = triangles;
        frames.back().texCoords = texCoords;
    }
    auto model = std::make_unique<Md2Model>();
    model->setName(modelName);
    // The frames must be grouped before they are moved into the model, because the move takes
    // their names away.
    model->setAnimations(groupFrames(frames));
    model->setParts(std::move(frames));
    if (skinPath && *skinPath) {
        std::vector<Material> skin(1);
        skin[0].texture = std::make_unique<Texture>(skinPath);
        model->setMaterials(std::move(skin));
    }
    return model;
}
