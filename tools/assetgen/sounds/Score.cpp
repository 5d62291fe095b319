/*
 * Builds the whole march as lists of timed events, measured in beats from the start of the piece.
 * The tables of chords, tunes and drum patterns are parsed section by section, and a running beat
 * carries each section's end to the next one's start. Within a section the tune comes first, then
 * each bar's accompaniment, drums and fill, and last the opening crash. Melody notes and drum hits
 * draw their small velocity variations from one shared generator, so adding or reordering them
 * changes the velocities of those that follow. Text that breaks the notation is reported through
 * fail.
 */
#include "sounds/Score.h"

#include "common/Files.h"
#include "common/Rng.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

const double kBeatsPerBar = 4.0;

// Layers a section plays, besides the lead when it has a tune. Crash: a crash cymbal and a
// timpani stroke mark the section's first beat.
enum Layer { Bass = 1, Stabs = 2, Pad = 4, Harmony = 8, Bells = 16, Crash = 32 };

enum class Groove { Call, March, Drive, HalfTime };

enum class Fill { Roll, Snare, Toms };

struct Section {
    const char* chords; // one bar per '|': one chord, or two that share the bar
    const char* tune;   // "note:beats" (rests "r:beats"), bars split by '|'; nullptr for none
    Groove groove;
    int layers;
    Fill fill; // played in the section's last bar
};

// The adjacent literals join into one string of eight bars. Each bar must add up to 4 beats, as
// the first does: .75 + .25 + 1 + .75 + .25 + 1.
const char* const kTheme = "A4:.75 A4:.25 D5:1 D5:.75 E5:.25 F5:1 | F5:1.5 E5:.5 D5:1 Bb4:1 |"
                           "C5:.75 C5:.25 E5:1 G5:1.5 F5:.5 | E5:2 C#5:1 A4:1 |"
                           "A4:.75 A4:.25 D5:1 D5:.75 E5:.25 F5:1 | G5:.75 F5:.25 D5:1 Bb4:1 D5:1 |"
                           "D5:1 Bb4:1 C#5:1 E5:1 | D5:3 r:1";
const char* const kTrio = "F5:1.5 G5:.5 A5:1 F5:1 | G5:1.5 E5:.5 C5:2 |"
                          "D5:.75 E5:.25 F5:1 A5:1 F5:1 | Bb4:1 D5:1 F5:2 |"
                          "A5:1.5 G5:.5 F5:1 C5:1 | E5:.75 F5:.25 G5:1 C5:1 E5:1 |"
                          "F5:1 D5:1 Bb4:1 D5:1 | C#5:1 E5:1 A5:2";
const char* const kBridge = "D5:2 F5:2 | E5:2 G5:2 | F5:1 E5:1 D5:1 F5:1 | E5:3 r:1";
const char* const kCoda = "Bb4:.75 D5:.25 G5:1.5 F5:.5 D5:1 | E5:.75 C#5:.25 A4:1 C#5:1 E5:1 |"
                          "F5:.75 E5:.25 D5:1 A4:1 D5:1 | C#5:1 E5:1 A4:2";

// Sections play in this order, 36 bars in all. A tune needs as many bars as the chords beside it,
// or addTune rejects it.
const Section kSections[] = {
    {"Dm | Dm", nullptr, Groove::Call, 0, Fill::Roll},
    {"Dm | Gm A", nullptr, Groove::March, Bass | Stabs | Crash, Fill::Snare},
    {"Dm | Bb | C | A | Dm | Bb | Gm A | Dm", kTheme, Groove::March, Bass | Stabs | Crash, Fill::Snare},
    {"F | C | Dm | Bb | F | C | Bb | A", kTrio, Groove::Drive, Bass | Pad | Crash, Fill::Snare},
    {"Dm | Bb | C | A | Dm | Bb | Gm A | Dm", kTheme, Groove::Drive, Bass | Stabs | Harmony | Bells | Crash,
     Fill::Snare},
    {"Bb | C | Dm | A", kBridge, Groove::HalfTime, Bass | Pad | Crash, Fill::Roll},
    {"Gm | A | Dm | A", kCoda, Groove::Drive, Bass | Stabs | Harmony | Crash, Fill::Toms},
};

