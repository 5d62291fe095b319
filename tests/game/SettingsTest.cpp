/*
 * Feeds short config texts to Settings and compares the fields that result, and in most groups the
 * exact warnings too, with a row of expected values. Each group has a table, a parameterised
 * fixture and one test body, so a new case is normally just a new row. Each test builds its own
 * Settings, so no value carries over from one case to the next. The process environment is shared,
 * however: ZAPRA_MAX_FPS can replace the file's frame cap, so the frame cap fixture clears it
 * first and restores it afterwards.
 */
#include "game/Settings.h"

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/WarningLines.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// One config text and the fields expected from it. A key the text leaves out is expected at its
// default, so the rows check defaults as well as parsing.
struct SettingsCase {
    const char* name;
    const char* text;
    int scrw, scrh;
    bool fullscreen;
    const char* host;
    int recvPort, sendPort;
};

// googletest finds this by the argument's type, so it has to stay in the type's own namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

// The second row has no equals signs and still gives 800 x 600, so the sign is optional. For
// fullscreen, 0 is off and 2 is on, while a word such as yes is off.
const SettingsCase settingsCases[] = {
    {"full file",
     "scrw = 1024\nscrh = 768\nfullscreen = 0\nhost = example\nrecv_port = 5001\nsend_port = 5002\n", 1024,
     768, false, "example", 5001, 5002},
    {"fullscreen 2 is on", "scrw 800\nscrh 600\nfullscreen 2\n", 800, 600, true, "localhost", 5001, 5002},
    {"fullscreen starting with a letter is off", "fullscreen = yes\n", 0, 0, false, "localhost", 5001, 5002},
    {"only the size", "scrw = 640\nscrh = 480\n", 640, 480, false, "localhost", 5001, 5002},
    {"third line without value is skipped", "scrw = 640\nscrh = 480\nfullscreen\nhost = peer\n", 640, 480,
     false, "peer", 5001, 5002},
};

class SettingsFiles : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFiles, EveryLineWithAValueIsTaken) {
    const SettingsCase& c = GetParam();
    TempDir dir;
    Settings settings;
    // The path from c_str() stays valid during the read, because a temporary string lives until
    // the end of the whole expression.
    settings.read(dir.write("config.ini", c.text).c_str());
    EXPECT_EQ(settings.scrw, c.scrw) << c.name;
    EXPECT_EQ(settings.scrh, c.scrh) << c.name;
    EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.name;
    // STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(settings.host, c.host) << c.name;
    EXPECT_EQ(settings.recv_port, c.recvPort) << c.name;
    EXPECT_EQ(settings.send_port, c.sendPort) << c.name;
}

// ValuesIn makes one test from each row, and the last argument generates its name. googletest
// needs those names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, SettingsFiles, ::testing::ValuesIn(settingsCases), CaseName());

// A line without a value, as a hand-edited config.ini may hold: that line is skipped with a
// warning naming it and its number, every other line counts.
struct ValuelessCase {
    const char* name;
    const char* text;
    const char* warnings; // each line follows the file's path and ": "
};

void PrintTo(const ValuelessCase& c, std::ostream* os) {
    *os << c.name;
}

const ValuelessCase valuelessCases[] = {
    {"own keys left empty", "keys_blue =\n", "line 2 (\"keys_blue =\") has no value; it is ignored\n"},
    {"a volume left empty", "# sound\nmusic_volume =\n",
     "line 3 (\"music_volume =\") has no value; it is ignored\n"},
    {"a bare key", "\n\nfullscreen\n", "line 4 (\"fullscreen\") has no value; it is ignored\n"},
    {"two of them", "fullscreen\nmusic_volume =\n",
     "line 2 (\"fullscreen\") has no value; it is ignored\n"
     "line 3 (\"music_volume =\") has no value; it is ignored\n"},
};

class ValuelessLines : public ::testing::TestWithParam<ValuelessCase> {};

