/*
 * Checks how key and value text files are read, by writing small files to a temporary folder and
 * asking for the status and single values. The constructor does the reading, so status and lookups
 * are asked afterwards, and takeStatus clears the status as it reports it. A table of whole files
 * with one lookup each covers the line rules. Separate tests cover values of several words, paths
 * that cannot be read, number conversion, overlong tokens and lines, and the mode that skips
 * malformed lines instead of stopping at them.
 */
#include "engine/resources/PropertyFile.h"

#include "engine/resources/DataFile.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

// One file, the status its reading must leave and one lookup. An absent key is expected as an
// empty string, so a case cannot tell it from an empty value.
struct LineCase {
    const char* name;
    const char* text; // the whole file
    int status;
    const char* key;      // looked up after reading
    const char* expected; // its value, "" when absent
};

// GoogleTest picks this up to describe a failing case by its name rather than by the bytes of its
// pointers.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// Blanks, tabs and equals signs all separate, in any mix: "  = scrw 800" gives key scrw and value
// 800. A comment mark counts only in the first column, so " # word" has the key "#". An empty line
// is skipped, but one of blanks alone is malformed and ends the reading; entries above it stay and
// those below are never seen.
const LineCase lineCases[] = {
    {"empty file", "", PropertyOk, "a", ""},
    {"equals without blanks", "scrw=800\n", PropertyOk, "scrw", "800"},
    {"blanks around equals", "scrw = 800\n", PropertyOk, "scrw", "800"},
    {"tab alone", "scrw\t800\n", PropertyOk, "scrw", "800"},
    {"several equals signs", "scrw == 800\n", PropertyOk, "scrw", "800"},
    {"leading delimiters skipped", "  = scrw 800\n", PropertyOk, "scrw", "800"},
    {"crlf line ends", "a = 1\r\nb = 2\r\n", PropertyOk, "b", "2"},
    {"empty line skipped", "\na = 1\n\n", PropertyOk, "a", "1"},
    {"hash comment", "#a = 1\n", PropertyOk, "a", ""},
    {"single slash comment", "/a 1\nb 2\n", PropertyOk, "b", "2"},
    {"blank then hash is a key", " # word\n", PropertyOk, "#", "word"},
    {"value is its first word only", "name = two words\n", PropertyOk, "name", "two"},
    {"first key wins", "a = 1\na = 2\n", PropertyOk, "a", "1"},
    {"keys are case-sensitive", "Key = 1\n", PropertyOk, "key", ""},
    {"last line without line end", "a = 1\nlast = value", PropertyOk, "last", "value"},
    {"byte-order mark skipped", "\xEF\xBB\xBFscrw = 800\n", PropertyOk, "scrw", "800"},
    {"byte-order mark only at the start", "a = 1\n\xEF\xBB\xBF = 2\n", PropertyOk, "\xEF\xBB\xBF", "2"},
    {"blank-only line stops reading", "a = 1\n   \nb = 2\n", PropertyMalformedLine, "b", ""},
    {"entries above a malformed line stay", "a = 1\nkeyonly\nb = 2\n", PropertyMalformedLine, "a", "1"},
    {"key alone stops reading", "a = 1\nkeyonly\nb = 2\n", PropertyMalformedLine, "b", ""},
};

class PropertyFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PropertyFileLines, ReadsAsTheLineRulesSay) {
    const LineCase& c = GetParam();
    TempDir dir;
    PropertyFile file(dir.write("test.txt", c.text).c_str());
    EXPECT_EQ(file.takeStatus(), c.status) << "status after reading: " << c.name;
    // Left uninitialised, so the comparison below relies on getString writing a terminated string
    // even when the key is absent.
    char value[PropertyFile::valueSize];
    file.getString(c.key, value);
    EXPECT_STREQ(value, c.expected) << "value of '" << c.key << "': " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PropertyFileLines, ::testing::ValuesIn(lineCases), CaseName());

// Values of several words (a list of keys) are read whole by getWords; getString keeps the first.
TEST(PropertyFile, WordsAreTheValueAndTheRestOfItsLine) {
    TempDir dir;
    // The second keys line must not replace or extend the first, as the first key wins for
    // getWords too. The \r belongs to the line end, and the two blanks before it are dropped with
    // it.
    PropertyFile file(dir.write("test.txt", "keys = a  d\tw s space  \r\nsingle=one\nkeys = x\n").c_str());
    ASSERT_EQ(file.takeStatus(), PropertyOk);
    char words[PropertyFile::valueSize], first[PropertyFile::valueSize];
    file.getWords("keys", words);
    file.getString("keys", first);
    EXPECT_STREQ(words, "a  d\tw s space") << "inner blanks kept, trailing ones and the line end dropped";
    EXPECT_STREQ(first, "a");
    file.getWords("single", words);
    EXPECT_STREQ(words, "one");
    // The buffer still holds "one" from the lookup above, so an empty result shows that a missing
    // key overwrites it.
    file.getWords("missing", words);
    EXPECT_STREQ(words, "");
}

TEST(PropertyFile, MissingFileGivesCannotOpenOnceAndEmptyLookups) {
    PropertyFile file("/nonexistent/zapra/file.ini");
    EXPECT_EQ(file.takeStatus(), PropertyCannotOpen) << "the first takeStatus reports the failed open";
    EXPECT_EQ(file.takeStatus(), PropertyOk) << "takeStatus resets the status";
    // Filled beforehand to show that a failed lookup clears the buffer rather than leaving it
    // alone.
    char value[PropertyFile::valueSize] = "junk";
    file.getString("a", value);
    EXPECT_STREQ(value, "");
    // A missing key reads as 0, so a caller cannot tell it from a stored 0 by the number alone.
    EXPECT_EQ(file.getInt("a"), 0);
    EXPECT_EQ(file.getFloat("a"), 0.0);
}

