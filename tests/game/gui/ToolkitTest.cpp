/*
 * Exercises the GUI toolkit from key press to pixel. Tests build widgets as locals, hand their
 * addresses to a GuiRoot or a Panel, send keys, and compare the returned GuiEvent, or what a
 * RecordingListener stored, with the widget's state. A key goes from the root to the focused
 * widget and, inside a panel, on to the child that holds the panel's focus; the answer travels
 * back to the listener. Registration itself moves the focus, so the order of addWidget, addChild
 * and changes to visibility matters. The drawing tests need an open GL window before anything else
 * and judge the frame by single pixels.
 */
#include "game/gui/BoxedLabel.h"
#include "game/gui/ChoiceTable.h"
#include "game/gui/GuiRoot.h"
#include "game/gui/ListMenu.h"
#include "game/gui/MultiLineLabel.h"
#include "game/gui/Panel.h"
#include "game/gui/TextField.h"

#include "GlfBytes.h"
#include "RecordingListener.h"
#include "support/CaseName.h"
#include "support/GlWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Lets the case table hold plain numbers and letters side by side, since C++ has no implicit
// conversion from int to an enum.
SDLKey key(int code) {
    return static_cast<SDLKey>(code);
}

// Items and row names in these tests start out white, so this tells one that got its own colour
// back from one still highlighted.
bool isWhite(const Colour& c) {
    return c == Colour{1, 1, 1};
}

// Traces the id counter: first takes 0, preset keeps its 7 without advancing the counter, so third
// takes 1 and not 2.
TEST(GuiRoot, RegistrationGivesIdsInOrderAndTheFirstWidgetTheFocus) {
    // The root stores the widgets' addresses and does not own them. Locals are destroyed in
    // reverse order, so the labels are gone before the root's destructor runs, and that destructor
    // must not reach into them.
    GuiRoot root;
    Label first("a", 0, 0), preset("b", 0, 0), third("c", 0, 0);
    // Has to happen before addWidget, which hands out an id to a widget that has none yet.
    preset.id = 7;
    root.addWidget(&first);
    root.addWidget(&preset);
    root.addWidget(&third);
    EXPECT_EQ(first.id, 0) << "the first registered widget gets id 0";
    EXPECT_EQ(preset.id, 7) << "a widget keeps an id it already has";
    EXPECT_EQ(third.id, 1) << "ids count only the widgets that had none";
    EXPECT_EQ(root.getFocus(), &first) << "the first widget takes the focus";
    EXPECT_TRUE(first.active) << "the focused widget is active";
    EXPECT_FALSE(third.active) << "later widgets do not take the focus";
    EXPECT_EQ(root.getWidgets(), (std::vector<Widget*>{&first, &preset, &third}))
        << "widgets are kept in order";
}

TEST(GuiRoot, FocusMovesActivityAndShowsAHiddenWidget) {
    GuiRoot root;
    Label first("a", 0, 0), hidden("b", 0, 0);
    root.addWidget(&first);
    root.addWidget(&hidden);
    // Hidden after registration and without the focus, which the first label holds, so the
    // visibility checked below can come only from setFocus.
    hidden.visible = false;
    root.setFocus(&hidden);
    EXPECT_TRUE(hidden.visible) << "taking the focus makes a hidden widget visible";
    EXPECT_TRUE(hidden.active);
    EXPECT_FALSE(first.active) << "the old focus becomes inactive";
    // A null focus is a valid request: the old widget is deactivated and nothing takes its place.
    root.setFocus(nullptr);
    EXPECT_FALSE(hidden.active) << "clearing the focus deactivates the old focus";
}

// No setFocus call is needed here, because registering the label as the first widget already gave
// it the focus. The key goes to the label, and the event it answers with goes to the listener.
TEST(GuiRoot, EveryKeyReachesTheListenerOnlyWhileTheRootIsVisible) {
    GuiRoot root;
    RecordingListener listener;
    root.setListener(&listener);
    Label label("a", 0, 0);
    root.addWidget(&label);
    root.keyDown(SDLK_RETURN);
    root.keyDown(SDLK_a);
    // Asserted, not just expected, because the lines below index the first two events.
    ASSERT_EQ(listener.events.size(), 2u) << "each key gives one event";
    EXPECT_EQ(listener.events[0].code, GuiEventCode::LabelEnter) << "return on a label";
    EXPECT_EQ(listener.events[1].code, GuiEventCode::LabelKey) << "another key on a label";
    EXPECT_EQ(listener.events[1].sender, &label) << "the focused label is the sender";

    root.setVisible(false);
    root.keyDown(SDLK_RETURN);
    // The count stays at the two events from before, so the hidden root dropped the key instead of
    // passing it on.
    EXPECT_EQ(listener.events.size(), 2u) << "a hidden root delivers no keys";
}

