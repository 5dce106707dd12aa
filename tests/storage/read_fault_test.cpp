// Reading config.txt from a card that fails partway: a read error is not the
// end of the file, so nothing of what came before it counts.
#include <cerrno>
#include <string>

#include "config_file.h"
#include "file_faults.h"
#include "fixture_file.h"
#include "work_folder.h"

namespace {

class ReadFaultTest : public WorkFolderTest { };

TEST_F(ReadFaultTest, AReadErrorIsNoEndOfTheFile)
{
    // The settings lie beyond the first block the reader asks for.
    const std::string settings = FixtureBytes("config_12_0_0_30_0_1_30.txt");
    const std::string longHeader = std::string(100 * 1024, 'x') + "\r\n" + settings;
    const struct {
        const char* name;
        std::string bytes;
        FileFault fault;
    } cases[] = {
        { "the first read", settings, { FileOp::Read, 1, EIO } },
        { "the second read", longHeader, { FileOp::Read, 2, EIO } },
        { "the second read of an LF-only file", std::string(100 * 1024, '\n'), { FileOp::Read, 4, EIO } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile("config.txt", c.bytes);
        ConfigFileRead read;
        {
            FileFaults faults(Folder(), { c.fault });
            read = ReadConfigFile(Folder() / "config.txt");
        }
        EXPECT_EQ(read.outcome, ReadOutcome::ReadFailed);
        EXPECT_TRUE(read.valueLines.empty());
        EXPECT_EQ(ReadConfigFile(Folder() / "config.txt").outcome, ReadOutcome::Read) << "without the fault";
    }
}

} // namespace
