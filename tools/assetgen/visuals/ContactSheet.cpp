/*
 * Gathers pictures with their labels and, on write, composes them into one PNG grid, filled left
 * to right and then downwards. savePicture feeds it: it writes the picture's own file first and
 * then adds the same image, so tiles follow the order of saving. Nothing is scaled or drawn before
 * write, which leaves the entries unchanged.
 */
#include "visuals/ContactSheet.h"

#include "visuals/FontFace.h"
#include "visuals/Paint.h"

#include "common/Files.h"

#include <algorithm>

ContactSheet::ContactSheet(int tileSize, int columns) : tile(tileSize), columns(columns) {}

void ContactSheet::add(const std::string& label, const Image& img, Alpha alpha) {
    entries.push_back({label, img, alpha});
}

void ContactSheet::write(const std::string& path) const {
    const int labelH = 20, pad = 8;
    // Rounds up so a part-filled last row counts: 7 entries in 6 columns give (7 + 5) / 6 = 2
    // rows. columns must be above zero.
    int rows = int((entries.size() + columns - 1) / columns);
    int cellW = tile + pad, cellH = tile + labelH + pad;
    Image sheet(columns * cellW + pad, std::max(rows, 1) * cellH + pad, {40, 40, 48, 255});
    FontFace font(dejaVuSansBold, 13);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int ox = pad + int(i % columns) * cellW, oy = pad + int(i / columns) * cellH;
        // The smaller ratio fits both sides and keeps the proportions: 384 x 96 in a 192 tile
        // scales by 0.5 to 192 x 48. Small pictures are enlarged.
        float scale = std::min(float(tile) / e.image.width(), float(tile) / e.image.height());
        int w = std::max(1, int(e.image.width() * scale)), h = std::max(1, int(e.image.height() * scale));
        Image small = resized(e.image, w, h);
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                bool dark = ((x / 12) + (y / 12)) % 2;
                sheet.set(ox + x, oy + y, dark ? Rgba{90, 90, 100, 255} : Rgba{150, 150, 160, 255});
            }
        int bx = ox + (tile - w) / 2, by = oy + (tile - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color s = fromRgba(small.get(x, y));
                Color d = fromRgba(sheet.get(bx + x, by + y));
                // Straight colour is weighted by its alpha here; premultiplied colour already
                // carries that weight, so it is taken whole. Opaque ignores alpha and hides the
                // checkerboard.
                float keep = e.alpha == Alpha::Opaque ? 0 : 1 - s.a;
                float take = e.alpha == Alpha::Straight ? s.a : 1;
                Color out{s.r * take + d.r * keep, s.g * take + d.g * keep, s.b * take + d.b * keep, 1};
                sheet.set(bx + x, by + y, toRgba(out));
            }
        font.drawText(sheet, e.label, float(ox), float(oy + tile + 15), {1, 1, 1, 1});
    }
    sheet.writePng(path, false);
}

void savePicture(const std::string& dataDir, const std::string& name, const Image& img, Alpha alpha,
                 ContactSheet& sheet) {
    std::string path = dataDir + "/" + name;
    // A slash is always found, since one was just inserted; name may hold subfolders, which are
    // created too.
    size_t slash = path.rfind('/');
    makeDirs(path.substr(0, slash));
    bool keepAlpha = alpha != Alpha::Opaque;
    std::string ext = path.substr(path.rfind('.') + 1);
    if (ext == "png")
        img.writePng(path, keepAlpha);
    else if (ext == "tga")
        img.writeTga(path, keepAlpha);
    else if (ext == "bmp")
        img.writeBmp(path);
    else
        fail("no writer for " + path);
    sheet.add(name, img, alpha);
}
