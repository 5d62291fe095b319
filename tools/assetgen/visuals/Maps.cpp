// Four duel maps, each a .map file with its decorations file and ground texture. Heights leave room
// to stand and shoot: 21 samples, none above 9, the starting points x = 1 and x = 19 on gentle
// ground and high enough to clear the corner panels (which rise 2.3 units), and any ridge between
// them low enough for a full-power bomb to clear.
#include "common/Files.h"
#include "generators.h"
#include "visuals/ContactSheet.h"
#include "visuals/Palette.h"
#include "visuals/Pictures.h"
#include "visuals/Scene.h"
#include "visuals/Scenery.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Decoration {
    std::string image; // name under data/maps/
    float x, width;    // lower-left x and width, world units; height follows the picture's shape
    float y;           // lower edge; NaN = stand on the ground (sunk a little at its lowest point)
    float angle;
    // Blend factors by their GL names: decorationText() writes them out unchanged, and place()
    // turns them into Blend values for the preview.
    const char* src;
    const char* dst;
};

// One map's input to the generator. The file member is the stem of three outputs: the .map file,
// the .deco file and the preview picture.
struct MapSpec {
    std::string file, name, description;
    Color skyUp, skyDown, base, perUnit;
    float detailScale;
    std::function<float(float)> profile; // height at x
    std::string ground;                  // name of the ground texture under data/maps/
    std::vector<Decoration> decorations;
};

// NaN compares unequal even to itself, so this mark has to be tested with std::isnan, as place()
// does.
const float onGround = NAN;
const char* alphaSrc = "GL_SRC_ALPHA";
const char* alphaDst = "GL_ONE_MINUS_SRC_ALPHA";
const char* addDst = "GL_ONE";

// Each key is both the file name under maps/ and the name by which MapSpec::ground and
// Decoration::image look the picture up. Those lookups use at(), which throws on a name that is
// not listed here.
std::map<std::string, Image> sceneryPictures() {
    std::map<std::string, Image> p;
    p.emplace("grass_ground.png", grassGround());
    p.emplace("soil_ground.png", soilGround());
    p.emplace("sand_ground.png", sandGround());
    p.emplace("rock_ground.png", rockGround());
    p.emplace("cloud.png", cloud(rgb(0xFFFFFF), rgb(0xC4D4EA), 151, 6));
    p.emplace("cloud_long.png", cloud(rgb(0xFFFFFF), rgb(0xBCCBE3), 152, 9));
    p.emplace("cloud_dusk.png", cloud(rgb(0xFFE2C8), rgb(0xC87A8E), 153, 5));
    p.emplace("tree.png", roundTree());
    p.emplace("pine.png", pineTree());
    p.emplace("rock.png", rock());
    p.emplace("cactus.png", cactus());
    p.emplace("moon.png", moon());
    p.emplace("sun.png", sun());
    p.emplace("stars.png", stars());
    return p;
}

// The three waves can add at most 2.15 to the middle height of 4 or take as much away, so the
// result stays between 1.85 and 6.15 for any x.
float hillsProfile(float x) {
    return 4.0f + 1.3f * std::sin(x * 0.52f - 1.2f) + 0.6f * std::sin(x * 1.15f + 0.8f) +
           0.25f * std::sin(x * 2.3f);
}

// d runs from 0 in the middle to 1 at both ends. The slope alone climbs from 1.3 to 7.9, and the
// ripple of 0.35 keeps the whole between 0.95 and 8.25, inside the limits of sampleHeights().
float valleyProfile(float x) {
    float d = std::fabs(x - 10) / 10;
    return 1.3f + 6.6f * std::pow(d, 1.5f) + 0.35f * std::sin(x * 1.7f);
}

// Two logistic steps raise the sides: left is near 1 well below x = 5.2 and right well above 14.8,
// each passing one half at that point. The result slides from the basin to 6.2 by the larger step.
// At x = 5.2 that is about 2.4 + 3.8 * 0.5 = 4.3; at x = 10 both steps are near 0 and the hump in
// the basin gives 3.7.
float plateauProfile(float x) {
    float left = 1 / (1 + std::exp((x - 5.2f) * 2.2f)), right = 1 / (1 + std::exp((14.8f - x) * 2.2f));
    float basin = 2.4f + 1.3f * std::exp(-std::pow((x - 10) / 1.6f, 2.0f));
    return basin + (6.2f - basin) * std::max(left, right);
}

