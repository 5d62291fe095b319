#pragma once
// A preview sheet: every picture scaled into a tile over a checkerboard (so alpha shows), with its
// name underneath. Written into the preview folder to be looked at, never into data/.
#include "common/Image.h"

#include <string>
#include <vector>

enum class Alpha { Straight, Premultiplied, Opaque };

class ContactSheet {
public:
    explicit ContactSheet(int tileSize = 192, int columns = 6);
    void add(const std::string& label, const Image& img, Alpha alpha);
    void write(const std::string& path) const;

private:
    struct Entry {
        std::string label;
        Image image;
        Alpha alpha;
    };
    int tile, columns;
    std::vector<Entry> entries;
};

// Writes img as dataDir/name in the format its extension names (.png, .tga, .bmp; alpha kept
// unless Opaque) and shows it on the sheet.
void savePicture(const std::string& dataDir, const std::string& name, const Image& img, Alpha alpha,
                 ContactSheet& sheet);