// Only regular files are data: a folder, a FIFO (which would block until someone writes to it)
// or a file beyond the size limit reads like one that cannot be opened, and says why.
TEST(PropertyFile, WhatIsNotARegularFileOfSaneSizeCannotBeOpened) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.map");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit. Its content is a single long comment, which would read without
    // complaint, so only the size can make it fail.
    const std::string huge = dir.write("huge.ini", std::string(DataFile::textLimit + 1, '#'));
    for (const std::string& path : {dir.path(), fifo, huge, std::string("/dev/zero")}) {
        // The capture must start before the constructor runs, because the refusal is printed
        // during construction.
        testing::internal::CaptureStderr();
        PropertyFile file(path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(file.takeStatus(), PropertyCannotOpen) << path;
        EXPECT_NE(err.find(path + " is not read: "), std::string::npos) << "says why: " << err;
    }
}

TEST(PropertyFile, NumbersConvertAsAtoiAndAtof) {
    TempDir dir;
    // Conversion stops at the first character that does not fit: 12.7 as an integer ends at the
    // point and gives 12, x12 has no leading digits and gives 0, and 0.5f ends at the f. 1e2 is
    // read with its exponent as 100.
    PropertyFile file(dir.write("n.txt", "i = 12.7\nletter = x12\nneg = -3\nsci = 1e2\nf = 0.5f\n").c_str());
    EXPECT_EQ(file.getInt("i"), 12) << "12.7 as an integer";
    EXPECT_EQ(file.getInt("letter"), 0) << "a value starting with a letter";
    EXPECT_EQ(file.getInt("neg"), -3);
    EXPECT_DOUBLE_EQ(file.getFloat("sci"), 100.0);
    EXPECT_DOUBLE_EQ(file.getFloat("f"), 0.5);
}

TEST(PropertyFile, LongTokensAreCutTo255Characters) {
    TempDir dir;
    // The key loses 300 - 255 = 45 characters. They must vanish and not become the value, which is
    // why the lookup expects exactly the 200 v's.
    const std::string longKey(300, 'k'), longValue(200, 'v');
    PropertyFile file(dir.write("long.txt", longKey + " " + longValue + "\n").c_str());
    EXPECT_EQ(file.takeStatus(), PropertyOk);
    char value[PropertyFile::valueSize];
    // The lookup name is cut here by the test itself, to the length under which the key was
    // stored.
    file.getString(longKey.substr(0, 255).c_str(), value);
    EXPECT_EQ(std::string(value), longValue) << "a 300-character key is found by its first 255";
}

// However long a line, it is one line: nothing in its tail is read as a key of its own.
TEST(PropertyFile, OverlongLinesAreReadWhole) {
    TempDir dir;
    const std::string longValue(600, 'v');
    // "# " and 509 characters make 511, so "scrw = 1" starts at offset 511, and "b 2" does the
    // same in the second line. A reader taking 511 characters at a time would see each tail as a
    // line of its own. The 600 blanks would likewise give it a piece without a key, which is
    // malformed.
    const std::string text = "# " + std::string(509, 'c') + "scrw = 1\n" + // a comment all along
                             "a " + std::string(509, 'x') + "b 2\n" +      // the tail is a's words
                             "title = " + longValue + "\n" +               // no tail left to stop at
                             std::string(600, ' ') + "scrh = 7\n";         // a key far in
    PropertyFile file(dir.write("long.txt", text).c_str());
    EXPECT_EQ(file.takeStatus(), PropertyOk) << "a long value's tail is no malformed line";
    char value[PropertyFile::valueSize];
    file.getString("scrw", value);
    EXPECT_STREQ(value, "") << "a long comment's tail sets nothing";
    file.getString("b", value);
    EXPECT_STREQ(value, "") << "nor does a long line's";
    file.getString("title", value);
    EXPECT_EQ(std::string(value), longValue.substr(0, 255)) << "a long value is cut to 255 as ever";
    EXPECT_EQ(file.getInt("scrh"), 7) << "a key after 600 blanks is the line's key";
}

// A file people edit by hand: a line without a key or a value is skipped and listed by its number
// (counted over empty lines, comments and an overlong line), and the reading goes on.
TEST(PropertyFile, SkippingMalformedLinesListsThemAndKeepsTheRest) {
    TempDir dir;
    const std::string text = "a = 1\n"
                             "keys_blue =\n"
                             "\n"
                             "# a comment\n"
                             "fullscreen\r\n"
                             "   \n"
                             "a " +
                             std::string(509, 'x') + "b 2\n" + "b = 3\n" + "last";
    PropertyFile file(dir.write("config.ini", text).c_str(), PropertyFile::OnMalformedLine::Skip);
    EXPECT_EQ(file.takeStatus(), PropertyOk) << "skipped lines are no failure";
    EXPECT_EQ(file.getInt("a"), 1);
    EXPECT_EQ(file.getInt("b"), 3) << "the overlong line's tail sets no b";
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "keys_blue ="}, {5, "fullscreen"}, {6, "   "}, {9, "last"}};
    // Copied into pairs so that one comparison covers numbers, texts, order and count.
    std::vector<std::pair<int, std::string>> skipped;
    for (const PropertyFile::SkippedLine& line : file.skippedLines())
        skipped.emplace_back(line.number, line.text);
    EXPECT_EQ(skipped, expected) << "each skipped line with its number and text, line ends removed";

    PropertyFile stopping(dir.file("config.ini").c_str());
    EXPECT_EQ(stopping.takeStatus(), PropertyMalformedLine) << "data files still stop there";
    EXPECT_TRUE(stopping.skippedLines().empty());
}

} // namespace
