/*
 * Builds the GUI in a temporary folder with a font of solid blocks and checks it through widget
 * state, the events a recording listener collects, and pixels read back after a draw. Most tests
 * share a fixture that opens the GL window before it builds; those that need other build arguments
 * or no font build a Gui of their own. At full size a block is 0.01 of the screen wide and 0.02
 * high, and a space is a block too, so a line's extent follows from its character count. Text
 * colours are added onto what lies below, which is where the expected sums in the pixel checks
 * come from.
 */
#include "game/gui/Gui.h"

#include "GlfBytes.h"
#include "RecordingListener.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// A built GUI whose font is the solid test font, so drawn text covers known rectangles.
class BuiltGui : public ::testing::Test {
protected:
    void SetUp() override {
        // The window has to exist before build, which loads the font into a GL texture. The check
        // is fatal, so no test body runs without a window.
        ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
        dir.write("data/font.glf", solidFontBytes());
        // The font's path is relative to the current folder, so the change of folder has to span
        // the build. It ends with SetUp; a test that builds again must enter the folder itself.
        ScopedChdir inDir(dir.path());
        gui.build(&listener);
    }

    Widget* focus() const { return gui.getRoot().getFocus(); }
    Widget* menu() const { return gui.getMainMenu(); }
    Widget* bar() const { return gui.getDebugLabel(); }
    Widget* roomCodePanel() const { return gui.getRoomCodePanel(); }
    // The pixel at a GUI screen position (0 to 1 on both axes).
    static Pixel at(float x, float y) {
        // The fraction is cut to a whole pixel, with y counted upwards from the bottom edge. Both
        // values must stay below 1, since 1 itself would name the column or row just past the last
        // one.
        return GlWindow::readPixel(int(x * GlWindow::width), int(y * GlWindow::height));
    }

    TempDir dir;
    // Declared before gui and so destroyed after it, because build hands gui this object's
    // address.
    RecordingListener listener;
    Gui gui;
};

TEST_F(BuiltGui, StartsOnTheMainMenuWithTheFirstItemHighlighted) {
    EXPECT_EQ(focus(), menu()) << "the main menu holds the focus";
    EXPECT_TRUE(gui.getMainMenu()->visible && gui.getMainMenu()->active) << "the menu is visible and active";
    EXPECT_EQ(gui.getMainMenu()->getSelected(), 0u) << "the first item is selected";
    EXPECT_EQ(gui.getMainMenu()->item(0).colour, gui.getMainMenu()->highlight)
        << "the first item is highlighted";
    EXPECT_TRUE(gui.getDebugLabel()->visible) << "the message bar is visible";
    EXPECT_FALSE(gui.getDebugLabel()->active) << "the message bar gave up the focus";
    EXPECT_FALSE(gui.getCreditsPanel()->visible) << "the credits panel is hidden";
    EXPECT_FALSE(gui.getHowToPanel()->visible) << "the how-to-play panel is hidden";
    EXPECT_TRUE(gui.getRoot().getFont().hasGlyphs()) << "the font was loaded from data/font.glf";
}

TEST_F(BuiltGui, RegistersEveryWidgetInDrawingOrder) {
    // The widgets drawn later lie over the earlier ones, so this list also fixes what covers what.
    // A widget added to the GUI needs its place here, and its position becomes its id.
    const std::vector<Widget*> expected = {
        gui.getDebugLabel(),    gui.getCreditsPanel(), gui.getHowToPanel(), gui.getMainMenu(),
        gui.getSpeechLabel(0),  gui.getSpeechLabel(1), gui.getMapLabel(),   gui.getWebLabel(),
        gui.getAmmoLabel(0),    gui.getAmmoLabel(1),   gui.getScoreLabel(), roomCodePanel(),
        gui.getSettingsPanel(), gui.getRoomLine()};
    // Whole lists of pointers are compared, so a widget that is missing, registered twice or out
    // of place fails here.
    EXPECT_EQ(gui.getRoot().getWidgets(), expected) << "registration order is drawing order";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i]->id, int(i)) << "ids follow registration";
}

