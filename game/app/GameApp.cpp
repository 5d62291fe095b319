#include "game/app/GameApp.h"

#include "game/Folders.h"
#include "game/KeyBindings.h"
#include "game/Settings.h"
#include "game/gui/Gui.h"
#include "game/net/RelayFrame.h"
#include "game/play/LocalPlay.h"
#include "game/play/NetworkPlay.h"
#include "game/play/ReplayWatch.h"
#include "game/replay/ReplayMapLabel.h"
#include "game/world/EffectsManager.h"
#include "game/world/Terrain.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// What a room chosen by its code is entered for (mode 1 joins, 2 watches), for standard output.
const char* roomPurpose(int mode) {
    return mode == 2 ? "watch" : "join";
}

} // namespace

// SDL 1.2 crashes on GL attributes when its video failed to start; the window then fails anyway.
void GameApp::onPreVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
}

void GameApp::onInit() {
    // A flat 2D game: no lighting or depth; the stencil confines ground marks to the ground.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    glFrontFace(GL_CCW);
    glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
    glClearStencil(0);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);

    std::srand(unsigned(std::time(nullptr))); // quotes and blood marks; play has the world's own
    const Settings& settings = Settings::instance();
    terrain = &Terrain::instance();
    terrain->scanMaps();
    effects = &EffectsManager::instance();
    effects->load();
    effects->setHalfResolution(!settings.effects_full);
    setFrameCap(settings.max_fps);
    for (Player& p : world.players)
        p.loadAssets();
    buildParts();
    scene->loadImages();
    controls.readKeyBindings();
    buildGui();
    announcer->say(0, "");
    announcer->say(1, "");
    announcer->loadQuotes();
    sound.init();
    sound.setVolumes(settings.sound_volume, settings.music_volume);
    sound.startMusic(settings.music);
    playWith(chosenPlay());
    frameClock.start();
    controls.openPads();
}

void GameApp::buildParts() {
    gui = &Gui::instance();
    announcer = std::make_unique<Announcer>(Settings::instance().language);
    eventShow = std::make_unique<EventShow>(*effects, sound, *gui, *announcer, controls);
    stage = std::make_unique<Stage>(world, *eventShow, *announcer);
    scene = std::make_unique<SceneDrawer>(world, *terrain, *effects, *gui, *announcer);
}

void GameApp::buildGui() {
    Settings& settings = Settings::instance();
    gui->build(this, announcer->language(), settings.relay[0] != '\0', SettingsPanel::offered(settings));
    if (configFile.empty()) configFile = Folders::program().configFile();
    settingsPanel = std::make_unique<SettingsPanel>(*gui->getSettingsPanel(), settings, configFile,
                                                    announcer->language());
    settingsPanel->fill();
    showSpecialsRule();
    announcer->showOn(*gui);
    // The panel names a player's own keys; today's keep its own words.
    const KeyBindings& keys = KeyBindings::instance();
    for (int p = 0; p < 2; ++p)
        if (!keys.areTodays(p))
            gui->setHowToKeys(p, keys.describe(p, announcer->text(TextId::ArrowKeys)).c_str());
    gui->setAmmo(world.players[0].ammo, world.players[1].ammo);
    gui->setMapName(terrain->currentMapPath());
    announcer->announce("%s", announcer->text(TextId::Title));
}

// A network duel that cannot open is shown, and play stays at this keyboard.
std::unique_ptr<WorldDriver> GameApp::chosenPlay() {
    if (watched) return std::make_unique<ReplayWatch>(*stage, host(), *watched);
    if (Settings::instance().online >= 0)
        return onlinePlay(Settings::instance().online, Settings::instance().online_room);
    if (Settings::instance().network < 0) return localPlay();
    std::string error;
    TextId notice = TextId::NetworkFailed;
    std::unique_ptr<NetDuel> duel = NetworkPlay::openDuel(error, notice);
    if (duel) return std::make_unique<NetworkPlay>(*stage, host(), std::move(duel));
    std::fprintf(stderr, "network: %s; playing on this keyboard\n", error.c_str());
    const Settings& settings = Settings::instance();
    // Each notice has its own argument; an unnamed failure says the reason itself.
    if (notice == TextId::NetworkHostNotFound)
        announcer->announce(announcer->text(notice), settings.host);
    else if (notice == TextId::NetworkPortUnusable)
        announcer->announce(announcer->text(notice), settings.recv_port);
    else
        announcer->announce(announcer->text(TextId::NetworkFailed), error.c_str());
    return localPlay();
}

