// Rewriting a few keys of a config.ini that people edit by hand: only those keys' lines change,
// a key no line sets is added at the end, and every other byte stays as it was.
#include "game/ConfigRewrite.h"

#include "engine/resources/PropertyFile.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct RewriteCase {
    const char* name;
    std::string text, expected;
};

void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

// wind becomes 2 and settings_menu 1 in each text.
const RewriteCase rewriteCases[] = {
    {"the key's line is rewritten, comments and other keys kept",
     "# my wind\nscrw = 800\nwind = 0\n\n# end\n",
     "# my wind\nscrw = 800\nwind = 2\n\n# end\nsettings_menu = 1\n"},
    {"a commented line sets nothing", "#wind = 1\n", "#wind = 1\nwind = 2\nsettings_menu = 1\n"},
    {"any spelling of the pair", "  wind=1\nsettings_menu\t0\n", "wind = 2\nsettings_menu = 1\n"},
    {"a key that only starts the same is another", "windy = 1\n", "windy = 1\nwind = 2\nsettings_menu = 1\n"},
    {"every line of the key", "wind = 1\nwind = 0\n", "wind = 2\nwind = 2\nsettings_menu = 1\n"},
    {"a last line without its line feed", "scrw = 800", "scrw = 800\nwind = 2\nsettings_menu = 1\n"},
    {"the last line the key's, without a line feed", "wind = 1", "wind = 2\nsettings_menu = 1\n"},
    {"Windows line ends are kept", "wind = 1\r\nscrw = 800\r\n",
     "wind = 2\r\nscrw = 800\r\nsettings_menu = 1\n"},
    {"a byte-order mark stays first", "\xEF\xBB\xBFwind = 1\n", "\xEF\xBB\xBFwind = 2\nsettings_menu = 1\n"},
    {"an empty file gets the keys", "", "wind = 2\nsettings_menu = 1\n"},
};

class ConfigRewriteTexts : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ConfigRewriteTexts, ChangeOnlyTheKeysLines) {
    EXPECT_EQ(ConfigRewrite::withValues(GetParam().text, {{"wind", "2"}, {"settings_menu", "1"}}),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigRewriteTexts, ::testing::ValuesIn(rewriteCases), CaseName());

// A value the panel writes is the value read back, whatever long lines the file holds around it:
// the reader and the rewrite see the same lines.
TEST(ConfigRewrite, TheValueWrittenIsReadBackPastLongLines) {
    const std::string longLines[] = {
        "# " + std::string(509, 'c') + "scrw = 1\n",            // a long comment whose tail looks like a key
        "keys_blue = " + std::string(498, 'k') + " scrw = 1\n", // a long value, a pair in its tail
        std::string(600, ' ') + "scrw = 1\n",                   // the key itself far in
    };
    TempDir dir;
    for (const std::string& line : longLines) {
        const std::string path = dir.write("config.ini", line + "wind = 0\n");
        std::string error;
        ASSERT_TRUE(ConfigRewrite::rewrite(path, {{"scrw", "640"}}, error)) << error;
        PropertyFile file(path.c_str(), PropertyFile::OnMalformedLine::Skip);
        EXPECT_EQ(file.getInt("scrw"), 640) << "read back after: " << line.substr(line.size() - 12);
        EXPECT_EQ(file.getInt("wind"), 0) << "the other keys as they were";
    }
}

TEST(ConfigRewrite, WritesTheFileALinkPointsToAndSaysWhyItCannotWrite) {
    TempDir dir;
    const std::string real = dir.write("real.ini", "# mine\nwind = 0\n");
    std::filesystem::create_symlink(real, dir.file("config.ini"));
    std::string error;
    ASSERT_TRUE(ConfigRewrite::rewrite(dir.file("config.ini"), {{"wind", "1"}}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("config.ini"))) << "the link stays a link";
    EXPECT_EQ(fileContents(real), "# mine\nwind = 1\n");

    ASSERT_TRUE(ConfigRewrite::rewrite(dir.file("new.ini"), {{"craters", "1"}}, error)) << error;
    EXPECT_EQ(fileContents(dir.file("new.ini")), "craters = 1\n") << "a missing file is made";

    EXPECT_FALSE(ConfigRewrite::rewrite(dir.file("no/such/folder/config.ini"), {{"wind", "1"}}, error));
    EXPECT_FALSE(error.empty()) << "why is said";
    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_FALSE(ConfigRewrite::rewrite(dir.file("folder.ini"), {{"wind", "1"}}, error))
        << "a folder is no file";
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("folder.ini.new"))) << "nothing is left behind";
}

} // namespace