// A room that waits keeps its code on a line of its own, under the message bar beside the score
// and ending left of the web label; an empty code hides it.
TEST_F(BuiltGui, TheRoomLineShowsACodeUnderTheBarLeftOfTheWebLabel) {
    EXPECT_FALSE(gui.getRoomLine()->visible) << "hidden until a room waits";
    gui.setRoomLine("7KQ3XA");
    // A reference to the live widget, not a copy, so the last check below sees the label hidden
    // again.
    const BoxedLabel& line = *gui.getRoomLine();
    EXPECT_TRUE(line.visible);
    EXPECT_STREQ(line.getText(), "Oda kodu: 7KQ3XA");
    // The prefix and code make 16 characters, about 0.16 of the screen in the solid font, so a box
    // sized for an empty text would fail this.
    EXPECT_GT(line.box.width, 0.1f) << "its box holds the line";
    EXPECT_LE(line.x + line.box.width, gui.getWebLabel()->x);
    EXPECT_FLOAT_EQ(line.y, gui.getScoreLabel()->y);
    gui.setRoomLine("");
    EXPECT_FALSE(line.visible);
}

TEST_F(BuiltGui, MenuAndPanelsHoldTheirTexts) {
    const char* items[] = {"Bombayla Zapra!", "Roketle Zapra!", "Harita Degistir",
                           "Nasi oynicam?",   "Kim yapti?",     "Cikis"};
    // Fatal, because the loop below indexes the items and must not run past a shorter menu.
    ASSERT_EQ(gui.getMainMenu()->itemCount(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(gui.getMainMenu()->item(i).getText(), items[i]) << "menu item " << i;

    const auto& credits = gui.getCreditsPanel()->getChildren();
    ASSERT_EQ(credits.size(), 8u);
    // The cast is unchecked: it relies on the child at this index being a Label, so a change in
    // the order of the panel's children has to be followed here.
    const Label& author = static_cast<const Label&>(*credits[1]);
    EXPECT_STREQ(author.getText(), "Zapra ekibi") << "the credits name the team";
    EXPECT_EQ(author.colour, (Colour{1, 0, 0})) << "the author's name is red";
    // Children are placed relative to the panel's top left corner. With the credits box starting
    // at 0.62 and topping out at 0.6, the name lands at 0.62 + 0.03 = 0.65 and 0.6 - 0.05 = 0.55.
    EXPECT_FLOAT_EQ(author.x, 0.03f);
    EXPECT_FLOAT_EQ(author.y, -0.05f);
    EXPECT_STREQ(static_cast<const Label&>(*credits[7]).getText(), "credits.txt");

    const auto& howTo = gui.getHowToPanel()->getChildren();
    ASSERT_EQ(howTo.size(), 8u);
    EXPECT_STREQ(static_cast<const Label&>(*howTo[3]).getText(), "w, s, a, d + space");
    EXPECT_STREQ(static_cast<const Label&>(*howTo[7]).getText(), "arada sirada bonus cikar");
    EXPECT_STREQ(gui.getDebugLabel()->getText(), "debugLabel()");
}

TEST_F(BuiltGui, EachPlayersKeyLineOnTheHowToPanelCanBeReplaced) {
    const auto& howTo = gui.getHowToPanel()->getChildren();
    gui.setHowToKeys(0, "j, k, i, l + b");
    gui.setHowToKeys(1, "keypad 4 6 8 5 + 0");
    // There are two players, 0 and 1. Any other index must be ignored rather than written to some
    // line of the panel.
    gui.setHowToKeys(2, "nobody's");
    EXPECT_STREQ(static_cast<const Label&>(*howTo[3]).getText(), "j, k, i, l + b") << "blue's line";
    EXPECT_STREQ(static_cast<const Label&>(*howTo[1]).getText(), "keypad 4 6 8 5 + 0") << "red's line";
    for (size_t i : {0u, 2u, 4u, 5u, 6u, 7u})
        EXPECT_STRNE(static_cast<const Label&>(*howTo[i]).getText(), "nobody's") << "line " << i << " stays";
}

// The panel spans 0.62..0.94; red's key line starts at 0.65 and hangs from 0.55. Each solid
// glyph is 0.01 wide at full size, so 60 of them would run off the screen.
TEST_F(BuiltGui, AKeyLineTooLongForTheHowToPanelIsDrawnSmallerInsideIt) {
    // Unsqueezed, the text would be 60 * 0.01 = 0.6 wide and end at 0.65 + 0.6 = 1.25. To end
    // inside the panel at 0.94 it has to shrink to less than half its size.
    gui.setHowToKeys(1, std::string(60, 'x').c_str());
    gui.setHowToKeys(0, "j, k, i, l + b");
    gui.showHowToPlay(true);
    gui.draw();
    // Glyphs hang from the label's top, and squeezed ones are only about 0.009 high, so the sample
    // is taken just 0.003 below the top at 0.55. A lower one could miss the text.
    EXPECT_EQ(at(0.92f, 0.547f).r, 255) << "the squeezed line reaches near the panel's right edge";
    EXPECT_EQ(at(0.935f, 0.547f).r, 51) << "and leaves the box's margin green";
    for (float x : {0.95f, 0.99f})
        EXPECT_EQ(at(x, 0.547f).r, 0) << "nothing of it right of the panel, at " << x;
    // The size is worked out for each line by itself: blue's 14 characters take 0.14 and fit,
    // whatever happened to red's line.
    const auto& howTo = gui.getHowToPanel()->getChildren();
    EXPECT_FLOAT_EQ(static_cast<const Label&>(*howTo[3]).scale, 1) << "a line that fits keeps its size";
}

TEST_F(BuiltGui, ArrowsAndReturnReachTheListenerFromTheMenu) {
    gui.keyDown(SDLK_DOWN);
    gui.keyDown(SDLK_DOWN);
    gui.keyDown(SDLK_RETURN);
    // The arrows count too, as events with code None, so the choice is the third event and not the
    // first.
    ASSERT_EQ(listener.events.size(), 3u) << "every key reaches the listener";
    EXPECT_EQ(listener.events[0].code, GuiEventCode::None) << "an arrow answers None";
    EXPECT_EQ(listener.events[2].code, GuiEventCode::ListChoose);
    EXPECT_EQ(listener.events[2].sender, menu()) << "the main menu is the sender";
    EXPECT_EQ(listener.events[2].index, 2) << "two downs then return choose item 2";
}

// With a relay in config.ini the menu offers online rooms before its last item, in either language.
TEST(GuiWithOnlineRooms, OffersHostJoinAndWatchBeforeTheLastItem) {
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen());
    TempDir dir;
    dir.write("data/font.glf", solidFontBytes());
    ScopedChdir inDir(dir.path());
    const struct {
        Language language;
        // Both menus must give nine entries; an empty string marks an item that is not compared.
        const char* items[9];
    } menus[] = {
        {Language::Turkish,
         {"Bombayla Zapra!", "Roketle Zapra!", "Harita Degistir", "Nasi oynicam?", "Kim yapti?",
          "Cevrimici oda ac", "Odaya katil", "Odayi izle", "Cikis"}},
        {Language::English,
         {"", "", "", "", "", "Host an online room", "Join a room", "Watch a room", "Exit"}},
    };
    for (const auto& menu : menus) {
        RecordingListener listener;
        Gui gui;
        // The third argument asks for the online rooms. They go in before the exit item, so that
        // one moves from index 5 to 8.
        gui.build(&listener, menu.language, true);
        ASSERT_EQ(gui.getMainMenu()->itemCount(), 9u);
        for (int i = 0; i < 9; ++i) {
            if (!menu.items[i][0]) continue; // the English game's first five are tested elsewhere
            EXPECT_STREQ(gui.getMainMenu()->item(i).getText(), menu.items[i]) << i;
        }
        // The plain six-item box runs from 0.33 to 0.63, a height of 0.3; nine items need the box
        // to grow with them.
        EXPECT_GT(gui.getMainMenu()->getBackground().box.height, 0.3f) << "the box holds nine items";
    }
}

// Asked for, the menu offers the game settings after the map's item, in either language; its
// choices are named by their texts' ids, whatever the items shown.
TEST(GuiWithSettings, OffersTheGameSettingsAfterTheMapsItem) {
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen());
    TempDir dir;
    dir.write("data/font.glf", solidFontBytes());
    ScopedChdir inDir(dir.path());
    for (const auto& menu :
         {std::pair{Language::Turkish, "Oyun Ayarlari"}, std::pair{Language::English, "Game settings"}}) {
        RecordingListener listener;
        Gui gui;
        // Online rooms are off and settings on, which gives the six plain items and one more at
        // index 3.
        gui.build(&listener, menu.first, false, true);
        ASSERT_EQ(gui.getMainMenu()->itemCount(), 7u);
        EXPECT_STREQ(gui.getMainMenu()->item(3).getText(), menu.second);
        EXPECT_STREQ(gui.getSettingsPanel()->title().getText(), menu.second) << "the panel's title";
        // The new item pushes the later ones down by one: index 3 is the settings here but the
        // how-to-play item in the plain menu below. Code that handles a choice therefore has to go
        // by the text id, not by the index.
        EXPECT_EQ(gui.mainMenuItem(3), TextId::MenuSettings);
        EXPECT_EQ(gui.mainMenuItem(4), TextId::MenuHowToPlay);
        EXPECT_EQ(gui.mainMenuItem(6), TextId::MenuExit);
        // With seven items the last index is 6. An index past the end answers Count instead of
        // reading beyond the list.
        EXPECT_EQ(gui.mainMenuItem(7), TextId::Count) << "past the last item";
    }
    RecordingListener listener;
    Gui plain;
    plain.build(&listener);
    EXPECT_EQ(plain.mainMenuItem(3), TextId::MenuHowToPlay) << "not asked for, the menu is as ever";
}