float canyonProfile(float x) {
    static const float h[21] = {5.6f, 5.5f, 5.7f, 4.4f, 6.6f, 3.6f, 5.1f, 7.4f, 4.2f, 6.9f, 3.1f,
                                7.1f, 4.6f, 7.6f, 4.0f, 6.3f, 3.4f, 6.0f, 5.4f, 5.5f, 5.6f};
    // Capped at 19 so that x = 20 does not read past the table: it takes h[19] plus the whole
    // difference to h[20], which is h[20].
    int i = std::min(int(x), 19);
    return h[i] + (h[i + 1] - h[i]) * (x - i);
}

// The initialisers follow the member order of MapSpec and Decoration, so a new member in either
// has to be added at the same place here. Decorations are drawn in list order, later ones over
// earlier ones.
std::vector<MapSpec> mapSpecs() {
    std::vector<MapSpec> maps;
    maps.push_back({"tepeler",
                    "Tepeler",
                    "Yesil_tepelerde_gunesli_bir_duello",
                    rgb(0x3F86E8),
                    rgb(0xBFE6FF),
                    rgb(0x2E5A14),
                    {0.05f, 0.075f, 0.02f, 1},
                    0.3f,
                    hillsProfile,
                    "grass_ground.png",
                    {{"cloud.png", 2.5f, 4.2f, 15.6f, 0, alphaSrc, alphaDst},
                     {"cloud_long.png", 11.8f, 5.0f, 16.6f, 0, alphaSrc, alphaDst},
                     {"cloud.png", 7.4f, 2.8f, 13.6f, 0, alphaSrc, alphaDst},
                     {"tree.png", 3.2f, 1.5f, onGround, 0, alphaSrc, alphaDst},
                     {"tree.png", 8.9f, 1.9f, onGround, 0, alphaSrc, alphaDst},
                     {"tree.png", 15.2f, 1.3f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 6.2f, 0.9f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 12.6f, 0.7f, onGround, 0, alphaSrc, alphaDst}}});
    maps.push_back({"vadi",
                    "Derin_Vadi",
                    "Gun_batarken_derin_bir_vadinin_iki_yamacinda",
                    rgb(0x2A2260),
                    rgb(0xFF9A5A),
                    rgb(0x2E2412),
                    {0.045f, 0.04f, 0.014f, 1},
                    0.3f,
                    valleyProfile,
                    "soil_ground.png",
                    {{"sun.png", 8.4f, 3.2f, 6.8f, 0, alphaSrc, addDst},
                     {"cloud_dusk.png", 1.5f, 4.6f, 14.2f, 0, alphaSrc, alphaDst},
                     {"cloud_dusk.png", 12.5f, 3.8f, 15.4f, 0, alphaSrc, alphaDst},
                     {"pine.png", 2.3f, 0.9f, onGround, 0, alphaSrc, alphaDst},
                     {"pine.png", 4.6f, 1.1f, onGround, 0, alphaSrc, alphaDst},
                     {"pine.png", 6.6f, 0.8f, onGround, 0, alphaSrc, alphaDst},
                     {"pine.png", 13.1f, 1.0f, onGround, 0, alphaSrc, alphaDst},
                     {"pine.png", 16.5f, 0.9f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 9.4f, 1.0f, onGround, 0, alphaSrc, alphaDst}}});
    maps.push_back({"yayla",
                    "Yayla",
                    "Iki_yaylanin_tepesinde_col_sicaginda_duello",
                    rgb(0x4C8FE0),
                    rgb(0xFFE8B8),
                    rgb(0x6A3A16),
                    {0.05f, 0.042f, 0.03f, 1},
                    0.25f,
                    plateauProfile,
                    "sand_ground.png",
                    {{"sun.png", 14.6f, 2.6f, 15.2f, 0, alphaSrc, addDst},
                     {"cloud_long.png", 3.0f, 3.6f, 15.8f, 0, alphaSrc, alphaDst},
                     {"cactus.png", 3.6f, 0.8f, onGround, 0, alphaSrc, alphaDst},
                     {"cactus.png", 9.1f, 0.7f, onGround, 0, alphaSrc, alphaDst},
                     {"cactus.png", 16.9f, 0.9f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 6.7f, 1.1f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 12.3f, 0.8f, onGround, -8, alphaSrc, alphaDst}}});
    // The two star pictures are each 10 units wide and stand side by side, so together they span x
    // = 0 to 20.
    maps.push_back({"kanyon",
                    "Kanyon",
                    "Ay_isiginda_sivri_kayalarla_dolu_bir_kanyon",
                    rgb(0x070B24),
                    rgb(0x3A2A5C),
                    rgb(0x2A1414),
                    {0.05f, 0.03f, 0.034f, 1},
                    0.35f,
                    canyonProfile,
                    "rock_ground.png",
                    {{"stars.png", 0.0f, 10.0f, 13.4f, 0, alphaSrc, addDst},
                     {"stars.png", 10.0f, 10.0f, 13.4f, 0, alphaSrc, addDst},
                     {"moon.png", 15.2f, 3.0f, 15.0f, 0, alphaSrc, addDst},
                     {"rock.png", 2.7f, 1.0f, onGround, 0, alphaSrc, alphaDst},
                     {"rock.png", 9.6f, 0.8f, onGround, 12, alphaSrc, alphaDst},
                     {"rock.png", 15.9f, 0.9f, onGround, 0, alphaSrc, alphaDst}}});
    return maps;
}