// Takes away one end of the key's path at a time: first a listener without a focused widget, then
// a focused widget without a listener.
TEST(GuiRoot, KeysWithoutAFocusOrListenerGoNowhere) {
    GuiRoot root;
    RecordingListener listener;
    root.setListener(&listener);
    root.keyDown(SDLK_RETURN);
    EXPECT_TRUE(listener.events.empty()) << "no event without a focused widget";
    Label label("a", 0, 0);
    // The listener is removed before the label is added, so the second key finds a focus but
    // nobody to report to.
    root.setListener(nullptr);
    root.addWidget(&label);
    root.keyDown(SDLK_RETURN); // must not crash
}

TEST(GuiRoot, UpdateReachesHiddenWidgetsButPanelsOnlyTheirVisibleChildren) {
    GuiRoot root;
    Panel panel(0, 0, 1, 1);
    Label shown("a", 0, 0), hiddenChild("b", 0, 0), hiddenTop("c", 0, 0);
    panel.addChild(&shown);
    panel.addChild(&hiddenChild);
    root.addWidget(&panel); // the focus shows the panel's children
    root.addWidget(&hiddenTop);
    // Both flags are cleared after registration on purpose. The panel receives the root's focus
    // when it is added, and that makes its children visible, so hiding the child any earlier would
    // be undone.
    hiddenChild.visible = false;
    hiddenTop.visible = false;
    // Each widget reached adds the elapsed time to its own, so 0.5 means updated once and 0 means
    // skipped.
    root.update(0.5f);
    EXPECT_FLOAT_EQ(hiddenTop.time, 0.5f) << "the root updates hidden widgets too";
    EXPECT_FLOAT_EQ(panel.time, 0.5f);
    EXPECT_FLOAT_EQ(shown.time, 0.5f) << "a panel updates its visible children";
    EXPECT_FLOAT_EQ(hiddenChild.time, 0) << "a panel skips its hidden children";
}

TEST(Label, TextsAreCutAtTheirBuffers) {
    // The temporary string dies at the end of this statement while the text is read afterwards, so
    // the label has to copy the characters and may not keep the pointer.
    Label label(std::string(300, 'x').c_str(), 0, 0);
    EXPECT_EQ(std::string(label.getText()), std::string(255, 'x')) << "construction keeps 255 characters";
    // 256 characters is the shortest text that no longer fits, one more than the 255 that are
    // kept.
    label.setText(std::string(256, 'y').c_str());
    EXPECT_EQ(std::string(label.getText()), std::string(255, 'y')) << "setText keeps 255 characters";
    label.setNumber(3.14159f);
    EXPECT_STREQ(label.getText(), "3.1") << "numbers show one decimal";
}

// One key press on a prepared field: the text and length limit before it, then the answer and the
// text expected after it.
struct TextFieldCase {
    const char* name;
    const char* start;
    int maxLength;
    // An int rather than an SDLKey, so that rows can use character literals and bare codes; key()
    // converts it.
    int key;
    GuiEventCode code;
    const char* text; // afterwards
};

// The rows pin down the order of the checks. Backspace is handled before the full check, so "ab"
// with a limit of 2 still shrinks to "a". Return and escape come after it, so the same full field
// answers TextFull to both. Below the limit, codes 32 to 122 are appended, and other codes answer
// TextKey without changing the text.
const TextFieldCase textFieldCases[] = {
    {"backspace removes the last letter", "ab", 255, 8, GuiEventCode::TextKey, "a"},
    {"backspace on empty text", "", 255, 8, GuiEventCode::TextKey, ""},
    {"return leaves the text", "ab", 255, 13, GuiEventCode::TextEnter, "ab"},
    {"escape leaves the text", "ab", 255, 27, GuiEventCode::TextEscape, "ab"},
    {"a letter is appended", "ab", 255, 'c', GuiEventCode::TextKey, "abc"},
    {"blank is the lowest printable key", "ab", 255, 32, GuiEventCode::TextKey, "ab "},
    {"z is the highest printable key", "ab", 255, 122, GuiEventCode::TextKey, "abz"},
    {"key 123 adds nothing", "ab", 255, 123, GuiEventCode::TextKey, "ab"},
    {"arrow adds nothing", "ab", 255, 273, GuiEventCode::TextKey, "ab"},
    {"control key adds nothing", "ab", 255, 9, GuiEventCode::TextKey, "ab"},
    {"full ignores a letter", "ab", 2, 'c', GuiEventCode::TextFull, "ab"},
    {"full ignores return", "ab", 2, 13, GuiEventCode::TextFull, "ab"},
    {"full ignores escape", "ab", 2, 27, GuiEventCode::TextFull, "ab"},
    {"full still takes backspace", "ab", 2, 8, GuiEventCode::TextKey, "a"},
    {"zero length is always full", "", 0, 'c', GuiEventCode::TextFull, ""},
};

