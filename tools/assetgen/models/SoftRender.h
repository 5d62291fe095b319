#pragma once
// A small software rasteriser for the models' preview sheets: textured triangles, optionally culled
// like the game's OpenGL state (counter-clockwise front faces) and optionally depth-tested, in a float
// colour buffer that can be box-filtered down when written out.
#include "common/Image.h"
#include "models/Geometry.h"

#include <string>
#include <vector>

struct Rgb {
    float r, g, b; // 0..1
};

struct RasterVertex {
    float x, y;  // pixels, y downwards
    float depth; // larger is nearer; used only with the depth test
    float s, t;  // texture pixels, t from the top row
    float shade; // multiplies the texel
};

class Raster {
public:
    Raster(int width, int height, Rgb background);
    int width() const { return w; }
    int height() const { return h; }
    // texture may be null (a white texel). cullBack drops triangles that are clockwise on screen, as the
    // game's GL_CULL_FACE with counter-clockwise fronts does.
    void triangle(const RasterVertex v[3], const Image* texture, Rgb tint, bool depthTest, bool cullBack);
    void fillRect(int x0, int y0, int x1, int y1, Rgb c);
    // Averages factor x factor blocks, then copies the result into dest at (x, y), each pixel as a
    // zoom x zoom block.
    void copyTo(Image& dest, int x, int y, int factor, int zoom) const;

private:
    int w, h;
    std::vector<Rgb> colour;
    std::vector<float> depthBuffer;
};

// Labels for the sheets: capitals, digits and a few signs, 3 x 5 pixels per glyph times scale.
void drawLabel(Image& image, int x, int y, const std::string& text, int scale, Rgba colour);
