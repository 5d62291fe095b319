#include "game/gui/Gui.h"

#include "game/Texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

struct Gui::PanelLine {
    TextId text;
    float x, y;
    Colour colour;
};

namespace {

const Colour white{1, 1, 1}, red{1, 0, 0}, olive{0.5f, 0.5f, 0}, magenta{1, 0, 1};

// World units to GUI screen units: 20 world units span the screen.
const float worldToScreen = 0.05f;

// The score's box: its top-left corner just under the message bar's, as high as the bar.
const float scoreLeft = 0.001f, scoreTop = 0.969f, scoreHeight = 0.029f;

// The map label's top-left corner, when the name ends inside the screen from there.
const float mapLabelLeft = 0.8f, mapLabelTop = 0.999f;

// The room's line ends left of the web label, clear of a long score's line.
const float roomLineRight = 0.79f;

// Where the how-to panel's titles start inside it; its key lines are indented further.
const float howToTitleLeft = 0.01f;

// The credits and how-to panels' height, which holds their eight lines.
const float panelHeight = 0.27f;

} // namespace

Gui& Gui::instance() {
    static Gui* const gui = new Gui();
    return *gui;
}

void Gui::build(GuiListener* newListener, Language newLanguage, bool onlineItems, bool settingsItem) {
    static const PanelLine creditsLines[panelLabelCount] = {
        {TextId::CreditsCodedBy, 0.01f, -0.02f, white}, {TextId::CreditsAuthor, 0.03f, -0.05f, red},
        {TextId::CreditsWhatFor, 0.01f, -0.08f, white}, {TextId::CreditsWhatForAnswer, 0.03f, -0.11f, olive},
        {TextId::CreditsHow, 0.01f, -0.14f, white},     {TextId::CreditsHowAnswer, 0.03f, -0.17f, magenta},
        {TextId::CreditsMaterial, 0.01f, -0.2f, white}, {TextId::CreditsMaterialAnswer, 0.03f, -0.23f, olive},
    };
    static const PanelLine howToLines[panelLabelCount] = {
        {TextId::HowToRedMan, howToTitleLeft, -0.02f, white},
        {TextId::HowToRedKeys, 0.03f, -0.05f, red},
        {TextId::HowToBlueMan, howToTitleLeft, -0.08f, white},
        {TextId::HowToBlueKeys, 0.03f, -0.11f, red},
        {TextId::HowToAlso, howToTitleLeft, -0.14f, white},
        {TextId::HowToJump, 0.03f, -0.17f, red},
        {TextId::HowToCombo, 0.03f, -0.2f, red},
        {TextId::HowToBonus, 0.03f, -0.23f, red},
    };

    language = newLanguage;
    listener = newListener;
    root.clearWidgets(); // the game's GUI outlives a game built again in the same process
    root.setListener(listener);
    root.createFont();

    debugLabel = std::make_unique<BoxedLabel>("debugLabel()", 0.001f, 0.999f, 0.999f, 0.029f);
    root.addWidget(debugLabel.get());

    creditsPanel = buildPanel(0.25f, creditsLines, creditsLabels);
    howToPanel = buildPanel(0.32f, howToLines, howToLabels);
    howToExtraLine.reset(); // a new panel has no line of a setting's yet
    buildMainMenu(onlineItems, settingsItem);

    speechLabels[0] = root.addLabel("host chat", 0, 0);
    speechLabels[1] = root.addLabel("peer chat", 0, 0);
    mapLabel = root.addLabel("[map.name]", mapLabelLeft, mapLabelTop);
    speechLabels[0]->colour = {0, 1, 0};
    speechLabels[1]->colour = red;
    // A neutral text: the game has no web site to name.
    webLabel = root.addLabel(Texts::of(TextId::WebAddress, language), 0.8f, 0.97f);
    webLabel->colour = red;

    ammoLabels[0] = std::make_unique<Label>("x 0", 0.11f, 0.05f);
    ammoLabels[1] = std::make_unique<Label>("x 0", 0.95f, 0.05f);
    root.addWidget(ammoLabels[0].get());
    root.addWidget(ammoLabels[1].get());
    buildScore();
    buildRoomCode();
    buildSettings();
    buildRoomLine();

    root.setFocus(mainMenu.get());
}

void Gui::forgetListener(const GuiListener* gone) {
    if (listener != gone) return;
    listener = nullptr;
    root.setListener(nullptr);
}