// A room that cannot be tried (a bad code, no way to reach relays) is said, and play stays here.
std::unique_ptr<WorldDriver> GameApp::onlinePlay(int mode, const char* code, bool keepNotice) {
    std::string error;
    std::unique_ptr<NetDuel> duel = NetworkPlay::openRoom(mode, code, error);
    if (duel && keepNotice) duel->keepNoticeWhileWaiting();
    if (duel) return std::make_unique<NetworkPlay>(*stage, host(), std::move(duel));
    std::printf("online: %s\n", error.c_str());
    std::fflush(stdout);
    announcer->announce(announcer->text(TextId::NetworkFailed), error.c_str());
    return localPlay();
}

std::unique_ptr<WorldDriver> GameApp::localPlay() {
    return std::make_unique<LocalPlay>(*stage, host());
}

void GameApp::playWith(std::unique_ptr<WorldDriver> next) {
    if (driver) driver->close();
    driver = std::move(next);
    settingsChanged = false;
    // Play the menu does not pause (a duel: the other side waits on this one) neither waits for
    // a hidden browser tab.
    setRunsWhenHidden(!driver->menuPauses());
    driver->begin();
}

GameApp::~GameApp() {
    if (gui) gui->forgetListener(this);
}

void GameApp::onShutdown() {
    sound.close();
    controls.closePads();
    if (driver) driver->close();
}

void GameApp::onFrame() {
    runFrame(frameClock.lap());
    screenshot.saveIfRequested(pictureArea());
}

void GameApp::runFrame(double seconds) {
    // Inputs: the pads found since a round started come back with their held controls; keys
    // and other pad events arrived between frames (onKeyDown, onEvent).
    SDL_Event padStates[Controls::maxPadStateEvents];
    const int padEvents = controls.lookForPads(padStates);
    for (int i = 0; i < padEvents; ++i)
        onEvent(padStates[i]);
    // The world's ticks, driven by the way of playing; the stage shows each one's events at once.
    const int ticks = pacer.ticksFor(seconds);
    driver->runFrame(ticks);
    if (backHere) {
        backHere = false;
        playWith(localPlay());
    }
    showRoomWhileSeatFree();
    // The drawing, between the last two ticks.
    scene->draw(pacer.between(), float(ticks * World::tickSeconds), float(seconds));
}

void GameApp::onKeyDown(const SDL_keysym& key) {
    if (controls.takeScreenKey(key, true)) {
        switchScreenMode();
        return;
    }
    gui->keyDown(key.sym);            // the focused widget sees every key first
    if (gui->roomCodeShown()) return; // every key is the code's
    if (!driver->takesPlayers()) {
        // Watching: Escape leaves, F12 still takes a picture; play keys belong to the recording.
        if (key.sym == SDLK_ESCAPE) requestQuit();
        if (key.sym == SDLK_F12) screenshot.request();
        return;
    }
    if (key.sym == SDLK_ESCAPE && (howToPlayShown || creditsShown || settingsShown)) {
        closePanels();
        return;
    }
    act(controls.keyDown(key.sym));
}

void GameApp::onKeyUp(const SDL_keysym& key) {
    if (controls.takeScreenKey(key, false) || gui->roomCodeShown()) return;
    if (driver->takesPlayers()) act(controls.keyUp(key.sym));
}

// A pad's keys play the player the way of playing seats it for.
void GameApp::onEvent(const SDL_Event& event) {
    Command commands[Controls::maxPadCommands];
    const int count = controls.padCommands(event, menuOnScreen(), commands);
    for (int i = 0; i < count; ++i) {
        Command& command = commands[i];
        if (command.kind == Command::PlayerKey)
            command.input.player = uint8_t(driver->playerOfPad(command.input.player));
        act(command);
    }
}

void GameApp::act(const Command& command) {
    switch (command.kind) {
    case Command::PlayerKey:
        feedPerson(command.input);
        break;
    case Command::WorldChange:
        driver->feed(command.input);
        break;
    case Command::ToggleMenu:
        toggleMainMenu();
        break;
    case Command::Screenshot:
        screenshot.request(); // saved once the frame is drawn
        break;
    case Command::Mute:
        toggleMute();
        break;
    case Command::NextAnimation:
        scene->stepDebugAnimation();
        break;
    case Command::MenuKey:
        gui->keyDown(command.key);
        break;
    case Command::PressKey:
        pressKey(command.key);
        break;
    case Command::Nothing:
        break;
    }
}

// The world ignores presses while the menu pauses it; where play goes on behind the menu (a
// duel), keys pressed in the menu stay with it.
void GameApp::feedPerson(const WorldInput& input) {
    if (!driver->takesPlayers()) return;
    if (!driver->menuPauses() && input.kind == WorldInput::KeyDown && gui->getMainMenu()->visible) return;
    driver->feed(input);
}

void GameApp::pressKey(SDLKey sym) {
    SDL_keysym key{};
    key.sym = sym;
    onKeyDown(key);
    onKeyUp(key);
}

