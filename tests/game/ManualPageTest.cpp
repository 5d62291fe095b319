// The manual page says what the game does: its options are those of --help, its key tables and
// the config.ini keys it names are the README's.
#include "game/CommandLine.h"

#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string source = ZAPRA_SOURCE_DIR;

// Empty lines inside the text are kept, but a final newline adds no empty line at the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of a document from the one that starts with `heading` up to the next that starts
// with `next` (or the end).
std::vector<std::string> section(const std::string& text, const std::string& heading,
                                 const std::string& next) {
    std::vector<std::string> part;
    bool inside = false;
    for (const std::string& line : linesOf(text)) {
        // Tested before the heading and only once inside, so a heading that itself starts with
        // `next` does not end its own section: "## Controls" begins the part and the following "##
        // " line closes it. A heading that is not found gives an empty result.
        if (inside && line.rfind(next, 0) == 0) break;
        if (line.rfind(heading, 0) == 0) inside = true;
        if (inside) part.push_back(line);
    }
    return part;
}

std::string trimmed(const std::string& text) {
    // Strips spaces only, not tabs. A text of nothing but spaces has no first position, and the
    // check below must come before substr() uses it.
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string withoutBackticks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
}

// The rows of the first Markdown table in `lines`, header and rule left out, as cells.
std::vector<std::vector<std::string>> tableRows(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> rows;
    // True until the table's first line has been met, which is how text before the table is
    // skipped while the first line without a bar after it ends the reading.
    bool header = true;
    for (const std::string& line : lines) {
        if (line.rfind("|", 0) != 0) {
            if (!rows.empty() || !header) break;
            continue;
        }
        if (header || line.rfind("|---", 0) == 0) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell, and a closing bar at the end of the
        // line adds none: "| a | b | c |" gives exactly three cells. A bar inside a cell would
        // split it.
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');)
            cells.push_back(withoutBackticks(trimmed(cell)));
        rows.push_back(cells);
    }
    return rows;
}

// Every `word` in a Markdown text, in order.
std::vector<std::string> quotedWords(const std::string& text) {
    std::vector<std::string> words;
    const std::regex quoted("`([^`]+)`");
    // The iterator refers to both the text and the expression, so the expression is a named object
    // that outlives the loop.
    for (std::sregex_iterator at(text.begin(), text.end(), quoted), end; at != end; ++at)
        words.push_back((*at)[1]);
    return words;
}

// The words the manual page sets in bold (.B and .BR lines), roff's \- read as -.
std::set<std::string> boldWords(const std::vector<std::string>& lines) {
    std::set<std::string> words;
    for (std::string line : lines) {
        if (line.rfind(".B ", 0) != 0 && line.rfind(".BR ", 0) != 0) continue;
        // Starts at the first blank to cut off the macro name. With the quotes then turned into
        // blanks, .BR \-h ", " \-\-help yields "-h", "," and "--help"; the roman parts of a .BR
        // line enter the set too, which does no harm to lookups of key names.
        line = std::regex_replace(line.substr(line.find(' ')), std::regex(R"(\\-)"), "-");
        std::istringstream in(std::regex_replace(line, std::regex(R"(")"), " "));
        for (std::string word; in >> word;)
            words.insert(word);
    }
    return words;
}

// Both texts are read again for each test, as gtest builds a new fixture object every time.
class ManualPage : public ::testing::Test {
protected:
    const std::string page = fileContents(source + "/packaging/zapra.6");
    const std::string readme = fileContents(source + "/README.md");
};

TEST_F(ManualPage, NamesEveryOptionOfTheHelp) {
    const std::string options = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    // The option is the second group; the first demands a line start, blank or comma before the
    // dash, so a hyphen within a word is not taken for an option.
    const std::regex option(R"((^|[ ,])(--?[a-z]+))");
    int found = 0;
    for (const std::string& line : linesOf(CommandLine::usage())) {
        // Only lines indented like an option entry are searched; the usage line and other text are
        // passed over.
        if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) continue;
        for (std::sregex_iterator at(line.begin(), line.end(), option), end; at != end; ++at, ++found)
            EXPECT_NE(options.find((*at)[2]), std::string::npos) << (*at)[2] << " is missing from the page";
    }
    // Guards against a pass without checks, which a change in the help's indentation would
    // otherwise cause.
    EXPECT_GE(found, 4) << "the help lists -h, --help, --version, --replay and --check";
}

TEST_F(ManualPage, HasTheReadmesKeyTableRowForRow) {
    const auto rows = tableRows(section(readme, "## Controls", "## "));
    ASSERT_GE(rows.size(), 5u) << "the README's Controls table";
    const std::vector<std::string> keys = section(page, ".SH KEYS", ".SH ");
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        // The cells are joined with tabs, as the page's table source writes them, and must equal a
        // whole line, so a changed wording in any column fails.
        const std::string line = row[0] + "\t" + row[1] + "\t" + row[2];
        EXPECT_NE(std::find(keys.begin(), keys.end(), line), keys.end()) << "missing key row: " << line;
    }
}

TEST_F(ManualPage, NamesEveryMenuGameAndDebugKeyOfTheReadme) {
    const std::set<std::string> bold = boldWords(section(page, ".SH KEYS", ".SH "));
    int found = 0;
    // A bullet's keys are the quoted words before its colon; the search for the colon starts after
    // the opening "- `", and words quoted in the description that follows are left out.
    for (const char* list : {"Menu and game keys:", "Debug and editing keys:"})
        for (const std::string& line : section(readme, list, "!["))
            if (line.rfind("- `", 0) == 0)
                for (const std::string& key : quotedWords(line.substr(0, line.find(':', 3)))) {
                    ++found;
                    EXPECT_EQ(bold.count(key), 1u) << key << " is missing from the page's keys";
                }
    EXPECT_GE(found, 8) << "Escape, Alt+Enter, m, q, 1, 2, 3 and F12";
}

TEST_F(ManualPage, NamesEveryConfigIniKeyOfTheReadme) {
    const std::set<std::string> bold = boldWords(section(page, ".SH FILES", ".SH "));
    const auto rows = tableRows(section(readme, "## config.ini", "## "));
    ASSERT_GE(rows.size(), 15u) << "the README's config.ini table";
    for (const auto& row : rows) {
        // One row may name several keys separated by commas; blanks in their place let the stream
        // split them. tableRows() has already removed the backticks.
        std::istringstream names(std::regex_replace(row[0], std::regex(","), " "));
        for (std::string key; names >> key;)
            EXPECT_EQ(bold.count(key), 1u) << key << " is missing from the page's config.ini keys";
    }
}

} // namespace
