/*
 * Walks the text with one position that moves forward only, so each next() resumes where the
 * previous piece ended.
 */
#include "engine/resources/TextLines.h"

#include <cstring>

TextLines::TextLines(const std::string& text, size_t bufferSize, bool skipByteOrderMark)
    : text(text), bufferSize(bufferSize) {
    if (skipByteOrderMark && text.compare(0, 3, "\xEF\xBB\xBF") == 0) position = 3;
}

std::string TextLines::withUnixLineEnds(std::string text) {
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) text[kept++] = text[i];
    // Kept characters were moved down in place, as kept never passes i; this drops the leftover
    // tail.
    text.resize(kept);
    return text;
}

bool TextLines::next(char* line) {
    if (position >= text.size()) return false;
    size_t length = 0;
    // One byte stays free for the terminator.
    while (length + 1 < bufferSize && position < text.size()) {
        line[length++] = text[position++];
        if (line[length - 1] == '\n') break;
    }
    line[length] = '\0';
    return true;
}