bool GameApp::menuOnScreen() const {
    return gui->getMainMenu()->visible || howToPlayShown || creditsShown || settingsShown;
}

void GameApp::onGuiEvent(const GuiEvent& event) {
    if (event.sender == gui->getRoomCodeField()) return takeRoomCode(event);
    if (event.sender == gui->getSettingsPanel()) return changeSetting(event);
    if (event.sender != gui->getMainMenu()) return;
    sound.playJump(); // the menu's click, for every key it receives
    if (event.code != GuiEventCode::ListChoose) return;
    const TextId item = gui->mainMenuItem(event.index);
    switch (item) {
    case TextId::MenuBombs:
        startRound(BombRound);
        break;
    case TextId::MenuRockets:
        startRound(RocketRound);
        break;
    case TextId::MenuChangeMap:
        changeMap();
        break;
    case TextId::MenuSettings:
        gui->showSettings(true);
        settingsShown = true;
        break;
    case TextId::MenuHowToPlay:
        gui->showHowToPlay(true);
        howToPlayShown = true;
        break;
    case TextId::MenuCredits:
        gui->showCredits(true);
        creditsShown = true;
        break;
    case TextId::MenuOnlineHost:
        chooseRoom(0, "");
        break;
    case TextId::MenuOnlineJoin:
    case TextId::MenuOnlineWatch:
        roomMode = item == TextId::MenuOnlineJoin ? 1 : 2;
        gui->showRoomCode(true);
        break;
    case TextId::MenuExit:
        requestQuit();
        break;
    default:
        break;
    }
}

// The rules of a session are fixed when it begins (its replay records them once), so a setting
// changed in the panel is played from a fresh session, whose score starts at 0 - 0.
void GameApp::startRound(RoundMode mode) {
    if (settingsChanged && driver->followsSettings()) playWith(localPlay());
    driver->feed(WorldInput::startRound(mode));
}

// The arrows on the settings panel click as the menu's keys do; a change that config.ini could
// not keep is said on the bar.
void GameApp::changeSetting(const GuiEvent& event) {
    sound.playJump();
    std::string error;
    const SettingsPanel::Change change = settingsPanel->take(event, error);
    if (change != SettingsPanel::Change::None) {
        settingsChanged = true;
        showSpecialsRule();
    }
    if (change == SettingsPanel::Change::Unsaved) {
        std::fprintf(stderr, "%s was not written (%s); the setting holds until the game ends\n",
                     configFile.c_str(), error.c_str());
        announcer->announce(announcer->text(TextId::SettingsNotSaved), error.c_str());
    }
}

// The how-to-play panel tells how crates work while the setting drops them.
void GameApp::showSpecialsRule() {
    gui->showHowToLine(TextId::HowToSpecials, Settings::instance().specials != 0);
}

// Return in the room code's field tries the room; escape goes back to the menu.
void GameApp::takeRoomCode(const GuiEvent& event) {
    TextField& field = *gui->getRoomCodeField();
    const bool entered = event.code == GuiEventCode::TextEnter ||
                         (event.code == GuiEventCode::TextFull && field.wasEnterPressed());
    if (event.code == GuiEventCode::TextEscape) gui->showRoomCode(false);
    if (!entered) return;
    char code[RelayFrame::codeLength + 1];
    if (!RelayFrame::normalizeCode(field.getText(), code)) {
        announcer->announce("%s", announcer->text(TextId::RoomCodeInvalid));
        return;
    }
    gui->showRoomCode(false);
    chooseRoom(roomMode, code);
}

// The menu closes on the room's notices (the code, the wait), and on the room shown again. A
// player in a room who chose another (even by a slip of the menu) must not lose the duel unawares.
void GameApp::chooseRoom(int mode, const char* code) {
    RoomStatus current;
    const bool inRoom = driver->onlineRoom(current);
    const bool sameRoom = inRoom && (mode == 0 || std::strcmp(current.code, code) == 0);
    if (sameRoom && current.watching && mode == 1)
        joinWatchedRoom(current);
    else if (sameRoom)
        showRoom(current);
    else
        enterRoom(mode, code, inRoom ? &current : nullptr);
    if (gui->getMainMenu()->visible) toggleMainMenu();
}

void GameApp::showRoom(const RoomStatus& room) {
    if (room.code[0] == '\0') {
        std::printf("online: the room is still being opened\n");
        announcer->announce("%s", announcer->text(TextId::RoomOpening));
    } else {
        std::printf("online room: %s\n", room.code);
        const TextId text = room.watching   ? TextId::WatchingRoom
                            : room.seatFree ? TextId::OnlineRoomCode
                                            : TextId::RoomCodeSeated;
        announcer->announce(announcer->text(text), room.code);
    }
    std::fflush(stdout);
}

