#pragma once
// The game's words: the message bar, the players' speech lines and their quotes, and the running
// score, all in the language config.ini chose (game/Texts.h, data/quotes*.txt). Fed by the world's
// events (through EventShow) and by the session's notices. It shows words only: it never changes
// the world, draws nothing itself (the GUI and the scene show what it holds) and plays no sound.
#include "game/MatchScore.h"
#include "game/Texts.h"
#include "game/world/WorldEvent.h"

#include <string>
#include <vector>

class Gui;

class Announcer {
public:
    static const int textSize = 256; // speech lines and messages: at most 255 characters

    explicit Announcer(Language language = Language::Turkish) : spoken(language) {}

    // The GUI whose message bar and score label show the words; needed before announce() or a score.
    void showOn(Gui& gui) { shownOn = &gui; }
    Language language() const { return spoken; }
    const char* text(TextId id) const { return Texts::of(id, spoken); } // in the game's language

    // The message bar: printf-style, cut at 255 characters.
    void announce(const char* format, ...);
    void say(int index, const char* text); // index 0 blue, 1 red; cut at 255 characters
    const char* speech(int index) const { return lines[index & 1]; }

    // Every piece of two or more characters of the language's quotes file is a quote, without
    // its line end; a line longer than 255 characters gives several quotes. "\r\n" counts as one
    // line end. A file that is not a regular one, or beyond DataFile::textLimit bytes, gives none.
    void loadQuotes();
    void pickQuotes(); // both lines from random quotes; unchanged with none
    const std::vector<std::string>& quotes() const { return quoteList; }
    void setQuotes(std::vector<std::string> list) { quoteList = std::move(list); }

    // A new match of `roundsToWin` (0: endless) at 0 - 0, shown.
    void startScore(int roundsToWin);
    void followScore(const WorldEvent& event) { matchScore.follow(event); }
    const MatchScore& score() const { return matchScore; }
    // Blue's and red's counts under the message bar, with the match's length when there is one;
    // nothing before the first round has ended.
    void showScore();

    // The words of a round start (the buzzer's announcement and new quotes) and a round won (the
    // last words, the match's when this round won it).
    void roundStarted();
    void roundWon(int winnerIndex);

private:
    Language spoken;
    Gui* shownOn = nullptr;
    char lines[2][textSize] = {};
    std::vector<std::string> quoteList;
    MatchScore matchScore;
};
