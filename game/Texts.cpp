/*
 * Keeps the game's wording in one constant table, a row per text with both languages side by side,
 * and hands out pointers into it. The numeric value of a TextId is the row's index, so a lookup
 * needs no search, and a check at compile time stops the build when the enum and the table fall
 * out of step. A new text therefore takes an enumerator in Texts.h and a row here at the same
 * position. Nothing is built or changed at run time, so a lookup needs no setup call first.
 */
#include "game/Texts.h"

namespace {

// One text in both languages. The members are filled by position, so the Turkish string comes
// before the English one in every row. Both must be given: a string left out would become a null
// pointer, and the check below looks only at ids.
struct Row {
    // Not used by the lookup itself; it is there so that the compiler can compare the row's
    // position with the enum.
    TextId id;
    // Some of these strings serve as printf formats, as SettingSeconds does in
    // SettingsPanel::valueText, so a literal percent sign in such a text has to be doubled. The
    // caller passes the same arguments whichever language is chosen, so changing a conversion in
    // one string means changing it in the other and at the callers.
    const char* turkish;
    const char* english;
};

// Turkish in plain ASCII letters, as the font has them. The title, the credits' names and the
// keys read the same in both languages.
constexpr Row rows[] = {
    {TextId::Title, "Zapra 0.2  -  emberfall'06", "Zapra 0.2  -  emberfall'06"},
    {TextId::MenuBombs, "Bombayla Zapra!", "Zap with bombs!"},
    {TextId::MenuRockets, "Roketle Zapra!", "Zap with rockets!"},
    {TextId::MenuChangeMap, "Harita Degistir", "Change map"},
    {TextId::MenuHowToPlay, "Nasi oynicam?", "How do I play?"},
    {TextId::MenuCredits, "Kim yapti?", "Who made it?"},
    {TextId::MenuExit, "Cikis", "Exit"},
    {TextId::MenuOnlineHost, "Cevrimici oda ac", "Host an online room"},
    {TextId::MenuOnlineJoin, "Odaya katil", "Join a room"},
    {TextId::MenuOnlineWatch, "Odayi izle", "Watch a room"},
    {TextId::RoomCodePrompt, "Oda kodu:", "Room code:"},
    {TextId::MenuSettings, "Oyun Ayarlari", "Game settings"},
    {TextId::SettingWind, "Ruzgar", "Wind"},
    {TextId::SettingCraters, "Kraterler", "Craters"},
    {TextId::SettingSuddenDeath, "Ani olum", "Sudden death"},
    {TextId::SettingSpecials, "Ozel atislar", "Special shots"},
    {TextId::SettingOff, "kapali", "off"},
    {TextId::SettingOn, "acik", "on"},
    {TextId::SettingLight, "hafif", "light"},
    {TextId::SettingStrong, "sert", "strong"},
    {TextId::SettingSeconds, "%d sn", "%d s"},
    {TextId::SettingsKeys, "yukari/asagi: sec, sol/sag: degistir", "up/down: choose, left/right: change"},
    {TextId::SettingsNextRound, "yeni ayarlar sonraki turda", "the next round plays them"},
    {TextId::SettingsNotSaved, "config.ini yazilamadi: %s", "config.ini was not written: %s"},
    {TextId::CreditsCodedBy, "Kasip kodlayan:", "Sweated over the code:"},
    {TextId::CreditsAuthor, "Zapra ekibi", "the Zapra team"},
    {TextId::CreditsWhatFor, "Niyeki?", "What for?"},
    {TextId::CreditsWhatForAnswer, "emberfall'06", "emberfall'06"},
    {TextId::CreditsHow, "Nasil?", "How?"},
    {TextId::CreditsHowAnswer, "opengl+sdl+sdl_mixer", "opengl+sdl+sdl_mixer"},
    {TextId::CreditsMaterial, "Materyal peki?", "And the material?"},
    {TextId::CreditsMaterialAnswer, "credits.txt", "credits.txt"},
    {TextId::HowToRedMan, "Kirmizi adam:", "Red man:"},
    {TextId::HowToRedKeys, "ok tuslari + p", "arrow keys + p"},
    {TextId::HowToBlueMan, "Mavi adam:", "Blue man:"},
    {TextId::HowToBlueKeys, "w, s, a, d + space", "w, s, a, d + space"},
    {TextId::HowToAlso, "Ayrica...", "Also..."},
    {TextId::HowToJump, "yukariya hizlica basinca ziplar", "tap up twice quickly to jump"},
    {TextId::HowToCombo, "havada kombo ziplanabilir", "combo jumps work in the air"},
    {TextId::HowToBonus, "arada sirada bonus cikar", "a bonus drops now and then"},
    {TextId::HowToSpecials, "sandik sonraki atisi ozel yapar", "crates load a special shot"},
    {TextId::WebAddress, "web: yok", "web: none"},
    {TextId::ArrowKeys, "ok tuslari", "arrow keys"},
    {TextId::RoundStarted, "oyun basladi! buyrun zapraun...", "the game is on! go ahead and zap..."},
    {TextId::RoundWon, "BRAVO!! super zapradun!!!", "BRAVO!! super zap!!!"},
    {TextId::WinnerLine, "eyooooo!!! zapradum!", "yeeeeah!!! zapped you!"},
    {TextId::LoserLine, "aarrrgggghh!", "aarrrgggghh!"},
    {TextId::MatchWonByBlue, "MAC BITTI!! Mavi %d - %d kazandi!!!", "MATCH OVER!! Blue wins %d - %d!!!"},
    {TextId::MatchWonByRed, "MAC BITTI!! Kirmizi %d - %d kazandi!!!", "MATCH OVER!! Red wins %d - %d!!!"},
    {TextId::MatchWinnerLine, "sampiyon benim!!!", "champion of the hill!!!"},
    {TextId::Score, "Mavi %d - %d Kirmizi", "Blue %d - %d Red"},
    {TextId::ScoreToWin, "Mavi %d - %d Kirmizi  (%d alan kazanir)", "Blue %d - %d Red  (first to %d)"},
    {TextId::SuddenDeath, "ANI OLUM!! vuruslar cift, bonus yok!",
     "SUDDEN DEATH!! hits count double, no bonuses!"},
    {TextId::SoundMuted, "ses kapali (m: ac)", "sound off (m: on)"},
    {TextId::SoundOn, "ses acik (m: kapat)", "sound on (m: off)"},
    {TextId::FullScreenRefused, "tam ekran olmadi", "full screen was refused"},
    {TextId::WatchingReplay, "Tekrar: Escape ile cikis", "Replay: Escape leaves"},
    {TextId::NetworkFailed, "Ag acilamadi: %s", "The network did not open: %s"},
    {TextId::NetworkHostNotFound, "Ag acilamadi: \"%s\" makinesi bulunamadi (host).",
     "The network did not open: host \"%s\" not found."},
    {TextId::NetworkPortUnusable, "Ag acilamadi: UDP portu %d kullanilamiyor (recv_port).",
     "The network did not open: UDP port %d is unusable (recv_port)."},
    {TextId::PeerWaiting, "Rakip bekleniyor...", "Waiting for the opponent..."},
    {TextId::PeerResumed, "Rakip yetisti, oyun suruyor.", "The opponent caught up, play goes on."},
    {TextId::PeerLeft, "Rakip oyundan cikti.", "The opponent left the game."},
    {TextId::PeerSilent, "Rakipten ses yok, duello bitti.", "No word from the opponent, the duel is over."},
    {TextId::WorldsDiffer, "Iki oyun ayristi (dunyalar tutmuyor), tur bitti.",
     "The two games parted (the worlds differ), round over."},
    {TextId::PeerPlaysSameSide, "Rakip de ayni rengi oynuyor: config.ini'de network'u degistirin.",
     "The opponent plays the same colour: change network in config.ini."},
    {TextId::PeerOnOtherPort, "Rakibin makinesi %d portundan yolluyor, send_port ise %d: portlar eslesmiyor.",
     "The opponent's machine sends from port %d, but send_port is %d: the ports do not pair up."},
    {TextId::PortsLoopBack, "recv_port ve send_port ayni (%d), host bu makine: oyun kendini duyuyor.",
     "recv_port and send_port are both %d and host is this machine: the game hears itself."},
    {TextId::PeerSentBrokenMessage, "Rakipten bozuk mesaj geldi, duello bitti.",
     "The opponent sent a broken message, the duel is over."},
    {TextId::PlayingBlue, "Rakip geldi! Sen maviyi oynuyorsun.", "The opponent is here! You play blue."},
    {TextId::PlayingRed, "Rakip geldi! Sen kirmiziyi oynuyorsun.", "The opponent is here! You play red."},
    {TextId::OnlineRoomCode, "Oda kodu: %s  (rakibe bu kodu verin)",
     "Room code: %s  (give it to your opponent)"},
    {TextId::RoomCodeSeated, "Oda kodu: %s", "Room code: %s"},
    {TextId::WatchingRoom, "%s odasi izleniyor", "Watching room %s"},
    {TextId::SeatFree, "Rakip cikti. %s odasi yeni rakibi bekliyor...",
     "The opponent left. Room %s waits for another..."},
    {TextId::SeatFreeWatched, "Bir oyuncu cikti. %s odasi yeni duelloyu bekliyor...",
     "A player left. Room %s waits for the next duel..."},
    {TextId::RelayUnreachable, "Sunucuya ulasilamadi.", "The relay cannot be reached."},
    {TextId::RoomUnknown, "Bu kodla bir oda yok.", "No room has this code."},
    {TextId::RoomFull, "Oda dolu.", "The room is full."},
    {TextId::RelayRefused, "Sunucu baglantiyi reddetti.", "The relay refused the connection."},
    {TextId::RelayLost, "Sunucuyla baglanti koptu.", "The connection to the relay was lost."},
    {TextId::RoomEnded, "Oda kapandi.", "The room has closed."},
    {TextId::RoomCodeInvalid, "Oda kodu 6 harf/rakam olmali.", "A room code is 6 letters and digits."},
    {TextId::RoomOpening, "Oda aciliyor, sunucu bekleniyor...",
     "The room is being opened, waiting for the relay..."},
    {TextId::LeavingRoom, "%s odasindan cikildi, %s odasina geciliyor...", "Left room %s for room %s..."},
    {TextId::LeavingOpening, "Acilan oda birakildi, %s odasina geciliyor...",
     "The room being opened is given up for room %s..."},
    {TextId::LeavingDuel, "Ag duellosu birakildi, %s odasina geciliyor...",
     "The network duel is given up for room %s..."},
    {TextId::LeavingDuelToHost, "Ag duellosu birakildi, oda aciliyor...",
     "The network duel is given up, a room is being opened..."},
    {TextId::LeavingToPlay, "Izleme birakildi, %s odasina oyuncu olarak katiliniyor...",
     "Watching no more, joining room %s as a player..."},
    {TextId::FullWhileWatching, "Oda dolu, %s odasi izlenmeye devam ediliyor.",
     "The room is full; still watching room %s."},
};

// Row k holds text k, so a lookup is an index.
constexpr bool everyIdInItsRow() {
    // Counts the rows passed so far, and so is also the id that the next row must have.
    int k = 0;
    // The comparison uses k before the increment. Title is 0 and MenuBombs 1, so with the rows of
    // MenuBombs and MenuRockets swapped, the second row would bring id 2 against k = 1 and fail. A
    // row that is missing or doubled in the middle shifts the ones after it and fails in the same
    // way.
    for (const Row& row : rows)
        if (int(row.id) != k++) return false;
    // Rows missing at the end leave no mismatch for the loop to find, so the total is compared as
    // well: without the FullWhileWatching row, k would stop one short of Texts::count.
    return k == Texts::count;
}
// This works only while the enumerators number themselves from 0 without gaps and Count stays
// last, since Texts::count is taken from it. The strings are not compared, so wording and
// conversions remain the care of whoever edits a row.
static_assert(everyIdInItsRow(), "one row for every TextId, in the order of the enum");

} // namespace

// The pointer leads to a string literal, which lives as long as the program: callers may keep it
// and must not free it or write to it.
const char* Texts::of(TextId id, Language language) {
    const int k = int(id);
    // TextId::Count itself is caught here, being equal to count, as is a number outside the enum
    // that was cast to TextId. The test has to come before the switch, which indexes the table
    // without looking again.
    if (k < 0 || k >= count) return "";
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when Language gains one. A further language also needs its own string in Row and in
    // each row.
    switch (language) {
    case Language::Turkish:
        return rows[k].turkish;
    case Language::English:
        return rows[k].english;
    }
    // Reached only with a language value that matches neither case; the empty string keeps the
    // promise that the result is not null, so callers can print it unchecked.
    return "";
}