// The game's GUI lives as long as the process: built again (a second game in it), it holds only
// the new widgets, every one alive, the font in the texture it had, and the menu takes the focus
// as at the first build.
TEST_F(BuiltGui, BuiltAgainItHoldsOnlyItsNewWidgets) {
    // Taken before the second build, to compare with afterwards; widgets left over from the first
    // build would make the count grow.
    const size_t once = gui.getRoot().getWidgets().size();
    const GLuint fontTexture = gui.getRoot().getFont().textureName();
    // The fixture's own change of folder ended with SetUp, and the second build reads the font
    // file again.
    ScopedChdir inDir(dir.path());
    gui.build(&listener);
    EXPECT_EQ(gui.getRoot().getWidgets().size(), once) << "no widget of the first build is left registered";
    EXPECT_EQ(gui.getRoot().getFont().textureName(), fontTexture) << "no texture name is taken anew";
    gui.update(0.1f); // reaches every registered widget: a freed one is a fault here
    EXPECT_EQ(focus(), menu()) << "the new main menu holds the focus";
}

// The room code's field takes the menu's place and every key, and gives them back on leaving.
TEST_F(BuiltGui, TheRoomCodeFieldTakesTheKeysInPlaceOfTheMenu) {
    EXPECT_FALSE(gui.roomCodeShown());
    gui.showRoomCode(true);
    EXPECT_TRUE(gui.roomCodeShown());
    EXPECT_FALSE(gui.getMainMenu()->visible);
    // Return ends the entry and adds no character, so three of the four keys end up in the text
    // and the last one gives the TextEnter event.
    for (SDLKey key : {SDLK_7, SDLK_k, SDLK_q, SDLK_RETURN})
        gui.keyDown(key);
    EXPECT_STREQ(gui.getRoomCodeField()->getText(), "7kq");
    ASSERT_FALSE(listener.events.empty());
    EXPECT_EQ(listener.events.back().code, GuiEventCode::TextEnter);
    EXPECT_EQ(listener.events.back().sender, gui.getRoomCodeField());
    gui.showRoomCode(false);
    EXPECT_EQ(focus(), menu()) << "the menu is back with the focus";
    // Showing the field again must clear it, or the code typed the last time would stand before
    // the new one.
    gui.showRoomCode(true);
    EXPECT_STREQ(gui.getRoomCodeField()->getText(), "") << "a new code starts empty";
}

