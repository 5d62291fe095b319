// The one way data files are read: whole, regular files only, never more than a kind's limit.
#include "engine/resources/DataFile.h"
#include "engine/resources/TextLines.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

TEST(DataFile, ReadsARegularFileWholeAndTheMissingOneSilently) {
    TempDir dir;
    const std::string bytes("line\r\n\0binary\xFF", 14);
    std::string contents;
    ASSERT_TRUE(DataFile::read(dir.write("f.bin", bytes).c_str(), 14, contents)) << "a file at its limit";
    EXPECT_EQ(contents, bytes) << "bytes arrive unchanged";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DataFile::read(dir.file("missing").c_str(), 100, contents));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing file is the caller's to mention";
    EXPECT_TRUE(contents.empty());
}

// A folder, a FIFO (opening it would wait for a writer), a device that never ends, and a file
// one byte over the limit: each refused at once, with a line naming it.
TEST(DataFile, RefusesWhatIsNotARegularFileOfItsKindsSize) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.map");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {dir.path(), "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {dir.write("big.txt", std::string(101, 'x')), "it holds more than 100 bytes"},
    };
    for (const auto& c : cases) {
        std::string contents = "old";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DataFile::read(c.path.c_str(), 100, contents)) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.path + " is not read: " + c.said + "\n");
        EXPECT_TRUE(contents.empty()) << c.path;
    }
}

TEST(TextLines, HandsOutPiecesAsFgetsWould) {
    const std::string text = "\xEF\xBB\xBF" "ab\ncdefg\n\nlast";
    TextLines lines(text, 4, true);
    char line[4];
    std::vector<std::string> pieces;
    while (lines.next(line)) pieces.push_back(line);
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab\n", "cde", "fg\n", "\n", "las", "t"}))
        << "at most 3 characters a piece, the mark skipped";
    EXPECT_EQ(TextLines::withUnixLineEnds("a\r\nb\rc\r\n"), "a\nb\rc\n");
}

} // namespace
