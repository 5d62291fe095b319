// The game application's words: the message bar, the players' speech lines and their quotes.
#include "game/GameApp.h"

#include "engine/resources/FileLookup.h"
#include "game/gui/Gui.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const quotesPath = "data/quotes.txt";

// The next piece of a text file as fgets with 256 bytes reads it in text mode: at most 255
// characters, ending after a line end; "\r\n" counts as one line end ("\n"). False at the end.
bool readPiece(FILE* file, std::string& piece) {
    piece.clear();
    int c;
    while (piece.size() < GameApp::textSize - 1 && (c = std::fgetc(file)) != EOF) {
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        piece += char(c);
        if (c == '\n') break;
    }
    return !piece.empty();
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
// 255 characters gives several quotes.
void GameApp::loadQuotes() {
    FILE* file = std::fopen(FileLookup::pathToOpen(quotesPath).c_str(), "rb");
    if (!file) return;
    std::string piece;
    while (readPiece(file, piece)) {
        if (piece.size() < 2) continue;
        if (piece.back() == '\n') piece.pop_back();
        quotes.push_back(piece);
    }
    std::fclose(file);
}

void GameApp::pickQuotes() {
    const int count = int(quotes.size());
    if (count == 0) return; // nothing to say: both lines stay as they are
    const int blue = std::rand() % count;
    const int red = std::rand() % count;
    say(0, quotes[blue].c_str());
    say(1, quotes[red].c_str());
}
