// The system's files read line by line without a stream: lines across reads,
// a last line without '\n', and lines too long to keep.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "system_file.h"
#include "work_folder.h"

namespace {

class SystemFileTest : public WorkFolderTest {
protected:
    std::vector<std::string> LinesOf(const std::string& bytes, std::size_t longestLine)
    {
        PutFile("table", bytes);
        SystemFileLines file(Folder() / "table", longestLine);
        std::vector<std::string> lines;
        // The loop ends on a missing value, not on an empty line, which is a value too. Each view
        // is copied at once, so the list does not depend on the reader's buffer after the next
        // call.
        while (const std::optional<std::string_view> line = file.Next())
            lines.emplace_back(*line);
        return lines;
    }
};

TEST_F(SystemFileTest, GivesEachLineWithoutItsEnd)
{
    // The limit counts a line's characters without its '\n': at 4, "abcd" is kept and "abcde"
    // dropped. A dropped line leaves no empty entry behind, and the line after it still arrives
    // whole.
    const std::string longLine(100 * 1024, 'x'); // across several reads
    const struct {
        const char* name;
        std::string bytes;
        std::size_t longestLine;
        std::vector<std::string> lines;
    } cases[] = {
        { "empty", "", 80, {} },
        { "lines", "a b\n\ncd\n", 80, { "a b", "", "cd" } },
        { "no last end", "a\nb", 80, { "a", "b" } },
        { "a line across reads", "a\n" + longLine + "\nb\n", longLine.size(), { "a", longLine, "b" } },
        { "too long, passed over", "a\n" + longLine + "\nb\n", 1000, { "a", "b" } },
        { "too long at the end", "a\n" + longLine, 1000, { "a" } },
        { "just long enough", "abcd\nabcde\n", 4, { "abcd" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.bytes, c.longestLine), c.lines) << c.name;
}

TEST_F(SystemFileTest, MissingFileHasNoLines)
{
    // A file that cannot be found looks the same as an empty one: the first call already gives
    // nothing.
    SystemFileLines missing(Folder() / "missing", 80);
    EXPECT_FALSE(missing.Next());
}

} // namespace