// gtest finds this overload through the namespace of TextFieldCase, so it must stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextFieldCase& c, std::ostream* out) {
    *out << c.name;
}

class TextFieldKeys : public ::testing::TestWithParam<TextFieldCase> {};

TEST_P(TextFieldKeys, AnswerAndTextFollowTheKey) {
    const TextFieldCase& c = GetParam();
    TextField field;
    // The text goes in before the limit, so a row with "ab" and a limit of 2 starts exactly full.
    field.setText(c.start);
    ASSERT_TRUE(field.setMaxLength(c.maxLength));
    const GuiEvent event = field.handleKey(key(c.key));
    EXPECT_EQ(event.code, c.code) << "the answer: " << c.name;
    EXPECT_EQ(event.sender, &field) << "the field is the sender";
    EXPECT_STREQ(field.getText(), c.text) << "the text afterwards: " << c.name;
}

// Each row becomes a test of its own with a fresh field, so rows cannot influence each other and
// one failure does not hide the rest.
INSTANTIATE_TEST_SUITE_P(Table, TextFieldKeys, ::testing::ValuesIn(textFieldCases), CaseName());

TEST(TextField, FullAtTheBufferByDefaultAndRefusesLengthsBeyondIt) {
    TextField field;
    EXPECT_EQ(field.getMaxLength(), 255);
    // The first 255 presses fill the field and the remaining 45 must leave it alone.
    for (int i = 0; i < 300; ++i)
        field.handleKey(SDLK_x);
    EXPECT_EQ(std::string(field.getText()), std::string(255, 'x')) << "typing stops at 255 characters";
    EXPECT_EQ(field.handleKey(SDLK_x).code, GuiEventCode::TextFull);
    // 256 is just past the largest accepted length. Refusal is reported through the return value,
    // and the old limit stays in force.
    EXPECT_FALSE(field.setMaxLength(256)) << "a length beyond the buffer is refused";
    EXPECT_FALSE(field.setMaxLength(-1)) << "a negative length is refused";
    EXPECT_EQ(field.getMaxLength(), 255) << "a refused length changes nothing";
}

TEST(TextField, EnterMarkLastsUntilTheNextKey) {
    TextField field;
    field.handleKey(SDLK_RETURN);
    EXPECT_TRUE(field.wasEnterPressed());
    field.handleKey(SDLK_a);
    EXPECT_FALSE(field.wasEnterPressed()) << "the next key clears the mark";
}

// Copies the lines into strings, so that one comparison covers both their number and their
// contents instead of comparing pointers.
std::vector<std::string> linesOf(const MultiLineLabel& label) {
    std::vector<std::string> lines;
    for (int i = 0; i < label.getLineCount(); ++i)
        lines.push_back(label.line(i));
    return lines;
}

// A line feed separates lines rather than ending them, so the number of lines is the number of
// line feeds plus one, and even an empty text has one line.
TEST(MultiLineLabel, SplitsAtLineFeeds) {
    MultiLineLabel label("a\nb", 0, 0);
    EXPECT_EQ(linesOf(label), (std::vector<std::string>{"a", "b"})) << "two lines from the constructor";
    label.setText("");
    EXPECT_EQ(linesOf(label), (std::vector<std::string>{""})) << "an empty text is one empty line";
    label.setText("first\n");
    EXPECT_EQ(linesOf(label), (std::vector<std::string>{"first", ""})) << "a final line feed opens a line";
}