// Decorations are drawn with a repeating texture, so ink on a border would bleed onto the opposite
// border under filtering and mipmapping; every decoration keeps a clear frame.
void requireClearBorder(const std::string& name, const Image& img) {
    // In a picture 64 pixels wide, columns 0, 1, 62 and 63 must be empty, and rows likewise. Even
    // an alpha of 1 there is refused.
    const int margin = 2;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            bool border = x < margin || y < margin || x >= img.width() - margin || y >= img.height() - margin;
            if (border && img.get(x, y).a != 0) fail("decoration " + name + " touches its border");
        }
}

float roundedToHundredths(float v) {
    return std::round(v * 100) / 100;
}

// Samples the profile and holds it to the rules of a fair duel (see the top of this file).
void sampleHeights(const MapSpec& m, float heights[21]) {
    for (int i = 0; i <= 20; ++i) {
        // Rounded before the checks, so the rules are tested on the same heights that the map file
        // and the preview get.
        heights[i] = roundedToHundredths(m.profile(float(i)));
        if (heights[i] < 0.5f || heights[i] > 9)
            fail(m.file + ".map: height " + std::to_string(i) + " outside 0.5 .. 9");
    }
    for (float start : {1.0f, 19.0f})
        if (heightAt(heights, start) < 2.5f)
            fail(m.file + ".map: a starting point is hidden by its corner panel");
    // The ridge is measured from the lower of the two starting points, the harder one to shoot
    // from. Samples 2 to 18 are those strictly between them. The canyon has 5.5 at both starts and
    // 7.6 at its highest, a difference of 2.1, which passes the limit of 2.5.
    float ends = std::min(heights[1], heights[19]), ridge = 0;
    for (int i = 2; i <= 18; ++i)
        ridge = std::max(ridge, heights[i]);
    if (ridge - ends > 2.5f) fail(m.file + ".map: a ridge too high for a bomb to clear");
}

// Height of a decoration's quad so the picture keeps its shape on screen (40 x 30 px per unit).
float quadHeight(const Image& img, float width) {
    // A square picture 1.5 units wide becomes 2 units high: 60 pixels each way. The product starts
    // with a float, so the division of the two sizes does not truncate.
    return width * img.height() / img.width() * 40.0f / 30.0f;
}

// Standing decorations sit on the lowest ground under them, a little sunk.
float standingY(const float heights[21], float x, float width) {
    // Looks at nine points across the middle of the quad, from 30 % to 70 % of its width, so
    // ground under the outer edges does not pull the picture down. A tree at x = 3.2 and 1.5 wide
    // is measured from 3.65 to 4.25. Without the final offset, the clear rows that
    // requireClearBorder() demands would leave a gap under the picture.
    float lowest = 1e9f;
    for (int k = 0; k <= 8; ++k)
        lowest = std::min(lowest, heightAt(heights, x + width * (0.3f + 0.4f * k / 8)));
    return lowest - 0.18f;
}

// Two decimals, the same step as roundedToHundredths(), so values rounded there lose nothing more
// when written.
std::string number(float v) {
    return decimal(v, 2);
}

