/*
 * Draws textured triangles and flat rectangles into a float colour buffer, then averages that
 * buffer down into a byte image. A caller that draws at factor times the final size and finishes
 * with copyTo gets smooth edges. Drawing order matters: rectangles, and triangles without the
 * depth test, overwrite what is there and leave the depth buffer as it was. Labels bypass the
 * raster and go straight into an image.
 */
#include "models/SoftRender.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Bilinear sampling in texture pixels, with texel centres at .5: s = 2.0 gives fx = 1.5, so x0 =
// 1, ax = 0.5 and columns 1 and 2 mix equally. At the borders the clamp repeats the edge texel
// instead of wrapping round.
Rgb sample(const Image* texture, float s, float t) {
    if (!texture) return {1, 1, 1};
    float fx = s - 0.5f, fy = t - 0.5f;
    // floor, not a plain cast, keeps ax in 0..1 for s below 0.5: fx = -0.3 gives x0 = -1 and ax =
    // 0.7.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    auto texel = [&](int x, int y) {
        Rgba c =
            texture->get(std::clamp(x, 0, texture->width() - 1), std::clamp(y, 0, texture->height() - 1));
        return Rgb{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
    };
    Rgb a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    auto lerp = [](float p, float q, float k) { return p + (q - p) * k; };
    return {lerp(lerp(a.r, b.r, ax), lerp(c.r, d.r, ax), ay),
            lerp(lerp(a.g, b.g, ax), lerp(c.g, d.g, ax), ay),
            lerp(lerp(a.b, b.b, ax), lerp(c.b, d.b, ax), ay)};
}

// 3 x 5 glyphs, rows top to bottom, '#' set.
const char* glyph(char c) {
    static const struct {
        char c;
        const char* rows;
    } font[] = {
        {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
        {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
        {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
        {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
        {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
        {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
        {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
        {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
        {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
        {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "###..#.##..####"},
        {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
        {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
        {'-', "......###......"}, {'.', ".............#."}, {':', "....#.....#...."},
        {'/', "..#..#.#.#..#.."}, {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."},
    };
    for (const auto& g : font)
        if (g.c == c) return g.rows;
    // A space ends here too; drawLabel then leaves its cell blank.
    return nullptr;
}

} // namespace

// The depth starts very far away, so the first fragment at a pixel passes the test.
Raster::Raster(int width, int height, Rgb background)
    : w(width), h(height), colour(size_t(width) * height, background),
      depthBuffer(size_t(width) * height, -1e30f) {}

void Raster::triangle(const RasterVertex v[3], const Image* texture, Rgb tint, bool depthTest,
                      bool cullBack) {
    // Twice the signed area. For (0,0), (0,4), (4,0) it is -16, a front face. Zero has to leave
    // early because the weights divide by it.
    float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    if (area == 0) return;
    if (cullBack && area > 0) return; // y points down here, so a counter-clockwise front has negative area
    int x0 = std::max(0, int(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
    int x1 = std::min(w - 1, int(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
    int y1 = std::min(h - 1, int(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Weights of the corners, summing to 1. Dividing by the signed area makes them
            // positive inside for either winding, so unculled back faces are filled too.
            float b0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
            float b1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
            float b2 = 1 - b0 - b1;
            // A centre exactly on an edge counts as inside, so neighbours leave no gap there.
            if (b0 < 0 || b1 < 0 || b2 < 0) continue;
            size_t i = size_t(y) * w + x;
            float depth = b0 * v[0].depth + b1 * v[1].depth + b2 * v[2].depth;
            if (depthTest) {
                // On equal depth the triangle drawn first stays.
                if (depth <= depthBuffer[i]) continue;
                depthBuffer[i] = depth;
            }
            Rgb texel = sample(texture, b0 * v[0].s + b1 * v[1].s + b2 * v[2].s,
                               b0 * v[0].t + b1 * v[1].t + b2 * v[2].t);
            float shade = b0 * v[0].shade + b1 * v[1].shade + b2 * v[2].shade;
            colour[i] = {texel.r * tint.r * shade, texel.g * tint.g * shade, texel.b * tint.b * shade};
        }
}

void Raster::fillRect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            colour[size_t(y) * w + x] = c;
}

// Leftover rows and columns that do not fill a block are dropped.
void Raster::copyTo(Image& dest, int x, int y, int factor, int zoom) const {
    for (int by = 0; by < h / factor; ++by)
        for (int bx = 0; bx < w / factor; ++bx) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const Rgb& c = colour[size_t(by * factor + sy) * w + bx * factor + sx];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            // Average and byte scale in one factor: with factor 2 a channel sum of 2.0 gives 2.0 *
            // 63.75 + 0.5 = 128. Shades above 1 are clamped after averaging, not before.
            float n = 255.0f / float(factor * factor);
            auto channel = [&](float v) { return uint8_t(std::clamp(v * n + 0.5f, 0.0f, 255.0f)); };
            Rgba out{channel(sum.r), channel(sum.g), channel(sum.b), 255};
            for (int zy = 0; zy < zoom; ++zy)
                for (int zx = 0; zx < zoom; ++zx)
                    dest.set(x + bx * zoom + zx, y + by * zoom + zy, out);
        }
}

void drawLabel(Image& image, int x, int y, const std::string& text, int scale, Rgba colour) {
    for (char ch : text) {
        // The cast keeps toupper defined for negative chars.
        const char* rows = glyph(char(std::toupper(static_cast<unsigned char>(ch))));
        if (rows)
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if (rows[gy * 3 + gx] == '#')
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx)
                                image.set(x + gx * scale + sx, y + gy * scale + sy, colour);
        // Three columns and a gap, also for unknown characters: at scale 2 the next one starts 8
        // pixels on.
        x += 4 * scale;
    }
}
