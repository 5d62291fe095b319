#pragma once
// The game's one GUI: the message bar, the main menu, the how-to-play, credits and settings panels, the
// map and web labels, the speech labels, the ammo counters and the running score, switched
// between screens by visibility and focus, all in one language (game/Texts.h). The game
// application is the listener of the menu's choices.
#include "game/Language.h"
#include "game/Texts.h"
#include "game/gui/BoxedLabel.h"
#include "game/gui/ChoiceTable.h"
#include "game/gui/GuiRoot.h"
#include "game/gui/ListMenu.h"
#include "game/gui/Panel.h"
#include "game/gui/TextField.h"

#include <memory>

enum class TextId;

class Gui {
public:
    static const int panelLabelCount = 8;
    static constexpr float speechSeconds = 10.0f; // how long a new speech text stays shown

    static Gui& instance(); // the process-wide GUI, created on first use, never destroyed

    Gui() = default; // the game uses instance(); tests build their own
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Creates and registers every widget (GL context current), once, with its texts in
    // `language`; leaves the main menu visible and focused with its first item highlighted, both
    // panels and the score hidden. onlineItems: the menu offers online rooms (host, join, watch)
    // before its last item; settingsItem: it offers the game settings panel after the map's item
    // (the panel is built either way, empty: its owner fills its rows).
    void build(GuiListener* listener, Language language = Language::Turkish, bool onlineItems = false,
               bool settingsItem = false);
    // Called by a listener about to be destroyed: when it is this GUI's, no event goes to one any
    // more (the process-wide GUI outlives the game that built it).
    void forgetListener(const GuiListener* gone);
    bool hasListener() const { return listener != nullptr; }

    void showMessage(const char* text); // the message bar's text, until the next message
    void toggleMainMenu();              // hides the menu if it holds the focus, else shows it
    void showMainMenu(bool show);       // the focus goes to the menu, or to the message bar
    void showCredits(bool show);        // the focus goes to the panel, or to the message bar
    void showHowToPlay(bool show);      // likewise
    void showSettings(bool show);       // likewise
    // The room code's field, emptied and focused in place of the main menu, or hidden with the
    // menu back.
    void showRoomCode(bool show);
    void keyDown(SDLKey key);
    void draw(); // the widget layer, over whatever was drawn before

    // Heads-up display.
    void setAmmo(int blue, int red); // the counters read "x <count>"
    // The running score's line under the message bar's left end, in a box that fits it; "" hides it.
    void setScore(const char* text);
    // The online room's code on a line of its own under the message bar ("Oda kodu: CODE"),
    // right of the score; "" hides it.
    void setRoomLine(const char* code);
    // The how-to-play panel's line naming player k's keys (0 blue, 1 red); build() gives the
    // default keys' line.
    void setHowToKeys(int player, const char* text);
    // The map label at the top right names `text`: a name too long to end inside the screen there
    // (a mod's map) is moved left just enough to show whole.
    void setMapName(const char* text);
    // A line under the how-to-play panel's last, the panel grown to hold it; with shown false,
    // no such line and the panel at its own height. After build(); may be called again.
    void showHowToLine(TextId text, bool shown);
    // Positions in world units (0 to 20) of each line's top-left corner, moved just enough to
    // keep the whole line on the screen; a text that differs from the label's shows for
    // speechSeconds.
    void setSpeech(float x0, float y0, const char* text0, float x1, float y1, const char* text1);
    void update(float dt); // seconds; hides speech labels whose time has run out

    // The widgets, null before build. Speech and ammo labels: index 0 blue, 1 red.
    BoxedLabel* getDebugLabel() const { return debugLabel.get(); }
    Label* getSpeechLabel(int player) const { return speechLabels[player]; }
    Label* getMapLabel() const { return mapLabel; }
    Label* getWebLabel() const { return webLabel; }
    ListMenu* getMainMenu() const { return mainMenu.get(); }
    // The main menu's item at `index` as its text's id; TextId::Count for none.
    TextId mainMenuItem(int index) const;
    ChoiceTable* getSettingsPanel() const { return settingsPanel.get(); }
    Panel* getCreditsPanel() const { return creditsPanel.get(); }
    Panel* getHowToPanel() const { return howToPanel.get(); }
    Label* getAmmoLabel(int player) const { return ammoLabels[player].get(); }
    BoxedLabel* getScoreLabel() const { return scoreLabel.get(); }
    BoxedLabel* getRoomLine() const { return roomLine.get(); }
    Panel* getRoomCodePanel() const { return roomCodePanel.get(); }
    TextField* getRoomCodeField() const { return roomCodeField.get(); }
    bool roomCodeShown() const { return roomCodePanel && roomCodePanel->visible; }
    const GuiRoot& getRoot() const { return root; }

private:
    struct PanelLine;
    std::unique_ptr<Panel> buildPanel(float width, const PanelLine (&lines)[panelLabelCount],
                                      std::unique_ptr<Label> (&labels)[panelLabelCount]);
    void buildMainMenu(bool onlineItems, bool settingsItem);
    void buildScore();
    void buildRoomLine();
    void buildRoomCode();
    void buildSettings();
    void showPanel(Widget& panel, bool show);
    void placeInsideScreen(Label& label, float x, float y) const; // screen units

    std::unique_ptr<BoxedLabel> debugLabel;
    Label* speechLabels[2] = {}; // owned by the root
    Label* mapLabel = nullptr;   // owned by the root
    Label* webLabel = nullptr;   // owned by the root
    std::unique_ptr<ListMenu> mainMenu;
    std::vector<TextId> mainMenuItems; // as shown
    std::unique_ptr<Panel> creditsPanel;
    std::unique_ptr<Label> creditsLabels[panelLabelCount];
    std::unique_ptr<Panel> howToPanel;
    std::unique_ptr<Label> howToLabels[panelLabelCount];
    std::unique_ptr<Label> howToExtraLine;
    std::unique_ptr<Label> ammoLabels[2];
    std::unique_ptr<BoxedLabel> scoreLabel;
    std::unique_ptr<BoxedLabel> roomLine;
    std::unique_ptr<Panel> roomCodePanel;
    std::unique_ptr<Label> roomCodePrompt;
    std::unique_ptr<TextField> roomCodeField;
    std::unique_ptr<ChoiceTable> settingsPanel;
    float speechTimers[2] = {};
    GuiRoot root;
    GuiListener* listener = nullptr;
    Language language = Language::Turkish;
};
