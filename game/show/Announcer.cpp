/*
 * Turns what happens in the game into words for the message bar, the two speech lines and the
 * score label. Messages and the score go straight to the GUI, while speech lines wait in `lines`
 * until they are read through speech(). The score must have followed a round's event before
 * roundWon is called, because roundWon asks it whether the match is over.
 */
#include "game/show/Announcer.h"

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

void Announcer::announce(const char* format, ...) {
    static char message[textSize]; // the bar copies it, so the next call may reuse it
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    shownOn->showMessage(message);
}

void Announcer::say(int index, const char* text) {
    if (index < 0 || index > 1) return;
    // Goes through "%s" so that a percent sign in a quote is shown as it is.
    std::snprintf(lines[index], sizeof lines[index], "%s", text);
}

void Announcer::loadQuotes() {
    std::string bytes;
    if (!DataFile::read(FileLookup::pathToOpen(quotesPath(spoken)).c_str(), DataFile::textLimit, bytes))
        return;
    const std::string text = TextLines::withUnixLineEnds(std::move(bytes));
    TextLines pieces(text, textSize);
    char piece[textSize];
    while (pieces.next(piece)) {
        size_t length = std::strlen(piece);
        // An empty line arrives as its line end alone, one character long, and is skipped.
        if (length < 2) continue;
        // A piece cut from a longer line has no line end to remove.
        if (piece[length - 1] == '\n') piece[--length] = '\0';
        quoteList.emplace_back(piece, length);
    }
}

void Announcer::pickQuotes() {
    const int count = int(quoteList.size());
    if (count == 0) return; // nothing to say: both lines stay as they are
    // The two draws are independent, so both players may get the same quote.
    const int blue = std::rand() % count;
    const int red = std::rand() % count;
    say(0, quoteList[blue].c_str());
    say(1, quoteList[red].c_str());
}

void Announcer::startScore(int roundsToWin) {
    matchScore = MatchScore(roundsToWin);
    showScore();
}

void Announcer::showScore() {
    char line[textSize] = "";
    if (matchScore.roundsToWin() > 0)
        std::snprintf(line, sizeof line, text(TextId::ScoreToWin), matchScore.wins(0), matchScore.wins(1),
                      matchScore.roundsToWin());
    else
        std::snprintf(line, sizeof line, text(TextId::Score), matchScore.wins(0), matchScore.wins(1));
    // Until a round has ended the label is given an empty text, even though the line was composed.
    shownOn->setScore(matchScore.anyRoundEnded() ? line : "");
}

void Announcer::roundStarted() {
    announce("%s", text(TextId::RoundStarted));
    pickQuotes();
    showScore();
}

void Announcer::roundWon(int winnerIndex) {
    if (matchScore.matchWon()) {
        const TextId message = winnerIndex == 0 ? TextId::MatchWonByBlue : TextId::MatchWonByRed;
        // The winner's count comes first, whichever side won: when red takes the match with blue
        // at 1 and red at 3, the text gets 3, then 1.
        announce(text(message), matchScore.wins(winnerIndex), matchScore.wins(1 - winnerIndex));
        say(winnerIndex, text(TextId::MatchWinnerLine));
    } else {
        announce("%s", text(TextId::RoundWon));
        say(winnerIndex, text(TextId::WinnerLine));
    }
    say(1 - winnerIndex, text(TextId::LoserLine));
    showScore();
}
