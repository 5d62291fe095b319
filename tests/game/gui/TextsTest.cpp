// The game's texts in both languages: every one there, with the same printf conversions, in
// letters the shipped font has, and short enough for the menu and panel they stand in.
#include "game/Texts.h"
#include "game/gui/Gui.h"

#include "engine/resources/DataFile.h"
#include "support/GlWindow.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// The fixture below builds guis[k] in languages[k], so this order also decides which GUI speaks
// which language.
const Language languages[] = {Language::Turkish, Language::English};

// The conversions of a printf format in order ("%d%s"), "%%" left out.
std::string conversions(const char* format) {
    std::string found;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        // Skips flags, width, precision and length letters, so "%02d" and "%d" both give "%d": a
        // translation may pad differently but has to take the same kinds of argument in the same
        // order. The length is dropped too, so "%ld" is not told apart from "%d".
        while (*c && std::string("-+ #0123456789.lhz").find(*c) != std::string::npos)
            ++c;
        found += '%';
        found += *c;
        // A format that ends in the middle of a conversion leaves c on the terminator. Stopping
        // here keeps the loop's own step from walking past the end of the string.
        if (!*c) break;
    }
    return found;
}

// One call site formats either language with the same arguments, so a conversion missing or
// swapped in one of them would make printf read the wrong argument.
TEST(Texts, EveryTextIsThereInBothLanguagesWithTheSameConversions) {
    for (int k = 0; k < Texts::count; ++k) {
        const char* turkish = Texts::of(TextId(k), Language::Turkish);
        const char* english = Texts::of(TextId(k), Language::English);
        ASSERT_NE(turkish, nullptr);
        ASSERT_NE(english, nullptr);
        EXPECT_STRNE(turkish, "") << "text " << k << " in Turkish";
        EXPECT_STRNE(english, "") << "text " << k << " in English";
        EXPECT_EQ(conversions(english), conversions(turkish))
            << "text " << k << ": \"" << english << "\" takes the arguments of \"" << turkish << "\"";
        // Leaves at least 56 characters for what the arguments add.
        EXPECT_LT(std::string(english).size(), 200u)
            << "text " << k << " fits a 255-character line once formatted";
    }
    // Count is one past the last id. The answer is an empty string and not null, so a caller can
    // print it without a check.
    EXPECT_STREQ(Texts::of(TextId::Count, Language::English), "") << "an id out of range has no text";
}

// The credits say what the game is made with: the sound is SDL_mixer's.
TEST(Texts, NoTextNamesASoundLibraryTheGameDoesNotUse) {
    for (Language language : languages)
        for (int k = 0; k < Texts::count; ++k) {
            std::string text = Texts::of(TextId(k), language);
            // Lower case first, so that capitals cannot hide the name. The cast is needed because
            // tolower is undefined for negative values, which a plain char can hold.
            for (char& c : text)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(text.find("fmod"), std::string::npos) << "text " << k << ": " << text;
        }
    EXPECT_STREQ(Texts::of(TextId::CreditsHowAnswer, Language::English), "opengl+sdl+sdl_mixer");
}

// A GUI built in each language with the shipped font.
class BuiltInEachLanguage : public ::testing::Test {
protected:
    // A missing font file skips the tests, while a file that is there but gives no glyphs fails
    // them. Either way the test body does not run, so it can rely on a loaded font.
    void SetUp() override {
        if (!std::ifstream("data/font.glf")) GTEST_SKIP() << "data/font.glf is not there yet";
        ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
        for (int k = 0; k < 2; ++k) {
            guis[k].build(nullptr, languages[k]);
            ASSERT_TRUE(guis[k].getRoot().getFont().hasGlyphs());
        }
    }
    Gui guis[2];
};

TEST_F(BuiltInEachLanguage, EveryCharacterOfEveryTextAndQuoteIsInTheShippedFont) {
    // Both GUIs load the same file, so the first one's font speaks for both.
    const Font& font = guis[0].getRoot().getFont();
    // Looks up one glyph per byte, so a letter stored as several bytes would be checked piece by
    // piece. The cast keeps bytes above 127 from becoming negative codes.
    auto expectDrawable = [&](const std::string& text, const std::string& where) {
        for (char c : text)
            EXPECT_NE(font.glyph(static_cast<unsigned char>(c)), nullptr)
                << where << ": '" << c << "' of \"" << text << "\" has a glyph";
    };
    for (Language language : languages)
        for (int k = 0; k < Texts::count; ++k)
            expectDrawable(Texts::of(TextId(k), language), "text " + std::to_string(k));
    for (const char* path : {"data/quotes.txt", "data/quotes_en.txt"}) {
        std::string quotes;
        ASSERT_TRUE(DataFile::read(path, DataFile::textLimit, quotes)) << path;
        std::istringstream lines(quotes);
        int count = 0;
        // Counts in the loop header, so empty lines count towards the 30 as well.
        for (std::string line; std::getline(lines, line); ++count)
            expectDrawable(line, path);
        EXPECT_GE(count, 30) << path << " gives the players plenty to say";
    }
}

// Each menu item and panel line ends inside its box.
TEST_F(BuiltInEachLanguage, MenuItemsAndPanelLinesFitTheirBoxes) {
    for (const Gui& gui : guis) {
        const Font& font = gui.getRoot().getFont();
        // textWidth answers in font units and fontScale turns them into shares of the screen, the
        // unit the boxes use. This is the width at full size, before any squeezing.
        auto width = [&](const Label& label) { return font.textWidth(label.getText()) * Label::fontScale; };
        const ListMenu& menu = *gui.getMainMenu();
        // Items are placed relative to the box's left edge, so x + width compares directly with
        // the box width. An item at 0.035 in a box 0.22 wide has 0.185 left, which is less than 19
        // characters of 0.01 each.
        for (size_t i = 0; i < menu.itemCount(); ++i)
            EXPECT_LT(menu.item(i).x + width(menu.item(i)), menu.getBackground().box.width)
                << menu.item(i).getText();
        for (const Panel* panel : {gui.getCreditsPanel(), gui.getHowToPanel()})
            for (const Widget* child : panel->getChildren()) {
                const Label& line = static_cast<const Label&>(*child);
                EXPECT_LT(line.x + width(line), panel->box.width) << line.getText();
            }
    }
}

} // namespace
