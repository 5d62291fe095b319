#pragma once
// The lines of a text held in memory, handed out the way fgets with a buffer of bufferSize bytes
// reads a file: at most bufferSize - 1 characters at a time, ending after a line end; a longer
// line comes in pieces, each a line of its own. Bytes are passed on unchanged, a NUL included
// (string functions then see the line end there, as with fgets).
#include <cstddef>
#include <string>

class TextLines {
public:
    // The text must outlive the object. A UTF-8 byte-order mark at its start is skipped when
    // skipByteOrderMark is set (editors on some systems write one).
    TextLines(const std::string& text, size_t bufferSize, bool skipByteOrderMark = false);

    // Copies the next piece into line (bufferSize bytes, zero-terminated); false at the end.
    bool next(char* line);

    // The text with every "\r\n" made "\n", as text mode on the system the data files were
    // written for reads them.
    static std::string withUnixLineEnds(std::string text);

private:
    const std::string& text;
    size_t bufferSize;
    size_t position = 0;
};
