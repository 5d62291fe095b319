#pragma once
// Every text the game shows its players, in each language it speaks, looked up by an id: menu
// items, panel lines, the message bar's announcements and notices, the score and the players'
// fixed speech lines. The round-start quotes are data files of their own (data/quotes.txt,
// data/quotes_en.txt). A text that holds printf conversions holds the same ones, in the same
// order, in every language (the comment beside its id names them).
#include "game/Language.h"

enum class TextId {
    Title,
    // Main menu, in item order.
    MenuBombs,
    MenuRockets,
    MenuChangeMap,
    MenuHowToPlay,
    MenuCredits,
    MenuExit,
    // The main menu's online items, with a relay in config.ini: between the map and how-to-play.
    MenuOnlineHost,
    MenuOnlineJoin,
    MenuOnlineWatch,
    RoomCodePrompt, // above the text field for a room's code
    // The game settings panel: its menu item (also the panel's title), its rows and values.
    MenuSettings,
    SettingWind,
    SettingCraters,
    SettingSuddenDeath,
    SettingSpecials,
    SettingOff,
    SettingOn,
    SettingLight,
    SettingStrong,
    SettingSeconds, // %d: seconds
    SettingsKeys,
    SettingsNextRound,
    SettingsNotSaved, // %s: why
    // Credits panel, in line order.
    CreditsCodedBy,
    CreditsAuthor,
    CreditsWhatFor,
    CreditsWhatForAnswer,
    CreditsHow,
    CreditsHowAnswer,
    CreditsMaterial,
    CreditsMaterialAnswer,
    // How-to-play panel, in line order.
    HowToRedMan,
    HowToRedKeys,
    HowToBlueMan,
    HowToBlueKeys,
    HowToAlso,
    HowToJump,
    HowToCombo,
    HowToBonus,
    HowToSpecials, // a ninth line, with the specials rule only
    WebAddress,
    ArrowKeys, // the four arrow keys, when they are a player's walk and aim keys
    // Rounds and matches.
    RoundStarted,
    RoundWon,
    WinnerLine,
    LoserLine,
    MatchWonByBlue, // %d %d: blue's rounds, red's
    MatchWonByRed,  // %d %d: red's rounds, blue's
    MatchWinnerLine,
    Score,      // %d %d: blue's rounds, red's
    ScoreToWin, // %d %d %d: blue's rounds, red's, the rounds that win a match
    SuddenDeath,
    // Notices.
    SoundMuted,
    SoundOn,
    FullScreenRefused,
    WatchingReplay,
    NetworkFailed,       // %s: why
    NetworkHostNotFound, // %s: config.ini's host
    NetworkPortUnusable, // %d: config.ini's recv_port
    PeerWaiting,
    PeerResumed,
    PeerLeft,
    PeerSilent,
    WorldsDiffer,
    PeerPlaysSameSide,
    PeerOnOtherPort, // %d %d: the port the peer's machine sends from, send_port
    PortsLoopBack,   // %d: recv_port, which is send_port too
    PeerSentBrokenMessage,
    PlayingBlue,
    PlayingRed,
    // Online rooms.
    OnlineRoomCode,  // %s: the room's code, while its other seat waits for a player
    RoomCodeSeated,  // %s: the room's code, when no seat waits for a player
    WatchingRoom,    // %s: the room's code
    SeatFree,        // %s: the room's code (the opponent left it)
    SeatFreeWatched, // %s: the room's code (a player left the room watched)
    RelayUnreachable,
    RoomUnknown,
    RoomFull,
    RelayRefused,
    RelayLost,
    RoomEnded,
    RoomCodeInvalid,
    RoomOpening,       // the room chosen again is still being opened
    LeavingRoom,       // %s %s: the room left, the room chosen instead
    LeavingOpening,    // %s: the room chosen instead of the one being opened
    LeavingDuel,       // %s: the room chosen instead of the network duel (config.ini network)
    LeavingDuelToHost, // the room being opened instead of the network duel
    LeavingToPlay,     // %s: the room watched, joined as a player
    FullWhileWatching, // %s: the room watched, whose seats are both taken
    Count
};

class Texts {
public:
    static const int count = int(TextId::Count);
    static const int languageCount = 2;

    // The text of `id` in `language`: never null, never empty. An id or language out of range
    // gives "".
    static const char* of(TextId id, Language language);
};