TEST_F(BuiltGui, ToggleMainMenuHidesAndBringsBackTheMenu) {
    gui.toggleMainMenu();
    EXPECT_FALSE(gui.getMainMenu()->visible) << "the first toggle hides the menu";
    EXPECT_EQ(focus(), bar()) << "and gives the focus to the message bar";
    gui.toggleMainMenu();
    EXPECT_TRUE(gui.getMainMenu()->visible) << "the second toggle shows the menu";
    EXPECT_EQ(focus(), menu()) << "and gives it the focus back";
}

TEST_F(BuiltGui, ShowMainMenuFalseLeavesTheFocusOnTheMessageBar) {
    gui.showMainMenu(false);
    EXPECT_FALSE(gui.getMainMenu()->visible);
    EXPECT_EQ(focus(), bar());
    // With the menu hidden, the key goes to the message bar, so the listener gets LabelEnter and
    // no menu item is chosen.
    gui.keyDown(SDLK_RETURN);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GuiEventCode::LabelEnter) << "keys now reach the message bar";
}

// Hiding a panel moves the focus to the message bar even while the menu is still visible, so
// showing the menu's keys again is a separate step for the caller.
TEST_F(BuiltGui, PanelsShowWithTheFocusAndCloseOntoTheMessageBar) {
    struct {
        const char* name;
        void (Gui::*show)(bool);
        Panel* panel;
    } screens[] = {{"credits", &Gui::showCredits, gui.getCreditsPanel()},
                   {"how to play", &Gui::showHowToPlay, gui.getHowToPanel()}};
    EXPECT_FALSE(gui.getSettingsPanel()->visible) << "the settings panel starts hidden";
    gui.showSettings(true);
    EXPECT_EQ(focus(), gui.getSettingsPanel()) << "the settings panel takes the focus";
    gui.showSettings(false);
    EXPECT_EQ(focus(), bar()) << "and gives it to the message bar";
    for (const auto& screen : screens) {
        (gui.*screen.show)(true);
        EXPECT_TRUE(screen.panel->visible) << "the panel shows: " << screen.name;
        EXPECT_EQ(focus(), screen.panel) << "the panel takes the focus: " << screen.name;
        EXPECT_TRUE(gui.getMainMenu()->visible) << "the menu keeps its visibility: " << screen.name;
        // Earlier keys have left events in the recorder; clearing it makes the single event below
        // belong to this panel.
        listener.events.clear();
        gui.keyDown(SDLK_a);
        ASSERT_EQ(listener.events.size(), 1u);
        EXPECT_EQ(listener.events[0].sender, screen.panel->getChildren().back())
            << "keys go to the panel's last label: " << screen.name;
        (gui.*screen.show)(false);
        EXPECT_FALSE(screen.panel->visible) << "the panel hides: " << screen.name;
        EXPECT_EQ(focus(), bar()) << "the focus goes to the message bar, not the menu: " << screen.name;
    }
}