// Sixteen steps a bar: 'X' accent, 'x' soft, '.' nothing.
struct DrumPattern {
    const char* kick;
    const char* snare;
    const char* hiHat;
    const char* timpani;
};

DrumPattern patternFor(Groove g) {
    switch (g) {
    case Groove::Call:
        return {"X.......X.......", "X..xX..xX.xxX..x", "................", "X.......X...X..."};
    case Groove::March:
        return {"X.......X.......", "....X..x....X.x.", "x.x.x.x.x.x.x.x.", "................"};
    case Groove::Drive:
        return {"X.....x.X.....x.", "....X..x.x..X..x", "xxxxxxxxxxxxxxxx", "................"};
    case Groove::HalfTime:
        return {"X..........x....", "........X.......", "x...x...x...x...", "X.......x......."};
    }
    return {"", "", "", ""};
}

// Text after the last separator counts as a part, but a trailing separator adds no empty one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// "C", "C#", "Bb" at the start of text: pitch class 0..11; pos moves past the name.
int pitchClass(const std::string& text, size_t& pos) {
    static const int natural[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') fail("bad note name: " + text);
    // A flat lowers and a sharp raises the natural by one: "Bb" is 11 - 1 = 10. Adding 12 before
    // the modulo below keeps "Cb" from going negative; it becomes 11.
    int pc = natural[text[pos++] - 'A'];
    if (pos < text.size() && text[pos] == '#')
        ++pc, ++pos;
    else if (pos < text.size() && text[pos] == 'b')
        --pc, ++pos;
    return (pc + 12) % 12;
}

struct Chord {
    int root; // pitch class
    bool minor;
    // Root, third and fifth, wrapped into 0..11: "Dm" gives 2, 5, 9 and "A" gives 9, 1, 4.
    std::vector<int> pitchClasses() const { return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12}; }
};

// Only an 'm' right after the root is looked at; without it the chord is major.
Chord parseChord(const std::string& name) {
    size_t pos = 0;
    const int root = pitchClass(name, pos);
    return {root, pos < name.size() && name[pos] == 'm'};
}

struct TimedChord {
    double beatInBar;
    Chord chord;
};

using Bar = std::vector<TimedChord>; // one or two chords