TEST_P(ValuelessLines, AreSkippedWithAWarningAndTheRestIsTaken) {
    const ValuelessCase& c = GetParam();
    Settings settings;
    // The pieces are joined as they stand, so each row's text must end in a newline, or scrh would
    // run on into its last line. The good lines on both sides show that reading goes on past the
    // bad one.
    const std::string warnings =
        configWarnings(std::string("scrw = 640\n") + c.text + "scrh = 480\nlanguage = en\n", settings);
    EXPECT_EQ(warnings, c.warnings) << "the line, by its number after the one above it";
    EXPECT_EQ(settings.scrw, 640) << "the line before is taken";
    EXPECT_EQ(settings.scrh, 480) << "the line after is taken";
    EXPECT_EQ(settings.language, Language::English);
    // Checked for all rows, including those that never name music_volume, where the default of 100
    // holds anyway.
    EXPECT_EQ(settings.music_volume, 100) << "an empty value keeps the default";
    EXPECT_STREQ(settings.keys_blue, "") << "and an empty own-keys line today's keys";
}

INSTANTIATE_TEST_SUITE_P(Table, ValuelessLines, ::testing::ValuesIn(valuelessCases), CaseName());

TEST(Settings, MissingFileLeavesEveryFieldAtItsDefault) {
    Settings settings;
    // A path that cannot be opened must leave the object as it was constructed. Only the fields
    // are checked here, not whether anything is printed.
    settings.read("/nonexistent/config.ini");
    EXPECT_EQ(settings.scrw, 0);
    EXPECT_EQ(settings.scrh, 0);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_STREQ(settings.host, "localhost") << "network play's defaults, as the README gives them";
    EXPECT_EQ(settings.recv_port, 5001);
    EXPECT_EQ(settings.send_port, 5002);
}

// The health keys: a start above the ceiling would make players unhurtable, a negative start
// would end the round on its first frame; such values fall back to the defaults with a warning.
struct HealthCase {
    const char* name;
    const char* text;
    // The values expected after any fallback, not those written in the text.
    int start, ceiling;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const HealthCase& c, std::ostream* os) {
    *os << c.name;
}

// The start is judged against the ceiling once the whole file is read: 20 is accepted although
// max_health = 20 comes on a later line and the default ceiling is 10. A bad start falls back to 5
// or to the ceiling if that is lower, so with a ceiling of 3 a start of 9 becomes 3.
const HealthCase healthCases[] = {
    {"missing keys give the defaults", "scrw = 800\n", 5, 10, ""},
    {"in range values are taken", "start_health = 3\nmax_health = 7\n", 3, 7, ""},
    {"start at the ceiling", "start_health = 20\nmax_health = 20\n", 20, 20, ""},
    {"start of zero", "start_health = 0\n", 0, 10, ""},
    {"start above the ceiling", "start_health = 12\nmax_health = 10\n", 5, 10,
     "start_health = 12 is not within 0..10; using 5\n"},
    {"negative start", "start_health = -1\n", 5, 10, "start_health = -1 is not within 0..10; using 5\n"},
    {"ceiling of zero", "max_health = 0\n", 5, 10, "max_health = 0 is not within 1..100; using 10\n"},
    {"huge ceiling", "max_health = 100000\n", 5, 10, "max_health = 100000 is not within 1..100; using 10\n"},
    {"low ceiling caps the default start", "start_health = 9\nmax_health = 3\n", 3, 3,
     "start_health = 9 is not within 0..3; using 3\n"},
};

class HealthSettings : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthSettings, OutOfRangeFallsBackWithAWarning) {
    const HealthCase& c = GetParam();
    Settings settings;
    // configWarnings does two jobs: it fills the settings passed in and returns the warnings as
    // text, so it has to run before the fields are checked.
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.start_health, c.start) << "the health at round start";
    EXPECT_EQ(settings.max_health, c.ceiling) << "the health ceiling";
    // The whole text is compared, so an extra warning fails the case just as a missing one does.
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, HealthSettings, ::testing::ValuesIn(healthCases), CaseName());