TEST_F(BuiltGui, AmmoCountersAndMessagesShowTheirTexts) {
    gui.setAmmo(3, 15);
    EXPECT_STREQ(gui.getAmmoLabel(0)->getText(), "x 3");
    EXPECT_STREQ(gui.getAmmoLabel(1)->getText(), "x 15");
    gui.showMessage("Zapra 0.2  -  emberfall'06");
    EXPECT_STREQ(gui.getDebugLabel()->getText(), "Zapra 0.2  -  emberfall'06");
    // A label keeps at most 255 characters; what goes beyond is dropped without an error.
    gui.showMessage(std::string(400, 'm').c_str());
    EXPECT_EQ(std::string(gui.getDebugLabel()->getText()), std::string(255, 'm')) << "a long message is cut";
}

TEST_F(BuiltGui, SpeechShowsANewTextForTenSeconds) {
    gui.update(0.01f);
    EXPECT_FALSE(gui.getSpeechLabel(0)->visible) << "before any speech the labels are hidden";
    gui.setSpeech(4, 2, "", 16, 1.5f, "");
    EXPECT_TRUE(gui.getSpeechLabel(0)->visible) << "the first frame's empty text replaces the placeholder";
    EXPECT_STREQ(gui.getSpeechLabel(0)->getText(), "");
    // Twenty world units span the screen on both axes: 16 / 20 = 0.8 and 1.5 / 20 = 0.075.
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(1)->x, 0.8f) << "world x 16 maps to screen 0.8";
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(1)->y, 0.075f) << "world y 1.5 maps to screen 0.075";

    gui.setSpeech(4, 2, "merhaba", 16, 1.5f, "");
    // Leaves 0.1 of the ten seconds. The same text is then set again, as happens in each frame of
    // a game, and the next 0.2 runs the timer out only if that call did not restart it.
    gui.update(9.9f);
    gui.setSpeech(4, 2, "merhaba", 16, 1.5f, "");
    EXPECT_TRUE(gui.getSpeechLabel(0)->visible) << "still shown after 9.9 seconds";
    gui.update(0.2f);
    EXPECT_FALSE(gui.getSpeechLabel(0)->visible) << "the same text again did not restart the timer";
    gui.setSpeech(4, 2, "merhaba", 16, 1.5f, "");
    EXPECT_FALSE(gui.getSpeechLabel(0)->visible) << "the same text does not show again";
    // Showing again depends on a change of text, not on the timer: the expired text stays hidden
    // until a different one arrives.
    gui.setSpeech(4, 2, "tekrar", 16, 1.5f, "");
    EXPECT_TRUE(gui.getSpeechLabel(0)->visible) << "a different text shows";
    EXPECT_STREQ(gui.getSpeechLabel(0)->getText(), "tekrar");
}

