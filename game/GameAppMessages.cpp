// The game application's words: the message bar, the players' speech lines and their quotes, the
// running score; all in the language config.ini chose (game/Texts.h, data/quotes*.txt).
#include "game/GameApp.h"

#include "engine/resources/DataFile.h"
#include "engine/resources/FileLookup.h"
#include "engine/resources/TextLines.h"
#include "game/gui/Gui.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* quotesPath(Language language) {
    return language == Language::English ? "data/quotes_en.txt" : "data/quotes.txt";
}

} // namespace

void GameApp::announce(const char* format, ...) {
    static char message[textSize]; // the bar copies it, so the next call may reuse it
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    gui->showMessage(message);
}

void GameApp::say(int index, const char* text) {
    if (index < 0 || index > 1) return;
    std::snprintf(speech[index], sizeof speech[index], "%s", text);
}

// Every piece of two or more characters is a quote, without its line end; a line longer than
// 255 characters gives several quotes. "\r\n" counts as one line end. A file that is not a
// regular one, or beyond DataFile::textLimit bytes, gives no quotes.
void GameApp::loadQuotes() {
    std::string bytes;
    if (!DataFile::read(FileLookup::pathToOpen(quotesPath(language)).c_str(), DataFile::textLimit, bytes))
        return;
    const std::string text = TextLines::withUnixLineEnds(std::move(bytes));
    TextLines lines(text, textSize);
    char piece[textSize];
    while (lines.next(piece)) {
        size_t length = std::strlen(piece);
        if (length < 2) continue;
        if (piece[length - 1] == '\n') piece[--length] = '\0';
        quotes.emplace_back(piece, length);
    }
}

// Blue's and red's counts, with the match's length when there is one; nothing before the first
// round has ended.
void GameApp::showScore() {
    char line[textSize] = "";
    if (score.roundsToWin() > 0)
        std::snprintf(line, sizeof line, text(TextId::ScoreToWin), score.wins(0), score.wins(1),
                      score.roundsToWin());
    else
        std::snprintf(line, sizeof line, text(TextId::Score), score.wins(0), score.wins(1));
    gui->setScore(score.anyRoundEnded() ? line : "");
}

void GameApp::pickQuotes() {
    const int count = int(quotes.size());
    if (count == 0) return; // nothing to say: both lines stay as they are
    const int blue = std::rand() % count;
    const int red = std::rand() % count;
    say(0, quotes[blue].c_str());
    say(1, quotes[red].c_str());
}