TEST(MultiLineLabel, LongLinesAndExtraLinesStayInsideTheBuffers) {
    // The 37 characters beyond the 63rd are dropped, not wrapped, and reading resumes after the
    // line feed.
    MultiLineLabel label((std::string(100, 'x') + "\nshort").c_str(), 0, 0);
    EXPECT_EQ(linesOf(label), (std::vector<std::string>{std::string(63, 'x'), "short"}))
        << "a long line is cut at 63 characters and the next line is intact";

    // Builds 151 lines, "0" to "149" and then "last". Indices 0 to 98 keep their own lines; the 52
    // lines from "99" onwards are written in turn to index 99, so the final one remains there.
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += std::to_string(i) + "\n";
    text += "last";
    label.setText(text.c_str());
    ASSERT_EQ(label.getLineCount(), 100) << "at most 100 lines";
    EXPECT_STREQ(label.line(98), "98") << "the first 99 lines are kept";
    EXPECT_STREQ(label.line(99), "last") << "further lines are written over the hundredth";
}

// Return tells the two children apart: the label would answer LabelEnter, the text field answers
// TextEnter. The panel hands on the child's event unchanged, so the sender is the field and not
// the panel the root knows about.
TEST(Panel, PassesKeysToItsLastChildWhoseAnswerReachesTheListener) {
    GuiRoot root;
    RecordingListener listener;
    root.setListener(&listener);
    Panel panel(0, 0, 1, 1);
    Label label("a", 0, 0);
    TextField field;
    panel.addChild(&label);
    panel.addChild(&field);
    // Checked before the panel is registered, which shows that a panel manages its own focus
    // without a root.
    EXPECT_FALSE(label.active) << "adding a child moves the panel's focus away from the previous one";
    EXPECT_TRUE(field.active);
    root.addWidget(&panel);
    root.keyDown(SDLK_RETURN);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GuiEventCode::TextEnter) << "the text field answered return";
    EXPECT_EQ(listener.events[0].sender, &field) << "the text field is the sender";
    EXPECT_EQ(listener.events[0].index, 0);
}

TEST(Panel, WithoutChildrenAnswersNone) {
    Panel panel(0, 0, 1, 1);
    const GuiEvent event = panel.handleKey(SDLK_RETURN);
    EXPECT_EQ(event.code, GuiEventCode::None);
    EXPECT_EQ(event.sender, &panel) << "the panel itself is the sender";
}

// A menu with six items, rebuilt for each test, so each test starts with item 0 selected. Since y
// grows upwards, the falling offsets, -0.031 down to -0.231, put later items lower.
class SixItemMenu : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            menu.addItem(std::to_string(i).c_str(), 0.035f, -0.031f - 0.04f * i);
    }
    // Presses the same key repeatedly and returns the last answer; earlier answers are discarded.
    GuiEvent press(SDLKey k, int times = 1) {
        GuiEvent event{};
        for (int i = 0; i < times; ++i)
            event = menu.handleKey(k);
        return event;
    }

    ListMenu menu{0.4f, 0.63f, 0.22f, 0.3f};
};

// Moving the selection answers None just as an ignored key does, so callers learn of a move from
// getSelected and of a choice from the event.
TEST_F(SixItemMenu, WalksWithoutWrappingAndChoosesTheSelectedItem) {
    EXPECT_EQ(press(SDLK_UP).code, GuiEventCode::None) << "up on the first item answers None";
    EXPECT_EQ(menu.getSelected(), 0u) << "up on the first item keeps it";
    press(SDLK_DOWN, 5);
    EXPECT_EQ(menu.getSelected(), 5u) << "five downs reach the last item";
    EXPECT_EQ(press(SDLK_DOWN).code, GuiEventCode::None);
    EXPECT_EQ(menu.getSelected(), 5u) << "a sixth down stays on the last item";
    const GuiEvent chosen = press(SDLK_RETURN);
    EXPECT_EQ(chosen.code, GuiEventCode::ListChoose) << "return chooses";
    EXPECT_EQ(chosen.sender, &menu) << "the menu is the sender";
    EXPECT_EQ(chosen.index, 5) << "the chosen index is the selected item";
    EXPECT_EQ(press(SDLK_a).code, GuiEventCode::None) << "other keys answer None";
}