TEST_F(BuiltGui, ALongSpeechTextDoesNotRestartItsTimerEveryFrame) {
    // Longer than the 255 characters a label keeps. Compared uncut with the stored text, it would
    // look new at each call and the line would never go away.
    const std::string longText(300, 's');
    gui.setSpeech(0, 0, longText.c_str(), 0, 0, "");
    gui.update(9.9f);
    gui.setSpeech(0, 0, longText.c_str(), 0, 0, "");
    gui.update(0.2f);
    EXPECT_FALSE(gui.getSpeechLabel(0)->visible) << "the cut text counts as the same text";
}

// The red pixels of a frame with only the speech labels drawn (red's label is red).
int redSpeechPixels(Gui& gui) {
    // Starts from a cleared window, so red pixels of an earlier draw are not counted again.
    GlWindow::resetState();
    // Red text over a green box, such as the menu's or the message bar's, would take on the box's
    // green and fail the test below 64, so these are hidden. They stay hidden after the call, for
    // the rest of the test.
    gui.getDebugLabel()->visible = gui.getMainMenu()->visible = false;
    gui.getMapLabel()->visible = gui.getWebLabel()->visible = false;
    gui.getAmmoLabel(0)->visible = gui.getAmmoLabel(1)->visible = false;
    gui.getSpeechLabel(0)->visible = false;
    gui.draw();
    std::vector<unsigned char> frame(size_t(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    int count = 0;
    // Counts pixels with strong red and little green. White text has full green and is left out.
    for (size_t i = 0; i < frame.size(); i += 4)
        count += frame[i] > 128 && frame[i + 1] < 64;
    return count;
}

struct SpeechPlaceCase {
    const char* what;
    float x, y; // red's position in world units
};

// Red stands at the right, so its line would run off the right edge; every line is moved just
// enough to show whole, and a line that fits keeps its place under its player.
TEST_F(BuiltGui, ASpeechLineStaysWhollyInsideTheWindow) {
    const std::string line(30, 'e'); // 0.3 of the screen in the solid font
    gui.setSpeech(4, 2, "", 5, 10, line.c_str());
    // The pixel count at a place where nothing is cut off is the measure for the others: a line
    // that loses a column or row at an edge gives fewer.
    const int whole = redSpeechPixels(gui);
    ASSERT_GT(whole, 1000) << "the line shows when red stands in the middle";
    // World x 5 gives 5 / 20 = 0.25, and the line ends at 0.25 + 0.3 = 0.55, well inside the
    // window.
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(1)->x, 0.25f) << "a line that fits stays at its player";

    const SpeechPlaceCase cases[] = {
        {"at the right edge", 19.5f, 10}, {"beyond the right edge", 25, 10}, {"low on the ground", 18, 0.1f},
        {"below the bottom", 10, -3},     {"above the top", 10, 30},
    };
    for (const SpeechPlaceCase& c : cases) {
        gui.setSpeech(4, 2, "", c.x, c.y, line.c_str());
        EXPECT_EQ(redSpeechPixels(gui), whole) << "red's whole line shows with red " << c.what;
    }

    // Starts at 16 / 20 = 0.8 for red in an earlier call's terms, but world x 4 is what places
    // blue: 4 / 20 = 0.2, and y 2 / 20 = 0.1.
    gui.setSpeech(4, 2, line.c_str(), 16, 2, "");
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(0)->x, 0.2f) << "blue's line keeps its place";
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(0)->y, 0.1f);
    EXPECT_FLOAT_EQ(gui.getSpeechLabel(1)->scale, 1) << "a line that fits keeps its size";
}