// The sound keys: volumes in percent and how the music plays; a bad value warns and takes the
// default, so the game sounds as it always has.
struct SoundCase {
    const char* name;
    const char* text;
    int soundVolume, musicVolume;
    MusicMode music;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

// A bad volume takes the default and is not moved to the nearest limit: -5 gives 100, not 0. A
// number must be whole to its end, so 50.5 is refused and not cut to 50. Words match in either
// case, as LOOP shows.
const SoundCase soundCases[] = {
    {"missing keys give full volume and the music once", "scrw = 800\n", 100, 100, MusicMode::Once, ""},
    {"volumes and a looped music", "sound_volume = 40\nmusic_volume = 0\nmusic = loop\n", 40, 0,
     MusicMode::Loop, ""},
    {"no music", "music = off\n", 100, 100, MusicMode::Off, ""},
    {"music once said outright", "music = once\n", 100, 100, MusicMode::Once, ""},
    {"a volume above 100", "sound_volume = 101\n", 100, 100, MusicMode::Once,
     "sound_volume = 101 is not within 0..100; using 100\n"},
    {"a negative volume", "music_volume = -5\n", 100, 100, MusicMode::Once,
     "music_volume = -5 is not within 0..100; using 100\n"},
    {"a volume that is no number", "music_volume = loud\n", 100, 100, MusicMode::Once,
     "music_volume = loud is not a whole number; using 100\n"},
    {"a volume with a fraction", "music_volume = 50.5\n", 100, 100, MusicMode::Once,
     "music_volume = 50.5 is not a whole number; using 100\n"},
    {"a music word in capitals", "music = LOOP\n", 100, 100, MusicMode::Loop, ""},
    {"an unknown music word", "music = often\n", 100, 100, MusicMode::Once,
     "music = often is not one of once, loop, off; using once\n"},
};

class SoundSettings : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSettings, BadValuesFallBackWithAWarning) {
    const SoundCase& c = GetParam();
    Settings settings;
    const std::string warnings = configWarnings(c.text, settings);
    // Both volumes are checked in each case, so a bad value for one is also shown to leave the
    // other alone.
    EXPECT_EQ(settings.sound_volume, c.soundVolume) << "the sound effects' volume";
    EXPECT_EQ(settings.music_volume, c.musicVolume) << "the music's volume";
    EXPECT_EQ(settings.music, c.music) << "how the music plays";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, SoundSettings, ::testing::ValuesIn(soundCases), CaseName());

} // namespace

namespace {

// The language and the match length: an unknown language speaks Turkish, a match length that is
// negative or no number is endless; each with a warning.
struct MatchCase {
    const char* name;
    const char* text;
    Language language;
    int roundsToWin;
    const char* warnings; // "" for none; each line follows the file's path and ": "
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The range 0..99 includes both ends. A length of 100 falls back to 0, which means endless, and
// not to 99. Where the text says tr or 0 outright, the fields equal the defaults, so the empty
// warning is what shows that the value was understood.
const MatchCase matchCases[] = {
    {"missing keys give Turkish and endless rounds", "scrw = 800\n", Language::Turkish, 0, ""},
    {"English and matches of three", "language = en\nrounds_to_win = 3\n", Language::English, 3, ""},
    {"Turkish said outright, endless said outright", "language = tr\nrounds_to_win = 0\n", Language::Turkish,
     0, ""},
    {"the longest match", "rounds_to_win = 99\n", Language::Turkish, 99, ""},
    {"an unknown language", "language = fr\n", Language::Turkish, 0,
     "language = fr is not one of tr, en; using tr\n"},
    {"a language in capitals", "language = EN\n", Language::English, 0, ""},
    {"a language in mixed case", "language = Tr\n", Language::Turkish, 0, ""},
    {"a negative match length", "rounds_to_win = -2\n", Language::Turkish, 0,
     "rounds_to_win = -2 is not within 0..99; using 0\n"},
    {"a match length that is no number", "rounds_to_win = three\n", Language::Turkish, 0,
     "rounds_to_win = three is not a whole number; using 0\n"},
    {"a match length with a fraction", "rounds_to_win = 2.5\n", Language::Turkish, 0,
     "rounds_to_win = 2.5 is not a whole number; using 0\n"},
    {"a match too long to show", "rounds_to_win = 100\n", Language::Turkish, 0,
     "rounds_to_win = 100 is not within 0..99; using 0\n"},
};

class MatchSettings : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSettings, BadValuesFallBackWithAWarning) {
    const MatchCase& c = GetParam();
    Settings settings;
    // The language setting does not change the warnings: they are expected in English in the rows
    // that end up with Turkish too.
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.language, c.language) << "the language the game speaks";
    EXPECT_EQ(settings.rounds_to_win, c.roundsToWin) << "the rounds that win a match";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, MatchSettings, ::testing::ValuesIn(matchCases), CaseName());

} // namespace