std::vector<Bar> parseChords(const char* text) {
    std::vector<Bar> bars;
    for (const std::string& bar : split(text, '|')) {
        const std::vector<std::string> names = words(bar);
        if (names.empty() || names.size() > 2) fail("a bar needs one or two chords: " + bar);
        Bar chords;
        // Chords share the bar equally, so in "Gm A" the first starts at beat 0 and the second at
        // beat 2.
        const double each = kBeatsPerBar / double(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            chords.push_back({each * double(i), parseChord(names[i])});
        bars.push_back(chords);
    }
    return bars;
}

// The lowest pitch of a pitch class at or above floor.
int placeAbove(int pc, int floor) {
    // The double modulo copes with the negative remainder when pc is below floor: for pc 2 and
    // floor 33, -31 % 12 is -7, which becomes 5 and gives pitch 38.
    return floor + ((pc - floor) % 12 + 12) % 12;
}

// Each tone is placed separately in the octave from floor upwards, so chords keep one register and
// change inversion instead of jumping. Dm above 57 becomes 57, 62, 65, with its fifth lowest.
std::vector<int> voice(const Chord& c, int floor) {
    std::vector<int> pitches;
    for (int pc : c.pitchClasses())
        pitches.push_back(placeAbove(pc, floor));
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

class Composer {
public:
    Composer() : rng(0x3A27C5) {}

    // Appends to the member score without clearing it, so each Composer is good for one call.
    Score compose() {
        score.beatsPerMinute = 128.0;
        double beat = 0.0;
        for (const Section& s : kSections)
            beat = addSection(s, beat);
        score.totalBeats = beat;
        return score;
    }

private:
    double addSection(const Section& s, double start) {
        const auto bars = parseChords(s.chords);
        if (s.tune) addTune(s, start, bars);
        for (size_t b = 0; b < bars.size(); ++b) {
            const double barStart = start + kBeatsPerBar * double(b);
            // A chord lasts its even share of the bar: 4 beats alone, 2 when paired.
            const double beats = kBeatsPerBar / double(bars[b].size());
            for (const TimedChord& c : bars[b])
                addAccompaniment(s, barStart + c.beatInBar, beats, c.chord);
            const bool last = b + 1 == bars.size();
            // The last bar stops after 12 steps, which is 3 beats, so the fill has the fourth to
            // itself. A bar with two chords takes its timpani notes from the first.
            addDrums(s.groove, barStart, last ? 12 : 16, bars[b][0].chord);
            if (last) addFill(s.fill, barStart);
        }
        // These hits sit at the section's start but are appended after its other drums, so the
        // drum list is not sorted by time.
        if (s.layers & Crash) {
            hit(start, Drum::Crash, 1.0f);
            hit(start, Drum::Timpani, 0.9f, placeAbove(bars[0][0].chord.root, 33));
        }
        return start + kBeatsPerBar * double(bars.size());
    }

    // Each note's beat is the sum of the lengths before it in the bar. Rests advance that sum
    // without adding a note, and lowercase 'r' cannot clash with the uppercase note names.
    void addTune(const Section& s, double start, const std::vector<Bar>& chords) {
        const std::vector<std::string> bars = split(s.tune, '|');
        if (bars.size() != chords.size()) fail("tune and chords differ in bars");
        for (size_t b = 0; b < bars.size(); ++b) {
            double at = 0.0;
            for (const std::string& w : words(bars[b])) {
                const size_t colon = w.find(':');
                if (colon == std::string::npos) fail("note without length: " + w);
                const double beats = std::stod(w.substr(colon + 1));
                const double beat = start + kBeatsPerBar * double(b) + at;
                if (w[0] != 'r')
                    addMelodyNote(s, beat, beats, parsePitch(w.substr(0, colon)), chordAt(chords[b], at));
                at += beats;
            }
            // The tolerance allows for lengths that have no exact binary form; the quarter-beat
            // multiples used in the tunes add up exactly.
            if (std::fabs(at - kBeatsPerBar) > 1e-9)
                fail("a bar of the tune does not fill 4 beats: " + bars[b]);
        }
    }

    static int parsePitch(const std::string& name) {
        size_t pos = 0;
        const int pc = pitchClass(name, pos);
        if (pos >= name.size()) fail("note without octave: " + name);
        const int octave = name[pos] - '0';
        // MIDI numbering, where octave 4 starts at 60: "A4" is 12 * 5 + 9 = 69. The octave is read
        // as a single digit.
        return 12 * (octave + 1) + pc;
    }

    // Picks the last chord that has started by this beat. In the theme's bar over "Gm A", the C#5
    // at beat 2 already belongs to A.
    static const Chord& chordAt(const Bar& bar, double beatInBar) {
        const Chord* c = &bar[0].chord;
        for (const TimedChord& t : bar)
            if (beatInBar >= t.beatInBar) c = &t.chord;
        return *c;
    }

    void addMelodyNote(const Section& s, double beat, double beats, int pitch, const Chord& chord) {
        // The exact comparison works because beats are multiples of 0.25, which doubles hold
        // without rounding.
        const bool onBeat = std::fmod(beat, 1.0) == 0.0;
        const float velocity = float((onBeat ? 0.9 : 0.75) * rng.range(0.94, 1.0));
        score.lead.push_back({beat, beats, pitch, velocity});
        // Bells double the tune an octave up, and they and the harmony reuse its velocity, so the
        // voices keep the same accents.
        if (s.layers & Bells) score.bells.push_back({beat, beats, pitch + 12, velocity});
        if (s.layers & Harmony) score.harmony.push_back({beat, beats, harmonyUnder(pitch, chord), velocity});
    }

    // The highest tone of the chord at least a minor third below the tune.
    static int harmonyUnder(int pitch, const Chord& chord) {
        // Stepping down meets every pitch class within twelve steps, so the search ends. For D5
        // (74) over Dm it starts at 71 and stops at 69, the A below.
        for (int p = pitch - 3;; --p)
            for (int pc : chord.pitchClasses())
                if (p % 12 == pc) return p;
    }

    void addAccompaniment(const Section& s, double beat, double beats, const Chord& chord) {
        if (s.layers & Bass) addBass(s.groove, beat, beats, chord);
        if (s.layers & Stabs)
            for (double b = 1.0; b < beats; b += 2.0)
                score.stabs.push_back({beat + b, 0.4, voice(chord, 57), 0.8f});
        if (s.layers & Pad) score.pads.push_back({beat, beats, voice(chord, 53), 0.7f});
    }

    // Root and fifth: "oom" on the strong beats in the march, driving eighths elsewhere.
    void addBass(Groove g, double beat, double beats, const Chord& chord) {
        const int root = placeAbove(chord.root, 33), fifth = root + 7;
        if (g == Groove::Drive) {
            // Eight eighths cover one bar, so a chord must not exceed 4 beats. A half-bar chord
            // plays only the first four and never reaches the fifth.
            const int line[] = {root, root, root + 12, root, fifth, fifth, root + 12, fifth};
            for (int i = 0; i < int(beats * 2.0); ++i)
                score.bass.push_back({beat + 0.5 * i, 0.4, line[i], i % 2 == 0 ? 0.9f : 0.65f});
        } else if (g == Groove::HalfTime) {
            score.bass.push_back({beat, beats - 0.1, root, 0.8f});
        } else {
            // A full bar gets the root, then the fifth two beats later; a half-bar chord gets the
            // root alone.
            for (double b = 0.0; b < beats; b += 2.0)
                score.bass.push_back({beat + b, 0.9, b == 0.0 ? root : fifth, 0.9f});
        }
    }

    // One bar of the groove, cut short to leave room for a fill; timpani play root then fifth.
    void addDrums(Groove g, double barStart, int steps, const Chord& chord) {
        const int timpani[2] = {placeAbove(chord.root, 33), placeAbove((chord.root + 7) % 12, 33)};
        const DrumPattern p = patternFor(g);
        const std::pair<const char*, Drum> rows[] = {
            {p.kick, Drum::Kick}, {p.snare, Drum::Snare}, {p.hiHat, Drum::HiHat}, {p.timpani, Drum::Timpani}};
        for (const auto& [row, drum] : rows)
            for (int i = 0; i < steps; ++i) {
                if (row[i] == '.') continue;
                // Accents are full strength; soft strokes get 0.6 on a beat and 0.42 between
                // beats.
                const float velocity = row[i] == 'X' ? 1.0f : (i % 4 == 0 ? 0.6f : 0.42f);
                // Steps 0 to 7 take the root and 8 to 15 the fifth; the pitch is passed for every
                // row.
                hit(barStart + 0.25 * i, drum, velocity, timpani[i / 8]);
            }
    }

    // The last beat of a section: a snare run, a rising roll, or timpani falling to the tonic.
    void addFill(Fill f, double barStart) {
        const double beat = barStart + 3.0;
        if (f == Fill::Roll) {
            // Eight strokes, an eighth of a beat apart, rise from 0.3 to 0.93 before the random
            // scaling in hit.
            for (int i = 0; i < 8; ++i)
                hit(beat + 0.125 * i, Drum::Snare, 0.3f + 0.09f * i);
        } else if (f == Fill::Snare) {
            for (int i = 0; i < 4; ++i)
                hit(beat + 0.25 * i, Drum::Snare, 0.55f + 0.15f * i);
        } else {
            // D, A, G, D, down one octave. After the coda's closing A chord this leads back to the
            // D minor that opens the loop.
            const int falling[] = {50, 45, 43, 38};
            for (int i = 0; i < 4; ++i)
                hit(beat + 0.25 * i, Drum::Timpani, 0.7f + 0.1f * i, falling[i]);
        }
        // Every kind of fill gets this kick, since the bar's own pattern has stopped by then.
        hit(beat, Drum::Kick, 0.8f);
    }

    // pitch matters to the timpani only.
    void hit(double beat, Drum drum, float velocity, int pitch = 38) {
        // The random factor only lowers the velocity, by up to 7%, so callers' values act as upper
        // limits.
        score.drums.push_back({beat, drum, float(velocity * rng.range(0.93, 1.0)), pitch});
    }

    Rng rng;
    Score score;
};

} // namespace

// A new Composer each time starts with an empty score and a freshly seeded generator, so repeated
// calls give the same march.
Score composeMarch() {
    return Composer().compose();
}
