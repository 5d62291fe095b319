/*
 * Writes meshes and materials as OBJ and MTL text and parses them back under strict rules. The
 * writer emits the vertex, texture, normal and face blocks in one fixed order, and the parser
 * walks a single line index through the same order, failing on a missing block or anything left
 * over. Indices are zero-based in memory and one-based in the text, with the shift made at each
 * end.
 */
#include "models/ObjFile.h"

#include "common/Files.h"

#include <cstdio>
#include <sstream>

namespace {

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(v));
    std::string s = text;
    // Tiny negative values such as -0.00001 print as minus zero; dropping the sign gives zero one
    // spelling.
    return s == "-0.0000" ? "0.0000" : s;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested before comments are skipped, so long comment lines fail too.
        if (line.size() > 253) fail("an OBJ or MTL line is longer than the game reads at once");
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::string keywordOf(const std::string& line) {
    size_t space = line.find(' ');
    // The whole word is compared, so "v" does not match a "vt" line. A line without a space yields
    // an empty keyword and matches no block.
    return space == std::string::npos ? std::string() : line.substr(0, space);
}

} // namespace

std::string encodeObj(const ObjMesh& mesh, const std::string& libraryPath, const std::string& title) {
    std::string out = "# " + title + "\n# made by the Zapra asset generator\nmtllib " + libraryPath + "\n";
    for (const Vec3& v : mesh.vertices)
        out += "v " + number(v.x) + " " + number(v.y) + " " + number(v.z) + "\n";
    for (const Vec2& t : mesh.texCoords)
        out += "vt " + number(t.x) + " " + number(t.y) + "\n";
    for (const Vec3& n : mesh.normals)
        out += "vn " + number(n.x) + " " + number(n.y) + " " + number(n.z) + "\n";
    out += "usemtl skin\ns off\n";
    for (const ObjFace& f : mesh.faces) {
        out += "f";
        // Indices 0, 4 and 2 are written as 1/5/3.
        for (int c = 0; c < 3; ++c)
            out += " " + std::to_string(f.vertex[c] + 1) + "/" + std::to_string(f.texCoord[c] + 1) + "/" +
                   std::to_string(f.normal[c] + 1);
        out += "\n";
    }
    return out;
}

// An OBJ from encodeObj asks for the material "skin", so the name passed here has to be that for
// the two to match.
std::string encodeMtl(const std::string& materialName, const std::string& texturePath) {
    return "# made by the Zapra asset generator\nnewmtl " + materialName +
           "\nKa 0.2 0.2 0.2\nKd 1.0 1.0 1.0\nKs 0.1 0.1 0.1\nmap_Kd " + texturePath + "\n";
}

// libraryPath is changed only if an mtllib line comes before the first vertex; otherwise it keeps
// the caller's value.
ObjMesh decodeObj(const std::string& text, const std::string& path, std::string& libraryPath) {
    std::vector<std::string> lines = linesOf(text);
    ObjMesh mesh;
    size_t i = 0;
    for (; i < lines.size() && keywordOf(lines[i]) != "v"; ++i) {
        char name[256];
        // The width leaves room for the terminating zero. Reading stops at white space, so a path
        // with a space in it would be cut short.
        if (keywordOf(lines[i]) == "mtllib" && std::sscanf(lines[i].c_str(), "mtllib %255s", name) == 1)
            libraryPath = name;
    }
    // Moves i past a run of lines with this keyword and returns where the run began. The loops
    // below call it in their initialiser, so i already marks the end of the block when k is first
    // compared with it.
    auto block = [&](const char* keyword) {
        size_t start = i;
        while (i < lines.size() && keywordOf(lines[i]) == keyword)
            ++i;
        if (i == start) fail(path + ": no '" + keyword + "' block where the game expects one");
        return start;
    };
    for (size_t k = block("v"); k < i; ++k) {
        Vec3 v;
        if (std::sscanf(lines[k].c_str(), "v %f %f %f", &v.x, &v.y, &v.z) != 3)
            fail(path + ": bad vertex line");
        mesh.vertices.push_back(v);
    }
    for (size_t k = block("vt"); k < i; ++k) {
        Vec2 t;
        if (std::sscanf(lines[k].c_str(), "vt %f %f", &t.x, &t.y) != 2) fail(path + ": bad texture line");
        mesh.texCoords.push_back(t);
    }
    for (size_t k = block("vn"); k < i; ++k) {
        Vec3 n;
        if (std::sscanf(lines[k].c_str(), "vn %f %f %f", &n.x, &n.y, &n.z) != 3)
            fail(path + ": bad normal line");
        mesh.normals.push_back(n);
    }
    // Passes over the material and smoothing lines between normals and faces.
    while (i < lines.size() && keywordOf(lines[i]) != "f")
        ++i;
    for (size_t k = block("f"); k < i; ++k) {
        ObjFace f;
        int n = std::sscanf(lines[k].c_str(), "f %d/%d/%d %d/%d/%d %d/%d/%d", &f.vertex[0], &f.texCoord[0],
                            &f.normal[0], &f.vertex[1], &f.texCoord[1], &f.normal[1], &f.vertex[2],
                            &f.texCoord[2], &f.normal[2]);
        if (n != 9) fail(path + ": a face is not a v/vt/vn triangle");
        for (int c = 0; c < 3; ++c) {
            // Made zero-based before the range test, so an index of 0 in the file becomes -1 and
            // is rejected, as are negative ones.
            --f.vertex[c];
            --f.texCoord[c];
            --f.normal[c];
            if (f.vertex[c] < 0 || f.vertex[c] >= int(mesh.vertices.size()) || f.texCoord[c] < 0 ||
                f.texCoord[c] >= int(mesh.texCoords.size()) || f.normal[c] < 0 ||
                f.normal[c] >= int(mesh.normals.size()))
                fail(path + ": a face index is out of range");
        }
        mesh.faces.push_back(f);
    }
    // A second group of vertices or faces after the first also ends up here.
    if (i != lines.size()) fail(path + ": lines after the face block would be ignored by the game");
    return mesh;
}

// Returns the first texture path found, or an empty string when the material has none.
std::string mtlTexturePath(const std::string& text) {
    for (const std::string& line : linesOf(text)) {
        char name[256];
        if (keywordOf(line) == "map_Kd" && std::sscanf(line.c_str(), "map_Kd %255s", name) == 1) return name;
    }
    return "";
}