// A panel at the screens' common corner with its eight coloured labels, registered and hidden.
std::unique_ptr<Panel> Gui::buildPanel(float width, const PanelLine (&lines)[panelLabelCount],
                                       std::unique_ptr<Label> (&labels)[panelLabelCount]) {
    auto panel = std::make_unique<Panel>(0.62f, 0.6f, width, panelHeight);
    for (int i = 0; i < panelLabelCount; ++i) {
        labels[i] = std::make_unique<Label>(Texts::of(lines[i].text, language), lines[i].x, lines[i].y);
        labels[i]->colour = lines[i].colour;
        panel->addChild(labels[i].get());
    }
    root.addWidget(panel.get());
    panel->visible = false;
    return panel;
}

void Gui::buildMainMenu(bool onlineItems, bool settingsItem) {
    static const TextId items[] = {TextId::MenuBombs,      TextId::MenuRockets,    TextId::MenuChangeMap,
                                   TextId::MenuSettings,   TextId::MenuHowToPlay,  TextId::MenuCredits,
                                   TextId::MenuOnlineHost, TextId::MenuOnlineJoin, TextId::MenuOnlineWatch,
                                   TextId::MenuExit};
    const float itemStep = 0.04f;
    mainMenuItems.clear();
    for (TextId item : items) {
        const bool online = item == TextId::MenuOnlineHost || item == TextId::MenuOnlineJoin ||
                            item == TextId::MenuOnlineWatch;
        if ((online && !onlineItems) || (item == TextId::MenuSettings && !settingsItem)) continue;
        mainMenuItems.push_back(item);
    }
    const int shown = int(mainMenuItems.size());
    mainMenu = std::make_unique<ListMenu>(0.4f, 0.63f, 0.22f, 0.3f + itemStep * float(shown - 6));
    root.addWidget(mainMenu.get());
    for (int row = 0; row < shown; ++row)
        mainMenu->addItem(Texts::of(mainMenuItems[size_t(row)], language), 0.035f,
                          -0.031f - itemStep * float(row));
}

TextId Gui::mainMenuItem(int index) const {
    if (index < 0 || index >= int(mainMenuItems.size())) return TextId::Count;
    return mainMenuItems[size_t(index)];
}

// Hidden until a room is to be joined or watched: a prompt and the field for its code.
void Gui::buildRoomCode() {
    roomCodePanel = std::make_unique<Panel>(0.4f, 0.63f, 0.26f, 0.1f);
    roomCodePrompt = std::make_unique<Label>(Texts::of(TextId::RoomCodePrompt, language), 0.02f, -0.031f);
    roomCodeField = std::make_unique<TextField>();
    roomCodeField->setMaxLength(12); // room for a typing slip: return and escape work at any length
    roomCodeField->x = 0.02f;
    roomCodeField->y = -0.065f;
    roomCodeField->colour = {1.0f, 0.9f, 0.2f};
    roomCodePanel->addChild(roomCodePrompt.get());
    roomCodePanel->addChild(roomCodeField.get());
    root.addWidget(roomCodePanel.get());
    roomCodePanel->visible = false;
}

// The rule of a setting that can be switched in the settings panel, so the line comes and goes
// with it; an empty label draws nothing.
void Gui::showHowToLine(TextId text, bool shown) {
    if (!howToPanel) return;
    const float lineStep = 0.03f;
    if (!howToExtraLine) {
        const Label& last = *howToLabels[panelLabelCount - 1];
        howToExtraLine = std::make_unique<Label>("", last.x, last.y - lineStep);
        howToExtraLine->colour = last.colour;
        howToPanel->addChild(howToExtraLine.get());
    }
    howToExtraLine->setText(shown ? Texts::of(text, language) : "");
    howToPanel->box.height = panelHeight + (shown ? lineStep : 0);
}

void Gui::showRoomCode(bool show) {
    roomCodeField->setText("");
    roomCodePanel->visible = show;
    mainMenu->visible = !show;
    root.setFocus(show ? static_cast<Widget*>(roomCodePanel.get()) : mainMenu.get());
}

// Beside the menu where the other panels open; registered after every other widget, so their ids
// stay as they were.
void Gui::buildSettings() {
    settingsPanel =
        std::make_unique<ChoiceTable>(0.62f, 0.6f, 0.32f, 0.16f, Texts::of(TextId::MenuSettings, language));
    root.addWidget(settingsPanel.get());
    settingsPanel->visible = false;
}

// Registered last, so it takes the next widget id and leaves every other widget's as it was; it
// sits under the message bar's left end, where the game draws only sky.
void Gui::buildScore() {
    scoreLabel = std::make_unique<BoxedLabel>("", scoreLeft, scoreTop, 0, scoreHeight);
    root.addWidget(scoreLabel.get());
    scoreLabel->visible = false;
}

