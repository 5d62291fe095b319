// quotes.txt and quotes_en.txt (the players' round-start taunts in Turkish and in English) and
// credits.txt (where every asset comes from). Quotes are plain ASCII, one per line, short enough
// for one speech line: the label does not wrap and, beside the right-hand player, only a few
// characters fit before the window's edge.
#include "common/Files.h"
#include "generators.h"

#include <string>

namespace {

// Builds three text files from constants compiled into the program: two lists of taunts and one
// credits text. Each list passes through a single helper that checks every entry and joins them
// into one newline-terminated block, while the credits text is written as it stands. The entry
// point at the end hands each finished text to writeText with a path under the context's data
// directory. No state is kept between calls and nothing random or timed is used, so the text
// depends on these constants alone.
const char* const turkishQuotes[] = {
    "Hazir misin? Geliyorum!",
    "Bu sefer kacamazsin!",
    "Roketim seni ozledi.",
    "Nisan al, ates et!",
    "Sana bir hediyem var!",
    "Kafani sakla, yagmur var!",
    "Bugun sansli gunun degil.",
    "Tepeden bakmak guzel.",
    "Bir, iki, uc... zap!",
    "Siper al, siper!",
    "Bu bomba senin adina.",
    "Cephanem bol, sabrim az.",
    "Kac bakalim, kacabilirsen!",
    "Hic mi talim yapmadin?",
    "Gel bakalim, korkma!",
    "Bombalar yolda!",
    "Bu tepe benim!",
    "Dua etmeye basla.",
    "Isabet garanti!",
    "Bugun patlama gunu!",
    "Arkani kolla!",
    "Hadi, bir tane de sen at.",
    "Zapra zamani!",
    "Duman seni gizlemez.",
    "Topcu dedigin boyle olur.",
    "Ucan kuslar bile kacti.",
    "Ben ates ederim, sen zipla.",
    "Haritayi ezbere bilirim.",
    "Nefesini tut!",
    "Simdi gor bak!",
    "Hedef tam karsimda.",
    "Bu kez iskalamam.",
    "Yere yatmaya hazir ol!",
    "Sakin ol, sadece bir roket.",
    "Barut kokusu geliyor!",
    "Namlum hala sicak.",
};

// Written for the English game in the same spirit: boasts, dares and artillery banter.
const char* const englishQuotes[] = {
    "Ready or not, here I come!",
    "No running this time!",
    "My rocket missed you.",
    "Aim, fire, repeat!",
    "I brought you a present!",
    "Duck, it's raining bombs!",
    "Not your lucky day.",
    "Nice view from up here.",
    "One, two, three... zap!",
    "Take cover, take cover!",
    "This bomb has your name.",
    "Plenty of ammo, no patience.",
    "Run if you can!",
    "Did you skip practice?",
    "Come on, don't be shy!",
    "Bombs on the way!",
    "This hill is mine!",
    "Start praying.",
    "A sure hit!",
    "Boom day today!",
    "Watch your back!",
    "Go on, take a shot.",
    "Zapping time!",
    "Smoke won't hide you.",
    "Now that's gunnery.",
    "Even the birds flew off.",
    "I fire, you hop.",
    "I know this map by heart.",
    "Hold your breath!",
    "Now watch this!",
    "Right in my sights.",
    "I won't miss this time.",
    "Get ready to lie down!",
    "Relax, it's only a rocket.",
    "Smell the gunpowder?",
    "My barrel is still hot.",
};

// Counted in characters without the line break, and inclusive. The English "Plenty of ammo, no
// patience." is exactly 28 long and just passes, so one more letter there would be refused. The
// longest Turkish entries, such as "Ben ates ederim, sen zipla.", have 27. Raising this number
// only loosens the check here; it does nothing to make more room where the line is shown.
const size_t longestQuote = 28;

// Takes the array by reference so that its length stays part of the type and is deduced at the
// call. As a plain pointer parameter the length would be lost and the range loop below would not
// compile. Either list can therefore grow or shrink without a count to update. The result has no
// way to signal a bad entry, so fail is the only route by which one is reported.
template <size_t count> std::string quotesText(const char* const (&quotes)[count]) {
    // Starts empty and collects the whole file in memory, so writeText is called once per list and
    // not once per quote.
    std::string s;
    // Array order becomes line order: the first entry is the first line of the file. Duplicates
    // are not looked for, so a repeated taunt would simply take two lines.
    for (const char* q : quotes) {
        // The copy into a string gives size() for the length check and lets + join the text to the
        // messages and the line break; two plain character pointers could not be added.
        std::string line = q;
        // The length is counted in bytes, which equals the number of characters only because the
        // next check allows nothing but single-byte ASCII. A Turkish letter such as ş, two bytes
        // in UTF-8, would count twice here. An entry that is too long and also holds such a letter
        // meets this message first. The quote itself is part of the message, so it can be found in
        // the list by searching.
        if (line.size() > longestQuote) fail("quote too long for one speech line: " + line);
        // Accepts codes 32 (space) to 126 (tilde). Both bounds are needed whether char is signed
        // or not: the byte 0xC5 is -59 when signed and is caught by the lower one, or 197 when
        // unsigned and caught by the upper one. Tabs and line breaks (9, 10, 13) are refused too,
        // so an entry cannot split into two lines of the file.
        for (char c : line)
            if (c < 32 || c > 126) fail("quote outside the font's printable ASCII: " + line);
        // The line break is added after the checks, since code 10 would fail the range test and
        // would also count towards the length. The last quote gets one as well, so the file ends
        // with a line break. An empty entry would pass both checks and leave a blank line.
        s += line + "\n";
    }
    // Holds as many line breaks as the array has entries, 36 for each list as they stand.
    return s;
}

// A raw string: line breaks, indentation and quotation marks go into the file exactly as typed,
// and backslashes are not escapes. The text begins right after the opening parenthesis, so there
// is no blank first line. A closing parenthesis directly followed by a double quote would end the
// literal early, so that pair must not appear inside. The file names and descriptions are typed by
// hand, so a change to an asset has to be repeated here. The font section points to the notice at
// the end, so the two belong together.
const char* const credits = R"(Zapra - where every file under data/ comes from
================================================

Everything in data/ was made for this game by the Zapra team ("Zapra ekibi") with the project's own
asset generator, tools/assetgen (C++). The generator uses fixed seeds and no clock, so running
tools/assetgen/regenerate.sh writes the same bytes again. Nothing was downloaded, traced or copied.

Font
----
font.glf            Printable ASCII (codes 32 to 126), rendered with FreeType from DejaVu Sans Bold
                    into a 512 x 256 luminance-alpha texture plus a table of glyph sizes and texture
                    coordinates. DejaVu fonts are free software: their licence (the Bitstream Vera
                    licence with the DejaVu changes placed in the public domain) allows the glyphs to
                    be used, rendered and redistributed in any product, including this bitmap form.
                    Its notice follows at the end of this file.

Heads-up display (drawn from shapes and signed-distance fields; stored premultiplied)
-----------------
blue_panel.png, red_panel.png         corner cards in the player's colour with a star badge
empty_lifebar.png                     a ten-segment gauge, one segment per health point
blue_lifebar.png, red_lifebar.png     the glossy filled segments, cropped by the game to the health
circle.tga                            a glossy ball: the ammo icon (tinted) and the shot's sprite
logo.png                              the word ZAPRA in DejaVu Sans Bold, outlined, over a burst;
                                      only the lower 80 % of the picture is shown
icons/zapra-16.png ... zapra-256.png  the desktop icons (not read by the game): the logo cropped to
                                      what it shows and shrunk to 16, 22, 24, 32, 48, 64, 128 and
                                      256 pixels square, with straight alpha

Bonuses and effects
-------------------
health_bonus.png, ammo_bonus.png      a first-aid crate and an ammunition crate
brightdot2.bmp                        the scorch mark (bright where the ground is darkened)
blood.bmp                             a splash, added as red light
smoke2.tga                            a soft smoke puff from tileable value noise
fx/spark.png                          an ember for the hit burst
explosion.shader                      two stages: 16 fireball frames (fx/fireball_0..15.png, painted
                                      as layered noise-edged discs: flash, fire, smoke) with a colour
                                      flicker, and an added, rotating, pulsing glow (fx/glow.png)
msltrail.part, pexp.part              particle settings for the missile trail and the hit burst
dust.part, burstsmoke.part            particle settings for the dust of a heap or a bounce, and
                                      the cluster bomb's burst

Special shots (with specials = 1)
-------------
cluster_bomb.png, dirt_bomb.png       the cluster bomb (an iron ball with a band of bomblets) and
bouncing_rocket.png                   the dirt bomb (a clod of earth) in flight, and the bouncing
                                      rocket with its rubber nose; also the corner panel's sign of
                                      the special loaded
cluster_crate.png, dirt_crate.png,    wooden crates showing the special each holds
bounce_crate.png

Maps
----
tepeler.map, vadi.map, yayla.map, kanyon.map
                    rolling hills by day, a deep valley at sunset, a desert plateau duel and a
                    jagged canyon by moonlight; heights from simple formulas, with decorations in
                    maps/*.deco
maps/*_ground.png   tileable ground detail textures (grass, soil, sand, rock) from value noise
maps/*.png          clouds, trees, pines, rocks, cacti, sun, moon and stars, drawn from shapes

Text
----
quotes.txt          round-start taunts, written by the team in Turkish (plain ASCII letters)
quotes_en.txt       the same kind of taunts, written by the team in English
credits.txt         this file

Character and meshes (models family of the generator)
--------------------
tris.md2, blue.bmp  the players' character: a little gunner in a helmet, built from extruded
                    outlines on a side-view skeleton and posed by hand-written key poses at three
                    frames per second (stand, run, walk, jump, pain, wave, taunt, salute, point,
                    crouch, crouch walk, crouch pain, fall back, flip, death); a light grey skin
                    painted by the generator, tinted blue or red by the game
vehicle.obj, wheel.obj with their .mtl files and textures
                    a small gun cart on a tracked hull and its wheel, modelled in code

Sound and music (sounds family of the generator)
---------------
sound/fire.wav      a launch whoosh      sound/explodesm.wav  a bang
sound/jump.wav      a springy boing      sound/death.wav      a pained grunt
sound/ms_cheer.wav  a cheering crowd     sound/ms_buzzer.wav  an electric buzzer
sound/clipfall.wav  a clip dropping      sound/cluster.wav    a pop and a crackle
sound/dirt.wav      a thud of earth      sound/bounce.wav     a rubber boing
                                         (all synthesised from oscillators, noise and filters,
                                          16-bit PCM WAV)
sound/met3.ogg      an original march in D minor, rendered by the generator's own synthesiser
                    and encoded with libvorbis

DejaVu fonts: copyright and licence notice
------------------------------------------
Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
Bitstream Vera is a trademark of Bitstream, Inc.
DejaVu changes are in public domain.
Permission is hereby granted, free of charge, to any person obtaining a copy
of the fonts accompanying this license ("Fonts") and associated
documentation files (the "Font Software"), to reproduce and distribute the
Font Software, including without limitation the rights to use, copy, merge,
publish, distribute, and/or sell copies of the Font Software, and to permit
persons to whom the Font Software is furnished to do so, subject to the
following conditions:

The above copyright and trademark notices and this permission notice shall
be included in all copies of one or more of the Font Software typefaces.

The Font Software may be modified, altered, or added to, and in particular
the designs of glyphs or characters in the Fonts may be modified and
additional glyphs or characters may be added to the Fonts, only if the fonts
are renamed to names not containing either the words "Bitstream" or the word
"Vera".

This License becomes null and void to the extent applicable to Fonts or Font
Software that has been modified and is distributed under the "Bitstream
Vera" names.

The Font Software may be sold as part of a larger software package but no
copy of one or more of the Font Software typefaces may be sold by itself.

THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT,
TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME
FOUNDATION BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING
ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES,
WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF
THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE
FONT SOFTWARE.

Except as contained in this notice, the names of Gnome, the Gnome
Foundation, and Bitstream Inc., shall not be used in advertising or
otherwise to promote the sale, use or other dealings in this Font Software
without prior written authorization from the Gnome Foundation or Bitstream
Inc., respectively. For further information, contact: fonts at gnome dot
org.
)";

} // namespace

// Expects dataDir without a trailing slash, as each name below brings its own.
void generateText(const GenContext& ctx) {
    // The argument is evaluated before the call, so the list has been checked and joined by the
    // time writeText starts.
    writeText(ctx.dataDir + "/quotes.txt", quotesText(turkishQuotes));
    // The two lists run side by side in meaning, the twelfth entry of each boasting of plentiful
    // ammunition, but nothing here ties them together: each is checked on its own and they may
    // differ in length.
    writeText(ctx.dataDir + "/quotes_en.txt", quotesText(englishQuotes));
    // Skips the quote checks on purpose of its form: its lines are far longer than 28 characters
    // and it is already one block with its own line breaks.
    writeText(ctx.dataDir + "/credits.txt", credits);
}
