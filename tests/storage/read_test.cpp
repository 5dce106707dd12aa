// Reading: what a path names, which paths name a file to read, config.txt
// handed to the settings reader byte for byte in the blocks it asks for, and
// the reading of a whole file up to a limit that the rewrite in place relies
// on.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <climits>

#include <sys/stat.h>
#endif

#include "card_file.h"
#include "config_file.h"
#include "file_source.h"
#include "fixture_file.h"
#include "path_status.h"
#include "work_folder.h"

namespace {

// Bytes that any translation of line ends or text would change: CR, LF, CR
// LF, NUL, Ctrl-Z, bytes over 127.
std::string AwkwardBytes(std::size_t size)
{
    // The pattern is 16 bytes long with a NUL inside, so its length has to come from sizeof less
    // the terminator; strlen would stop at 11.
    static const char kPattern[] = "[A=1]\r\n\r\n\n\r\0\x1a\xff\xe4-";
    std::string bytes(size, '\0');
    // Steps of 7 through 16 bytes, shifted by one after every 13, repeat only after 208 bytes. A
    // block of 65536 leaves 16 over, so neighbouring blocks differ and a swapped or repeated one
    // shows up in the comparison.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = kPattern[(i * 7 + i / 13) % (sizeof kPattern - 1)];
    return bytes;
}

class ReadTest : public WorkFolderTest { };

struct PathKindCase {
    // Also the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // Makes what the path names, in the working folder.
    void (*make)();
    const char* path;
    // What KindAt has to answer, with links followed: a link to a file counts as File, a link
    // whose target is gone as Nothing.
    PathKind kind;
    bool namesFile;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const PathKindCase& c, std::ostream* os)
{
    *os << c.name;
}

#ifndef _WIN32
// One character over the limit for a name. The table below keeps a pointer into this string, so it
// has to be defined first and live as long as the table.
const std::string kNameTooLong(NAME_MAX + 1, 'a');
#endif

class PathKindTest : public ReadTest, public ::testing::WithParamInterface<PathKindCase> { };

const PathKindCase kPathKinds[] = {
    { "AFile", [] {}, "config.txt", PathKind::File, true },
    { "AnEmptyPath", [] {}, "", PathKind::Nothing, false },
    { "NothingThere", [] {}, "card.txt", PathKind::Nothing, false },
    { "APathThroughAFile", [] {}, "config.txt/card.txt", PathKind::Nothing, false },
    { "AFolder", [] { std::filesystem::create_directory("card.txt"); }, "card.txt", PathKind::Folder, false },
    { "AFolderByItsPath", [] { std::filesystem::create_directory("card"); }, "card/", PathKind::Folder,
        false },
#ifndef _WIN32
    { "ALinkToAFile", [] { std::filesystem::create_symlink("config.txt", "card.txt"); }, "card.txt",
        PathKind::File, true },
    { "ALinkToAFolder", [] { std::filesystem::create_directory_symlink(".", "card"); }, "card",
        PathKind::Folder, false },
    { "ALinkToNothing", [] { std::filesystem::create_symlink("gone.txt", "card.txt"); }, "card.txt",
        PathKind::Nothing, false },
    { "APipe", [] { ASSERT_EQ(mkfifo("card.txt", 0644), 0); }, "card.txt", PathKind::Other, false },
    // Nothing can be told of a name longer than the file system allows.
    { "ANameTooLong", [] {}, kNameTooLong.c_str(), PathKind::Unknown, false },
#endif
};

TEST_P(PathKindTest, KindAtSaysWhatThePathNames)
{
    PutFile("config.txt", "[A=1]\r\n");
    // An ASSERT inside make() only leaves make() itself, as when mkfifo fails; this wrapper ends
    // the test too.
    ASSERT_NO_FATAL_FAILURE(GetParam().make());
    EXPECT_EQ(KindAt(GetParam().path), GetParam().kind);
}

TEST_P(PathKindTest, NamesExistingFileOnlyForARegularFile)
{
    // Made before make() runs, since some cases link to config.txt or use it as if it were a
    // folder.
    PutFile("config.txt", "[A=1]\r\n");
    ASSERT_NO_FATAL_FAILURE(GetParam().make());
    EXPECT_EQ(NamesExistingFile(GetParam().path), GetParam().namesFile);
}

INSTANTIATE_TEST_SUITE_P(Storage, PathKindTest, ::testing::ValuesIn(kPathKinds),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadTest, FullPathOfTakesARelativePathFromTheWorkingFolder)
{
    // A path that climbs out of a folder not made here, and one that is absolute already: neither
    // needs what it names to exist.
    const std::filesystem::path paths[]
        = { "config.txt", "card/../config.txt", std::filesystem::current_path() / "card" };
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(FullPathOf(path), std::filesystem::absolute(path));
    }
    // An empty path stays empty and does not turn into the working folder.
    EXPECT_EQ(FullPathOf({}), std::filesystem::path());
}

TEST_F(ReadTest, TheSourceHandsOverTheBytesExactlyInTheBlocksAskedFor)
{
    // 196625 bytes are no multiple of 4093 or 65536, so with those blocks the data ends inside a
    // block.
    const std::string bytes = AwkwardBytes(3 * 65536 + 17);
    PutFile("config.txt", bytes);

    for (const std::size_t block : { std::size_t { 1 }, std::size_t { 4093 }, std::size_t { 65536 } }) {
        SCOPED_TRACE(block);
        FileSource source("config.txt");
        ASSERT_TRUE(source.IsOpen());
        std::string read;
        std::vector<char> buffer(block);
        while (const std::size_t got = source.ReadSome(buffer.data(), buffer.size())) {
            // Has to stop the test: the append below would read past the buffer if more were
            // reported than it holds.
            ASSERT_LE(got, block);
            read.append(buffer.data(), got);
        }
        EXPECT_EQ(read, bytes);
        // Asking again at the end still gives 0, not an error or old bytes.
        EXPECT_EQ(source.ReadSome(buffer.data(), buffer.size()), 0u);
    }
}