TEST_F(SixItemMenu, MovingBackRestoresEachItemsOwnColour) {
    EXPECT_EQ(menu.item(0).colour, menu.highlight) << "the first item starts highlighted";
    // Changed after addItem, so the menu has to remember an item's colour at the moment the
    // highlight reaches it. A colour saved when the item was added would bring back the wrong one.
    menu.item(1).colour = {0, 0, 1};
    press(SDLK_DOWN);
    EXPECT_TRUE(isWhite(menu.item(0).colour)) << "the first item gets its white back";
    EXPECT_EQ(menu.item(1).colour, menu.highlight) << "the second item is highlighted";
    press(SDLK_UP);
    EXPECT_EQ(menu.item(1).colour, (Colour{0, 0, 1})) << "the second item gets its own colour back";
    EXPECT_EQ(menu.item(0).colour, menu.highlight) << "the first item is highlighted again";
}

// The index is 0 here although there is no item 0, so a receiver has to look at the code before
// using the index.
TEST(ListMenu, WithoutItemsAnswersNoneToEveryKey) {
    ListMenu menu(0, 0, 1, 1);
    for (SDLKey k : {SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_a}) {
        const GuiEvent event = menu.handleKey(k);
        EXPECT_EQ(event.code, GuiEventCode::None) << "key " << k << " on an empty menu";
        EXPECT_EQ(event.index, 0);
    }
}

// Up and down walk the rows without wrapping, left and right ask for the highlighted row's
// change; the table shows what its owner sets, the highlighted value between arrows.
TEST(ChoiceTable, ArrowsWalkTheRowsAndAskForTheHighlightedRowsChange) {
    ChoiceTable table(0.62f, 0.6f, 0.32f, 0.16f, "Settings");
    EXPECT_EQ(table.handleKey(SDLK_RIGHT).code, GuiEventCode::None) << "a table without rows answers None";
    table.addRow("Wind", "off");
    table.addNote("a note");
    // Measured with one row and one note in place, so the difference below is the height of
    // exactly one added row.
    const float shortBox = table.getBackground().box.height;
    table.addRow("Craters", "on"); // a row added after the notes still goes above them
    // Compared with a tolerance because subtracting two floats rarely gives the step exactly.
    EXPECT_NEAR(table.getBackground().box.height - shortBox, ChoiceTable::lineStep, 1e-6) << "the box grows";
    EXPECT_FLOAT_EQ(table.valueOf(1).y, table.valueOf(0).y - ChoiceTable::lineStep) << "under the first row";
    EXPECT_STREQ(table.valueOf(0).getText(), "< off >") << "the highlighted value stands between arrows";
    EXPECT_STREQ(table.valueOf(1).getText(), "on");
    EXPECT_EQ(table.nameOf(0).colour, table.highlight);

    // The steps form one walk, each starting from the row the previous step left selected. With
    // two rows, up stays at 0 and the second down stays at 1.
    const struct {
        SDLKey key;
        GuiEventCode code;
        int selected;
    } steps[] = {{SDLK_UP, GuiEventCode::None, 0},          {SDLK_LEFT, GuiEventCode::ChoiceLess, 0},
                 {SDLK_DOWN, GuiEventCode::None, 1},        {SDLK_DOWN, GuiEventCode::None, 1},
                 {SDLK_RIGHT, GuiEventCode::ChoiceMore, 1}, {SDLK_RETURN, GuiEventCode::None, 1}};
    for (const auto& step : steps) {
        const GuiEvent event = table.handleKey(step.key);
        EXPECT_EQ(event.code, step.code) << "key " << step.key;
        EXPECT_EQ(table.getSelected(), step.selected) << "after key " << step.key;
        // The index is checked just for the events that ask for a change; for None it carries no
        // promise here.
        if (step.code != GuiEventCode::None) {
            EXPECT_EQ(event.index, step.selected) << "the event names the row";
        }
    }
    // Left was pressed on this row and its value is still "off": the table merely asks, and the
    // owner answers by calling setValue.
    EXPECT_STREQ(table.valueOf(0).getText(), "off") << "the first row lost the highlight";
    EXPECT_TRUE(isWhite(table.nameOf(0).colour));
    // The owner passes the bare value, and the table adds the arrows itself because row 1 is
    // highlighted.
    table.setValue(1, "off");
    // The rows are 0 and 1, so 2 is the first index out of range.
    table.setValue(2, "nobody's");
    EXPECT_STREQ(table.valueOf(1).getText(), "< off >") << "the owner's value shows";
    EXPECT_STREQ(table.valueOf(0).getText(), "off") << "a row out of range changes nothing";
}