// 150 solid glyphs are 1.5 screens wide at full size.
TEST_F(BuiltGui, ASpeechLineWiderThanTheWindowIsDrawnSmallerInsideIt) {
    const std::string line(150, 'e');
    gui.setSpeech(4, 2, "", 18, 10, line.c_str());
    const Label& red = *gui.getSpeechLabel(1);
    EXPECT_NEAR(red.scale, 1 / 1.5f, 1e-4f) << "squeezed to the window's width";
    EXPECT_FLOAT_EQ(red.x, 0) << "from the left edge";
    // Called for its drawing; the count is not needed, as the pixels are read one by one below.
    redSpeechPixels(gui);
    const float middle = red.y - 0.005f; // the squeezed glyphs hang 0.0133 from the label's top
    for (float x : {0.005f, 0.5f, 0.995f})
        EXPECT_EQ(at(x, middle).r, 255) << "the line covers the window's width, at " << x;
}

struct MapNameCase {
    int glyphs; // solid glyphs, each 0.01 of the screen wide at full size
    // The left edge and the text scale the label should end up with.
    float x, scale;
    const char* what;
};

// The map label starts at 0.8 of the width: a mod's long map name is moved left to end inside
// the screen, and one wider than the screen is drawn smaller from its left edge.
TEST_F(BuiltGui, TheMapsNameShowsWholeAtTheTopRight) {
    const MapNameCase cases[] = {
        {16, 0.8f, 1, "a shipped map's name keeps its place"},
        {20, 0.8f, 1, "a name that just fits keeps its place"},
        {30, 0.7f, 1, "a longer name ends at the right edge"},
        {150, 0, 1 / 1.5f, "a name wider than the screen is squeezed into it"},
    };
    for (const MapNameCase& c : cases) {
        gui.setMapName(std::string(size_t(c.glyphs), 'm').c_str());
        const Label& label = *gui.getMapLabel();
        EXPECT_NEAR(label.x, c.x, 1e-5f) << c.what;
        EXPECT_NEAR(label.scale, c.scale, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(label.y, 0.999f) << c.what << ", at the top";
    }
}

TEST_F(BuiltGui, DrawsTheMenuBoxAndItsHighlightedItemInPlace) {
    gui.draw();
    const Pixel box = at(0.6f, 0.35f);
    // The box colour (0.2, 0.5, 0.2) as bytes: 0.2 * 255 = 51 and 0.5 * 255 = 127.5, read back as
    // 128.
    EXPECT_EQ(box.r, 51) << "the menu box (0.4..0.62, 0.33..0.63) is filled green";
    EXPECT_EQ(box.g, 128);
    EXPECT_EQ(box.b, 51);
    EXPECT_EQ(at(0.63f, 0.35f).g, 0) << "nothing right of the menu box";
    EXPECT_EQ(at(0.6f, 0.32f).g, 0) << "nothing below the menu box";

    // Item 0 hangs from (0.435, 0.599); its text is added onto the green box.
    const Pixel highlighted = at(0.45f, 0.59f);
    // The sum 0.9 * 255 + 51 is about 280 and stops at 255. Green and blue stay below the limit,
    // so they show the addition, with a tolerance of 2 for rounding.
    EXPECT_EQ(highlighted.r, 255) << "the highlighted item adds red 0.9";
    EXPECT_NEAR(highlighted.g, 128 + 51, 2) << "and green 0.2";
    EXPECT_NEAR(highlighted.b, 51 + 51, 2) << "and blue 0.2";
    const Pixel plain = at(0.45f, 0.55f);
    EXPECT_EQ(plain.r, 255) << "item 1 below it is white";
    EXPECT_EQ(plain.g, 255);
    EXPECT_EQ(at(0.42f, 0.59f).r, 51) << "the items start 0.035 inside the box";

    EXPECT_EQ(at(0.75f, 0.45f).g, 0) << "the hidden credits panel is not drawn";
    EXPECT_EQ(at(0.5f, 0.985f).g, 128) << "the message bar runs along the top";
}

TEST_F(BuiltGui, DrawsAShownPanelOverTheScene) {
    gui.showCredits(true);
    gui.draw();
    EXPECT_EQ(at(0.85f, 0.35f).g, 128) << "the credits panel's box (0.62..0.87, 0.33..0.6) is drawn";
    const Pixel author = at(0.66f, 0.54f);
    EXPECT_EQ(author.r, 255) << "the author's name at (0.65, 0.55) adds red";
    // Adding pure red leaves the box's own green of 128 unchanged, so this value means that the
    // text added none.
    EXPECT_EQ(author.g, 128) << "and no green";
}

TEST(GuiWithoutFont, DrawsItsBoxesWithoutText) {
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
    TempDir dir;
    // The folder is empty, so build finds no font file and has to carry on without glyphs.
    ScopedChdir inDir(dir.path());
    Gui gui;
    gui.build(nullptr);
    EXPECT_FALSE(gui.getRoot().getFont().hasGlyphs()) << "no font file, no glyphs";
    gui.draw();
    const Pixel item = GlWindow::readPixel(int(0.45f * 800), int(0.59f * 600));
    EXPECT_EQ(item.r, 51) << "where the first item's text would be, the box shows";
    EXPECT_EQ(item.g, 128);
    gui.keyDown(SDLK_RETURN); // no listener: nothing to receive it, nothing fails
}

TEST(GuiInstance, IsOneObject) {
    EXPECT_EQ(&Gui::instance(), &Gui::instance()) << "every call returns the same GUI";
    // Holds as long as no test in this process builds the shared GUI; the tests above build
    // objects of their own.
    EXPECT_EQ(Gui::instance().getMainMenu(), nullptr) << "nothing is built before build";
}

} // namespace