namespace {

// The effects' resolution: half unless full is asked for; anything else warns and stays half.
struct EffectsCase {
    const char* name;
    const char* text;
    // 1 for full and 0 for half, compared directly with effects_full.
    int effectsFull;
    const char* warnings;
};

// HALF and quarter both end at 0; only the warning tells a word that was recognised from one that
// fell back.
const EffectsCase effectsCases[] = {
    {"half when not named", "scrw = 800\n", 0, ""},
    {"full asked for", "effects = full\n", 1, ""},
    {"half said outright", "effects = HALF\n", 0, ""},
    {"an unknown word", "effects = quarter\n", 0, "effects = quarter is not one of half, full; using half\n"},
};

class EffectsSettings : public ::testing::TestWithParam<EffectsCase> {};

TEST_P(EffectsSettings, ReadsTheResolutionOrFallsBackToHalf) {
    const EffectsCase& c = GetParam();
    Settings settings;
    // Settings is built anew for each row, so a 1 left by the "full" row cannot reach the rows
    // after it.
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.effects_full, c.effectsFull) << "1 when the effects are drawn at every pixel";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

INSTANTIATE_TEST_SUITE_P(Table, EffectsSettings, ::testing::ValuesIn(effectsCases), CaseName());

} // namespace

namespace {

// The frame cap: the key, and the environment's ZAPRA_MAX_FPS in its place when set.
struct FrameCapCase {
    const char* name;
    const char* text;
    const char* environment; // nullptr: not set
    int maxFps;
    // A complaint about the variable starts with "environment: " in place of the file's path.
    const char* warnings;
};

// The variable's fallback is the file's cap, not 0: with max_fps = 30, "lots" warns and keeps 30.
// "0" is a real value and lifts the cap, while an empty variable counts as not set and gives no
// warning.
const FrameCapCase frameCapCases[] = {
    {"no cap when not named", "scrw = 800\n", nullptr, 0, ""},
    {"a cap from the file", "max_fps = 30\n", nullptr, 30, ""},
    {"the highest cap", "max_fps = 1000\n", nullptr, 1000, ""},
    {"a negative cap", "max_fps = -5\n", nullptr, 0, "max_fps = -5 is not within 0..1000; using 0\n"},
    {"a cap that is no number", "max_fps = fast\n", nullptr, 0,
     "max_fps = fast is not a whole number; using 0\n"},
    {"the environment over the file", "max_fps = 30\n", "45", 45, ""},
    {"the environment lifting the file's cap", "max_fps = 30\n", "0", 0, ""},
    {"a bad environment keeps the file's", "max_fps = 30\n", "lots", 30,
     "environment: ZAPRA_MAX_FPS = lots is not a whole number; using 30\n"},
    {"an empty environment keeps the file's", "max_fps = 30\n", "", 30, ""},
};

// googletest builds a new fixture object for each case, so what is saved here belongs to one case
// only.
class FrameCapSettings : public ::testing::TestWithParam<FrameCapCase> {
protected:
    // The tests' own runs set the variable: each case starts from what it names, and the
    // variable is put back after it.
    void SetUp() override {
        // The value is copied into a string before unsetenv, since the pointer from getenv may not
        // outlive a change to the environment. The comma puts both assignments under the one if.
        if (const char* was = std::getenv("ZAPRA_MAX_FPS")) saved = was, wasSet = true;
        unsetenv("ZAPRA_MAX_FPS");
    }
    // Runs even when the case has failed, so a value set by one row does not leak into later
    // tests. The 1 passed to setenv lets it overwrite what the case left there.
    void TearDown() override {
        if (wasSet)
            setenv("ZAPRA_MAX_FPS", saved.c_str(), 1);
        else
            unsetenv("ZAPRA_MAX_FPS");
    }
    std::string saved;
    // Tells a variable that was not set from one set to an empty string; saved is empty in both
    // cases, but they must be restored differently.
    bool wasSet = false;
};

TEST_P(FrameCapSettings, ReadsTheCapOrFallsBackWithAWarning) {
    const FrameCapCase& c = GetParam();
    // Has to come before the config is read, because the variable is consulted as part of that.
    // With nullptr nothing is set, and SetUp has already removed any outside value.
    if (c.environment) setenv("ZAPRA_MAX_FPS", c.environment, 1);
    Settings settings;
    const std::string warnings = configWarnings(c.text, settings);
    EXPECT_EQ(settings.max_fps, c.maxFps) << "frames a second drawn at most, 0 for no cap";
    EXPECT_EQ(warnings, c.warnings) << "one warning line per bad value";
}

// The cases all change the same process-wide variable, so they rely on running one after another
// within a process.
INSTANTIATE_TEST_SUITE_P(Table, FrameCapSettings, ::testing::ValuesIn(frameCapCases), CaseName());

} // namespace