std::string mapText(const MapSpec& m, const float heights[21]) {
    std::string s = "# " + m.name + ": ground, sky and heights of one duel map\n";
    s += "name = " + m.name + "\n";
    s += "description = " + m.description + "\n";
    s += "texture = data/maps/" + m.ground + "\n";
    s += "decorations = data/maps/" + m.file + ".deco\n";
    auto colour = [&](const std::string& key, Color c) {
        s += key + ".r = " + number(c.r) + "\n" + key + ".g = " + number(c.g) + "\n" + key +
             ".b = " + number(c.b) + "\n";
    };
    colour("sky_up", m.skyUp);
    colour("sky_do", m.skyDown);
    colour("terrbase_col", m.base);
    // Three decimals here, because these values are small: 0.014 would turn into 0.01 with two.
    s += "terrmod_col.r = " + decimal(m.perUnit.r, 3) + "\n";
    s += "terrmod_col.g = " + decimal(m.perUnit.g, 3) + "\n";
    s += "terrmod_col.b = " + decimal(m.perUnit.b, 3) + "\n";
    s += "detail_scale = " + number(m.detailScale) + "\n";
    s += "addy = 0\n";
    // One height for each whole x from 0 to 20, both ends included, hence 21 lines.
    for (int i = 0; i <= 20; ++i)
        s += "h." + std::to_string(i) + " = " + number(heights[i]) + "\n";
    return s;
}

// A decoration with its final position and size. place() keeps the order of MapSpec::decorations,
// and decorationText() relies on that.
struct Placed {
    std::string image;
    Quad quad;
};

std::vector<Placed> place(const MapSpec& m, const float heights[21],
                          const std::map<std::string, Image>& pictures) {
    std::vector<Placed> placed;
    for (const Decoration& d : m.decorations) {
        Quad q;
        // Rounded as the decorations file writes them, so the preview shows what the game reads.
        q.x = roundedToHundredths(d.x);
        q.width = roundedToHundredths(d.width);
        q.height = roundedToHundredths(quadHeight(pictures.at(d.image), d.width));
        // A given y is used as it is; only the NaN mark asks for a place on the ground, which is
        // why the heights must be sampled before this runs.
        q.y = roundedToHundredths(std::isnan(d.y) ? standingY(heights, d.x, d.width) : d.y);
        q.angle = d.angle;
        q.src = blendFromName(d.src);
        q.dst = blendFromName(d.dst);
        placed.push_back({d.image, q});
    }
    return placed;
}

// The placed list must come from place() with the same map, since the blend names are taken from
// m.decorations at the same index. That index also serves as the tag, which makes it unique within
// the file.
std::string decorationText(const MapSpec& m, const std::vector<Placed>& placed) {
    std::string s =
        "# " + m.name + " decorations: texture tag x y scale_x scale_y angle src_blend dst_blend\n";
    for (size_t i = 0; i < placed.size(); ++i) {
        const Quad& q = placed[i].quad;
        s += "data/maps/" + placed[i].image + " " + std::to_string(i) + " " + number(q.x) + " " +
             number(q.y) + " " + number(q.width) + " " + number(q.height) + " " + number(q.angle) + " " +
             m.decorations[i].src + " " + m.decorations[i].dst + "\n";
    }
    return s;
}