// A spectator who asks to join the room it watches takes its free seat, on a connection of a
// player's; with both seats taken it watches on rather than lose the room to a refusal.
void GameApp::joinWatchedRoom(const RoomStatus& room) {
    char code[RelayFrame::codeLength + 1];
    std::snprintf(code, sizeof code, "%s", room.code); // the room's own copy goes with its driver
    if (room.full) {
        std::printf("online: room %s is full; still watching it\n", code);
        announcer->announce(announcer->text(TextId::FullWhileWatching), code);
    } else {
        std::printf("online: leaving room %s as a spectator, to join it\n", code);
        announcer->announce(announcer->text(TextId::LeavingToPlay), code);
        playWith(onlinePlay(1, code, true));
    }
    std::fflush(stdout);
}

void GameApp::enterRoom(int mode, const char* code, const RoomStatus* left) {
    const bool leavingDuel = !left && driver->networkDuel();
    if (left) sayLeaving(*left, mode, code);
    if (leavingDuel) sayLeavingDuel(mode, code);
    playWith(onlinePlay(mode, code, left || leavingDuel));
}

void GameApp::sayLeaving(const RoomStatus& room, int mode, const char* code) {
    const char* to = roomPurpose(mode);
    if (room.code[0] == '\0') {
        std::printf("online: giving up the room being opened, to %s room %s\n", to, code);
        announcer->announce(announcer->text(TextId::LeavingOpening), code);
    } else {
        std::printf("online: leaving room %s, to %s room %s\n", room.code, to, code);
        announcer->announce(announcer->text(TextId::LeavingRoom), room.code, code);
    }
    std::fflush(stdout);
}

// The duel with config.ini's peer has no room to show again, and is not taken up again after
// the room: it is left aloud (its peer is told as when a player quits).
void GameApp::sayLeavingDuel(int mode, const char* code) {
    if (mode == 0) {
        std::printf("online: leaving the network duel, to host a room\n");
        announcer->announce("%s", announcer->text(TextId::LeavingDuelToHost));
    } else {
        std::printf("online: leaving the network duel, to %s room %s\n", roomPurpose(mode), code);
        announcer->announce(announcer->text(TextId::LeavingDuel), code);
    }
    std::fflush(stdout);
}

// The message bar's line is replaced by the next notice, so the code a waiting room needs
// given to a friend stays in view on a line of its own.
void GameApp::showRoomWhileSeatFree() {
    RoomStatus room;
    const bool waiting = driver->onlineRoom(room) && room.seatFree;
    gui->setRoomLine(waiting ? room.code : "");
}

void GameApp::playHere() {
    backHere = true;
}

void GameApp::toggleMainMenu() {
    gui->toggleMainMenu();
    const bool open = gui->getMainMenu()->visible;
    driver->feed(WorldInput::setPaused(open));
    if (open) sound.playJump();
}

// Escape on an open panel goes back to the main menu; the pause stays as it was.
void GameApp::closePanels() {
    howToPlayShown = creditsShown = settingsShown = false;
    gui->showCredits(false);
    gui->showHowToPlay(false);
    gui->showSettings(false);
    gui->showMainMenu(true);
}

// Everything falls silent, or sounds again at the configured volumes; the bar says which.
void GameApp::toggleMute() {
    sound.setMuted(!sound.isMuted());
    announcer->announce("%s", announcer->text(sound.isMuted() ? TextId::SoundMuted : TextId::SoundOn));
}

// A refused mode leaves the game as it was and says so. The time the switch took is not played:
// the world goes on from the tick it had reached.
void GameApp::switchScreenMode() {
    if (!switchFullscreen(!isFullscreen())) {
        std::fprintf(stderr, "The screen mode was not switched: %s\n", videoError());
        announcer->announce("%s", announcer->text(TextId::FullScreenRefused));
    }
    frameClock.lap();
}

// The next map of the terrain's list, for the terrain (its look) and the world (its ground).
void GameApp::changeMap() {
    terrain->nextMap();
    gui->setMapName(terrain->currentMapPath());
    std::string text;
    if (mapText(text)) driver->feedMap(text);
}

// The terrain's current map, read again as text for the world.
bool GameApp::mapText(std::string& text) const {
    return DataFile::read(FileLookup::pathToOpen(terrain->currentMapPath()).c_str(), DataFile::textLimit,
                          text);
}

// A recording's map, shown and named.
void GameApp::showMap(const std::string& mapText) {
    terrain->loadMapText(mapText);
    gui->setMapName(replayMapLabel(mapText, terrain->mapList()).c_str());
}

void GameApp::notice(TextId text, bool backToMenu) {
    announcer->announce("%s", announcer->text(text));
    if (backToMenu) openMenu();
}

void GameApp::openMenu() {
    if (!gui->getMainMenu()->visible) toggleMainMenu();
}

void GameApp::closeMenu() {
    gui->showMainMenu(false);
}
