#include "engine/models/ObjLoader.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/TextLines.h"

#include <cstdio>
#include <cstring>

namespace {

const int lineSize = 255; // one read takes at most 254 characters
const int wordSize = 256;

// The lines of a text as fgets with a 255-byte buffer reads them, skipping lines that are a
// line end alone and lines that begin with '#'.
class LineReader {
public:
    explicit LineReader(const std::string& text) : lines(text, lineSize) {}

    // The next line that is not skipped, or false at the end of the text.
    bool next(char (&line)[lineSize]) {
        while (lines.next(line))
            if (line[0] != '\n' && line[0] != '#') return true;
        return false;
    }

private:
    TextLines lines;
};

// The keyword is the text before the first space; a line without a space has none.
bool hasKeyword(const char* line, const char* keyword) {
    const char* space = std::strchr(line, ' ');
    const size_t length = std::strlen(keyword);
    return space && size_t(space - line) == length && std::strncmp(line, keyword, length) == 0;
}

// Sets texturePath from the first "map_Kd" line of the library named on an "mtllib" line; an
// unreadable library, or one without "map_Kd", leaves it as it was.
void readMaterialLibrary(const char* mtllibLine, char (&texturePath)[wordSize]) {
    char libraryPath[wordSize];
    std::string library;
    if (std::sscanf(mtllibLine, "mtllib %255s", libraryPath) != 1 ||
        !DataFile::read(FileLookup::pathToOpen(libraryPath).c_str(), DataFile::textLimit, library))
        return;
    const std::string text = TextLines::withUnixLineEnds(library);
    LineReader lines(text);
    char line[lineSize];
    while (lines.next(line)) {
        if (!hasKeyword(line, "map_Kd")) continue;
        char found[wordSize];
        if (std::sscanf(line, "map_Kd %255s", found) == 1) std::memcpy(texturePath, found, sizeof found);
        return;
    }
}

// Reads the block of consecutive lines with the keyword, starting at line, through read(line);
// leaves line at the first line after the block. Returns false when the text ended.
template <typename ReadLine>
bool readBlock(LineReader& lines, char (&line)[lineSize], bool more, const char* keyword, ReadLine read) {
    while (more && hasKeyword(line, keyword)) {
        read(line);
        more = lines.next(line);
    }
    return more;
}

MeshPart::Vector3 vectorOf(const char* line, const char* format) {
    MeshPart::Vector3 v = {0, 0, 0};
    std::sscanf(line, format, &v.x, &v.y, &v.z);
    return v;
}

// The 1-based file index as a 0-based list index; false when it lies outside a list of count.
bool toListIndex(int fileIndex, size_t count, int32_t& index) {
    if (fileIndex < 1 || size_t(fileIndex) > count) return false;
    index = fileIndex - 1;
    return true;
}

// The face line as a triangle record (vertices, normals, texture coordinates); false when it
// lacks an index or one points outside the lists.
bool faceOf(const char* line, const MeshPart& part, MeshPart::Triangle& triangle) {
    int v[3], t[3], n[3];
    if (std::sscanf(line, "f %d/%d/%d %d/%d/%d %d/%d/%d", &v[0], &t[0], &n[0], &v[1], &t[1], &n[1], &v[2],
                    &t[2], &n[2]) != 9)
        return false;
    for (int corner = 0; corner < 3; ++corner)
        if (!toListIndex(v[corner], part.vertices.size(), triangle.vertex[corner]) ||
            !toListIndex(n[corner], part.normals.size(), triangle.normal[corner]) ||
            !toListIndex(t[corner], part.texCoords->size(), triangle.texCoord[corner]))
            return false;
    return true;
}

} // namespace

ObjLoader& ObjLoader::instance() {
    static ObjLoader loader;
    return loader;
}

std::unique_ptr<ObjMesh> ObjLoader::load(const char* path) const {
    std::string text;
    if (!DataFile::read(FileLookup::pathToOpen(path).c_str(), DataFile::modelLimit, text)) return nullptr;
    return loadFromText(TextLines::withUnixLineEnds(std::move(text)));
}

std::unique_ptr<ObjMesh> ObjLoader::loadFromText(const std::string& text) const {
    LineReader lines(text);
    char line[lineSize];
    char texturePath[wordSize] = {};
    bool more = lines.next(line);
    int libraries = 0;
    for (; more && !hasKeyword(line, "v"); more = lines.next(line)) {
        if (!hasKeyword(line, "mtllib")) continue;
        // Each library is a file read whole: a mesh of many such lines must not take minutes.
        if (++libraries > maxMaterialLibraries) {
            if (libraries == maxMaterialLibraries + 1)
                std::fprintf(stderr, "ObjLoader: only the first %d material libraries are read\n",
                             maxMaterialLibraries);
            continue;
        }
        readMaterialLibrary(line, texturePath);
    }

    MeshPart part;
    part.setName("obj_mesh");
    MeshPart::TexCoords texCoords;
    more = readBlock(lines, line, more, "v",
                     [&](const char* l) { part.vertices.push_back(vectorOf(l, "v %f %f %f")); });
    more = readBlock(lines, line, more, "vt", [&](const char* l) {
        MeshPart::TexCoord st = {0, 0};
        std::sscanf(l, "vt %f %f", &st.s, &st.t);
        texCoords.push_back(st);
    });
    part.texCoords = std::make_shared<const MeshPart::TexCoords>(std::move(texCoords));
    more = readBlock(lines, line, more, "vn",
                     [&](const char* l) { part.normals.push_back(vectorOf(l, "vn %f %f %f")); });
    while (more && !hasKeyword(line, "f"))
        more = lines.next(line);

    MeshPart::Triangles triangles;
    readBlock(lines, line, more, "f", [&](const char* l) {
        MeshPart::Triangle triangle;
        if (faceOf(l, part, triangle)) triangles.push_back(triangle);
    });
    part.triangles = std::make_shared<const MeshPart::Triangles>(std::move(triangles));

    auto mesh = std::make_unique<ObjMesh>();
    if (texturePath[0]) {
        std::vector<Material> materials(1);
        materials[0].texture = std::make_unique<Texture>(texturePath);
        mesh->setMaterials(std::move(materials));
        part.materialIndex = 0;
    }
    std::vector<MeshPart> parts;
    parts.push_back(std::move(part));
    mesh->setParts(std::move(parts));
    return mesh;
}
