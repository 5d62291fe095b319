#pragma once
// A key-and-value text file read once, at construction, into a table of strings. One pair per line,
// however long: the first two tokens split on blanks, tabs and '=' (runs count as one). Empty lines
// and lines starting with '/' or '#' are skipped; a line with a key but no value stops the reading
// with MalformedLine, unless the reader asks for such lines to be skipped (a file people edit by
// hand: then they are listed for the reader to warn about). The first occurrence of a key wins. A
// UTF-8 byte-order mark at the start of the file is skipped.
#include <map>
#include <string>
#include <vector>

enum PropertyStatus { PropertyOk = 0, PropertyCannotOpen = 1, PropertyMalformedLine = 2 };

class PropertyFile {
public:
    static const int valueSize = 256; // getString's buffer size; keys and values are cut to 255

    // What a line without a key or a value does: stop the reading (MalformedLine), or be skipped
    // and listed in skippedLines() while the reading goes on (the status stays Ok).
    enum class OnMalformedLine { Stop, Skip };
    // A line skipped for lacking a key or a value: its number (from 1) and its text.
    struct SkippedLine {
        int number;
        std::string text;
    };

    // Reads the file; a path that is not a readable regular file of at most DataFile::textLimit
    // bytes gives PropertyCannotOpen and an empty table.
    explicit PropertyFile(const char* path, OnMalformedLine malformed = OnMalformedLine::Stop);
    // Reads the lines of text held in memory, as a file holding these bytes would be read.
    static PropertyFile fromText(const std::string& text, OnMalformedLine malformed = OnMalformedLine::Stop);

    // Returns the status of the read (PropertyStatus) and resets it to PropertyOk.
    int takeStatus();
    // Copies the value into out (valueSize bytes, zero-filled after it); "" when the key is missing.
    void getString(const char* key, char* out) const;
    // Likewise, the value with every word after it on its line, as written between them (blanks
    // and tabs kept, trailing ones removed): "a d w s space" for "keys = a d w s space".
    void getWords(const char* key, char* out) const;
    int getInt(const char* key) const;      // as atoi; 0 when missing
    double getFloat(const char* key) const; // as atof; 0.0 when missing
    // The lines skipped with OnMalformedLine::Skip, in file order; none with Stop.
    const std::vector<SkippedLine>& skippedLines() const { return skipped; }

private:
    PropertyFile() = default;
    void readLines(const std::string& text, OnMalformedLine malformed);

    int status = PropertyOk;
    std::vector<SkippedLine> skipped;
    std::map<std::string, std::string> entries;
    std::map<std::string, std::string> wordsOf; // the key's value and the rest of its line
};