// Drawing: a boxed label covering most of the screen, read back from the framebuffer.
class RootDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a called function ends just that function. The macro passes it on
        // and stops the setup before any drawing is prepared without a window.
        ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
        root.addWidget(&bar);
    }

    GuiRoot root; // no font: boxes draw, text does not
    BoxedLabel bar{"text", 0.1f, 0.9f, 0.8f, 0.8f};
};

TEST_F(RootDrawing, DrawsVisibleWidgetsAtTheirPlace) {
    root.draw();
    const Pixel inside = GlWindow::readPixel(400, 300);
    // On the 0 to 255 scale, 51 is 0.2 and 128 is 0.5, where 127.5 is rounded up.
    EXPECT_EQ(inside.r, 51) << "the box is filled in the GUI's green";
    EXPECT_EQ(inside.g, 128);
    EXPECT_EQ(GlWindow::readPixel(40, 300).g, 0) << "nothing left of the box at x = 0.1";
    // Pixel rows count upwards like the GUI's y, so row 570 lies above the box and row 300 inside
    // it.
    EXPECT_EQ(GlWindow::readPixel(400, 570).g, 0) << "nothing above the box's top at y = 0.9";
}

// A zero proves something only if the frame was dark beforehand, so this test relies on no earlier
// drawing being left over.
TEST_F(RootDrawing, NothingWhileTheRootOrTheWidgetIsHidden) {
    root.setVisible(false);
    root.draw();
    EXPECT_EQ(GlWindow::readPixel(400, 300).g, 0) << "a hidden root draws nothing";
    // The root is shown again first, so that in the second half the widget's own flag is the
    // single reason for the dark pixel.
    root.setVisible(true);
    bar.visible = false;
    root.draw();
    EXPECT_EQ(GlWindow::readPixel(400, 300).g, 0) << "a hidden widget is not drawn";
}

TEST_F(RootDrawing, LeavesMatricesAndStateAsItFoundThem) {
    GLfloat projectionBefore[16], projectionAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glMatrixMode(GL_MODELVIEW);
    // Gives the model-view matrix a recognisable shift. A draw that reset the matrix instead of
    // restoring it would lose the 0.25.
    glTranslatef(0.25f, 0, 0);
    root.draw();
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    EXPECT_EQ(std::vector<GLfloat>(projectionBefore, projectionBefore + 16),
              std::vector<GLfloat>(projectionAfter, projectionAfter + 16))
        << "the projection matrix is restored";
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // OpenGL stores matrices by column, so element 12 is the x translation. Expecting exactly 0.25
    // presumes an identity matrix before the shift.
    EXPECT_FLOAT_EQ(modelView[12], 0.25f) << "the caller's model-view matrix is restored";
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW) << "the matrix mode is model-view";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing is off again";
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is off again";
    // Unbalanced matrix or attribute stacks are recorded as GL errors, which the state checks
    // above could miss.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no GL error (balanced pushes and pops)";
}

TEST(MultiLineLabel, DrawsLinesTwoHundredthsApart) {
    ASSERT_NO_FATAL_FAILURE(GlWindow::ensureOpen()) << "a GL window is needed";
    TempDir dir;
    dir.write("data/font.glf", solidFontBytes());
    GuiRoot root;
    {
        // The font is found relative to the working directory, so the directory changes just while
        // it loads. The inner block restores it before drawing.
        ScopedChdir inDir(dir.path());
        root.createFont();
    }
    MultiLineLabel label("ab\n\nc", 0.1f, 0.9f);
    root.addWidget(&label);
    root.draw();
    // Turns GUI coordinates from 0 to 1 into pixels; red above 200 counts as part of a letter.
    auto brightAt = [](float x, float y) {
        return GlWindow::readPixel(int(x * GlWindow::width), int(y * GlWindow::height)).r > 200;
    };
    EXPECT_TRUE(brightAt(0.115f, 0.89f)) << "the first line's second letter hangs from y = 0.9";
    EXPECT_FALSE(brightAt(0.105f, 0.87f)) << "the empty second line leaves 0.86..0.88 dark";
    EXPECT_TRUE(brightAt(0.105f, 0.85f)) << "the third line hangs from y = 0.86";
    EXPECT_FALSE(brightAt(0.115f, 0.85f)) << "the third line holds one letter";
}

} // namespace