// Registered last, like the score, so every other widget keeps its id; hidden unless a room waits.
void Gui::buildRoomLine() {
    roomLine = std::make_unique<BoxedLabel>("", roomLineRight, scoreTop, 0, scoreHeight);
    roomLine->colour = {1.0f, 0.9f, 0.2f};
    root.addWidget(roomLine.get());
    roomLine->visible = false;
}

void Gui::setRoomLine(const char* code) {
    roomLine->visible = code[0] != '\0';
    if (!roomLine->visible) return;
    char text[Label::textSize];
    std::snprintf(text, sizeof text, "%s %s", Texts::of(TextId::RoomCodePrompt, language), code);
    if (std::strcmp(text, roomLine->getText()) == 0) return;
    roomLine->setText(text);
    roomLine->box.width = root.getFont().textWidth(text) * Label::fontScale + 2 * scoreLeft;
    roomLine->x = roomLineRight - roomLine->box.width;
}

void Gui::showMessage(const char* text) {
    debugLabel->setText(text);
}

void Gui::toggleMainMenu() {
    showMainMenu(!mainMenu->active);
}

void Gui::showMainMenu(bool show) {
    mainMenu->visible = show;
    root.setFocus(show ? static_cast<Widget*>(mainMenu.get()) : debugLabel.get());
}

void Gui::showCredits(bool show) {
    showPanel(*creditsPanel, show);
}

void Gui::showHowToPlay(bool show) {
    showPanel(*howToPanel, show);
}

void Gui::showSettings(bool show) {
    showPanel(*settingsPanel, show);
}

void Gui::showPanel(Widget& panel, bool show) {
    root.setFocus(show ? static_cast<Widget*>(&panel) : debugLabel.get());
    panel.visible = show;
}

void Gui::keyDown(SDLKey key) {
    root.keyDown(key);
}

void Gui::draw() {
    root.draw();
}

void Gui::setAmmo(int blue, int red) {
    char text[Label::textSize];
    std::snprintf(text, sizeof text, "x %d", blue);
    ammoLabels[0]->setText(text);
    std::snprintf(text, sizeof text, "x %d", red);
    ammoLabels[1]->setText(text);
}

void Gui::setScore(const char* text) {
    scoreLabel->setText(text);
    scoreLabel->box.width = root.getFont().textWidth(text) * Label::fontScale + 2 * scoreLeft;
    scoreLabel->visible = text[0] != '\0';
}

// Own keys can have long names ("right shift, page down, ..."): a line wider than the panel
// is drawn smaller, so it stays inside the box as far from its right edge as the titles start.
void Gui::setHowToKeys(int player, const char* text) {
    if (player != 0 && player != 1) return;
    Label& line = *howToLabels[player == 0 ? 3 : 1]; // red's keys come first on the panel
    line.setText(text);
    const float room = howToPanel->box.width - line.x - howToTitleLeft;
    const float width = root.getFont().textWidth(text) * Label::fontScale;
    line.scale = width > room ? room / width : 1;
}

void Gui::setSpeech(float x0, float y0, const char* text0, float x1, float y1, const char* text1) {
    const float xs[2] = {x0, x1}, ys[2] = {y0, y1};
    const char* texts[2] = {text0, text1};
    for (int k = 0; k < 2; ++k) {
        Label& label = *speechLabels[k];
        // Only the first 255 characters fit the label; compare those, or a longer text would
        // count as new in every frame.
        if (std::strncmp(texts[k], label.getText(), Label::textSize - 1) != 0) {
            speechTimers[k] = speechSeconds;
            label.setText(texts[k]);
            label.visible = true;
        }
        placeInsideScreen(label, xs[k] * worldToScreen, ys[k] * worldToScreen);
    }
}

void Gui::setMapName(const char* text) {
    mapLabel->setText(text);
    placeInsideScreen(*mapLabel, mapLabelLeft, mapLabelTop);
}

// A line hangs right and down from its corner (red's speech near the right edge, the map's
// name), so a line that would leave the screen is moved just enough to show whole; one that
// fits stays put. A line wider than the screen (a long quote of a mod's) is drawn smaller,
// from the left edge.
void Gui::placeInsideScreen(Label& label, float x, float y) const {
    const float fullWidth = root.getFont().textWidth(label.getText()) * Label::fontScale;
    label.scale = fullWidth > 1 ? 1 / fullWidth : 1;
    const float width = fullWidth * label.scale;
    const float height = root.getFont().textHeight(label.getText()) * Label::fontScale * label.scale;
    label.x = std::max(0.0f, std::min(x, 1 - width));
    label.y = std::min(1.0f, std::max(y, height));
}

void Gui::update(float dt) {
    root.update(dt);
    for (int k = 0; k < 2; ++k) {
        speechTimers[k] -= dt;
        if (speechTimers[k] < 0) speechLabels[k]->visible = false;
    }
}