// What a duel adds over the map: a scorch mark, a bonus of each kind, a rocket, the HUD and the logo.
void drawPlayScene(Scene& scene, const float heights[21]) {
    using namespace palette;
    Quad mark;
    // Half the quad's size is taken off both ways, so the mark is centred on the ground at x =
    // 7.5.
    mark.x = 7.5f - 2.5f;
    mark.y = heightAt(heights, 7.5f) - 2.5f;
    mark.width = mark.height = 5;
    mark.s0 = 1; // the effect quad mirrors its picture
    mark.s1 = 0;
    mark.colour = {0.9f, 0.9f, 0.9f, 1};
    mark.src = Blend::OneMinusDstAlpha;
    mark.dst = Blend::OneMinusSrcColour;
    mark.groundOnly = true;
    scene.drawQuad(scorch(), mark);
    Quad bonus;
    bonus.width = bonus.height = 0.4f;
    bonus.src = Blend::One;
    bonus.dst = Blend::Zero;
    // The quad is 0.4 wide, so starting at 5.3 centres it on 5.5, the x at which the ground is
    // measured. Taking 0.2 off the height centres it on the surface too.
    bonus.x = 5.3f;
    bonus.y = heightAt(heights, 5.5f) - 0.2f;
    scene.drawQuad(healthBonus(), bonus);
    bonus.x = 13.3f;
    bonus.y = heightAt(heights, 13.5f) - 0.2f;
    scene.drawQuad(ammoBonus(), bonus);
    Quad shot;
    shot.x = 10;
    shot.y = 11;
    shot.width = shot.height = 0.4f;
    shot.colour = {1, 0, 0, 1};
    shot.src = shot.dst = Blend::One;
    scene.drawQuad(circle(), shot);
    const Image barEmpty = emptyLifebar();
    for (int k = 0; k < 2; ++k) {
        // Shifts the whole panel group for the second player, so the red panel starts at 16.8 +
        // 0.2 = 17. The one quad q is reused for all four pictures, and what is set for one stays
        // in force for the next until it is overwritten.
        float ox = 16.8f * k;
        Quad q;
        q.src = Blend::One;
        q.dst = Blend::OneMinusSrcAlpha;
        q.x = ox + 0.2f;
        q.y = 0.2f;
        q.width = q.height = 3.8f;
        q.s1 = q.t1 = 0.99f;
        scene.drawQuad(k == 0 ? panel(blueLight, blue, blueDark) : panel(redLight, red, redDark), q);
        q.x = ox + 0.48f;
        q.y = 0.48f;
        q.width = q.height = 1.52f;
        q.s1 = q.t1 = 1;
        scene.drawQuad(barEmpty, q);
        // The share of health shown. Height and t1 shrink together, so the fill is cropped rather
        // than squashed. At 0.7 the quad is 1.04 high; at 1 it would be 1.52, the same as the
        // empty bar beneath it.
        float f = k == 0 ? 0.7f : 0.3f;
        q.height = 1.6f * f - 0.08f;
        q.t1 = f;
        scene.drawQuad(
            k == 0 ? filledLifebar(blueLight, blue, blueDark) : filledLifebar(redLight, red, redDark), q);
        q.x = ox + 1.44f;
        q.y = 0.44f;
        q.width = q.height = 0.76f;
        q.t1 = 1;
        // Set only now, after the panel and both bars are drawn, because a tint set earlier would
        // colour them as well.
        q.colour = k == 0 ? Color{0.6f, 0.6f, 1, 1} : Color{1, 0.3f, 0.3f, 1};
        scene.drawQuad(circle(), q);
    }
    Quad title;
    title.x = 8.4f;
    title.y = 13;
    title.width = title.height = 5;
    // Leaves out the upper fifth of the picture, 102.4 of 512 rows, which logo() keeps empty by
    // clearing the first 103.
    title.t1 = 0.8f;
    title.colour = {1, 0.3f, 0.3f, 0.5f};
    title.src = Blend::One;
    title.dst = Blend::OneMinusSrcAlpha;
    scene.drawQuad(logo(), title);
}

// The map as the game would show it, with a scene of play over it, to judge the whole look at once.
Image mapPreview(const MapSpec& m, const float heights[21], const std::vector<Placed>& placed,
                 const std::map<std::string, Image>& pictures) {
    Scene scene;
    // The order matters, as each step blends with what is already there: sky, ground, decorations,
    // then play. The scorch mark in particular takes its strength from the alpha already in the
    // picture.
    scene.drawSky(m.skyUp, m.skyDown);
    scene.drawGround(heights, m.base, m.perUnit, pictures.at(m.ground), m.detailScale);
    for (const Placed& p : placed)
        scene.drawQuad(pictures.at(p.image), p.quad);
    drawPlayScene(scene, heights);
    return scene.picture();
}

} // namespace

void generateMaps(const GenContext& ctx) {
    // Built once and shared by the saved files, the placing of decorations and all previews. The
    // map is sorted by name, so the pictures are saved in alphabetical order.
    std::map<std::string, Image> pictures = sceneryPictures();
    ContactSheet sheet(160, 7);
    for (const auto& [name, img] : pictures) {
        // The name alone decides: a picture with _ground in its name is saved opaque and may fill
        // its border, while any other is held to the clear frame and saved with alpha. A new
        // ground texture has to follow this naming.
        bool ground = name.find("_ground") != std::string::npos;
        if (!ground) requireClearBorder(name, img);
        savePicture(ctx.dataDir, "maps/" + name, img, ground ? Alpha::Opaque : Alpha::Straight, sheet);
    }
    sheet.write(ctx.previewDir + "/scenery.png");
    for (const MapSpec& m : mapSpecs()) {
        float heights[21];
        // Comes first because everything below uses the heights, and a map that breaks the rules
        // then stops the run before its own files are written.
        sampleHeights(m, heights);
        std::vector<Placed> placed = place(m, heights, pictures);
        writeText(ctx.dataDir + "/" + m.file + ".map", mapText(m, heights));
        // Has to match the decorations path that mapText() puts into the .map file.
        writeText(ctx.dataDir + "/maps/" + m.file + ".deco", decorationText(m, placed));
        mapPreview(m, heights, placed, pictures).writePng(ctx.previewDir + "/map_" + m.file + ".png", false);
    }
}