using KeysAndTexts = std::vector<std::pair<char, std::string>>;

// Keeps just the key and text of each line, in order, as pairs that compare and print without
// further help.
KeysAndTexts LinesOf(const ConfigFileRead& read)
{
    KeysAndTexts lines;
    for (const ValueLine& line : read.valueLines)
        lines.emplace_back(line.key, line.text);
    return lines;
}

TEST_F(ReadTest, ReadConfigFileTakesTheValueLines)
{
    // The seven values stand in the fixture's name in this order; there is no line with the key G.
    const KeysAndTexts written = { { 'A', "12" }, { 'B', "0" }, { 'C', "0" }, { 'D', "30" }, { 'E', "0" },
        { 'F', "1" }, { 'H', "30" } };
    std::string lfOnly = FixtureBytes("config_12_0_0_30_0_1_30.txt");
    std::erase(lfOnly, '\r');
    // Lf is expected only where the separator is found with LF line ends; the LF file without one
    // keeps CrOrCrLf. The row with NULs gives its length, 10, because a plain literal would end at
    // the first NUL.
    const struct {
        const char* name;
        std::string bytes;
        KeysAndTexts lines;
        bool separatorFound;
        LineEnds lineEnds;
    } cases[] = {
        { "as written", FixtureBytes("config_12_0_0_30_0_1_30.txt"), written, true, LineEnds::CrOrCrLf },
        { "LF line ends, read again with them", lfOnly, written, true, LineEnds::Lf },
        { "LF line ends but no separator", "notes\nmore\n", {}, false, LineEnds::CrOrCrLf },
        { "no separator", std::string("\xFF\xFEn\0o\0\r\0\n\0", 10), {}, false, LineEnds::CrOrCrLf },
        { "empty", "", {}, false, LineEnds::CrOrCrLf },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile("config.txt", c.bytes);
        const ConfigFileRead read = ReadConfigFile("config.txt");
        EXPECT_EQ(read.outcome, ReadOutcome::Read);
        EXPECT_EQ(LinesOf(read), c.lines);
        EXPECT_EQ(read.separatorFound, c.separatorFound);
        EXPECT_EQ(read.lineEnds, c.lineEnds);
    }
}

// Another program that has the file open for writing, as an editor may:
// reading it is still allowed.
TEST_F(ReadTest, AFileOpenForWritingElsewhereIsRead)
{
    PutFile("config.txt", FixtureBytes("config_12_0_0_30_0_1_30.txt"));
    // Append mode matters: an ofstream opened without it would empty the file. The writer stays
    // open until the test ends, so the read happens while it holds the file.
    std::ofstream writer(Folder() / "config.txt", std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    const ConfigFileRead read = ReadConfigFile("config.txt");
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    EXPECT_EQ(read.valueLines.size(), 7u);
}

TEST_F(ReadTest, WhatIsNoFileCannotBeOpened)
{
    // Linux lets open() succeed on a folder for reading, so CannotOpen for this one takes more
    // than a failed open().
    std::filesystem::create_directory("folder.txt");
    for (const char* path : { "missing.txt", "folder.txt" }) {
        SCOPED_TRACE(path);
        const ConfigFileRead read = ReadConfigFile(path);
        EXPECT_EQ(read.outcome, ReadOutcome::CannotOpen);
        EXPECT_TRUE(read.valueLines.empty());
    }
}

// Reading a whole file with a limit, in blocks of 64 KiB.
struct LimitCase {
    const char* name;
    std::size_t size;
    bool tooLarge;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// Three blocks of 65536 and 3392 bytes more, so the limit falls inside the fourth block and not on
// a block's edge.
constexpr std::size_t kLimit = 200000;

// The sizes 200000 and 200001 pin the border: a file exactly as long as the limit is still read
// whole.
const LimitCase kLimits[] = {
    { "Empty", 0, false },
    { "OneWholeBlock", 65536, false },
    { "SeveralBlocks", 3 * 65536 + 5, false },
    { "ExactlyTheLimit", kLimit, false },
    { "OneByteOverTheLimit", kLimit + 1, true },
    { "ManyBlocksOver", 10 * 65536, true },
};

class ReadAllTest : public ReadTest, public ::testing::WithParamInterface<LimitCase> { };

TEST_P(ReadAllTest, ReadsEveryByteUpToTheLimit)
{
    const std::string bytes = AwkwardBytes(GetParam().size);
    PutFile("config.txt", bytes);
    ExistingFile file("config.txt", ExistingFile::Access::ReadWrite);
    ASSERT_EQ(file.Opened(), OpenOutcome::Opened);

    // Both results start out wrong on purpose: ReadAll has to replace the old text, even with
    // nothing for an empty file, and has to set the flag either way.
    std::string read = "left over";
    bool tooLarge = !GetParam().tooLarge;
    // A file over the limit is no read failure: the outcome is still Read, and only tooLarge tells
    // the two apart.
    EXPECT_EQ(file.ReadAll(read, kLimit, tooLarge), FileReadOutcome::Read);

    EXPECT_EQ(tooLarge, GetParam().tooLarge);
    // What the string holds after a file that was too large is left open, so callers have to look
    // at tooLarge before using it.
    if (!GetParam().tooLarge) {
        EXPECT_EQ(read, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, ReadAllTest, ::testing::ValuesIn(kLimits),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
