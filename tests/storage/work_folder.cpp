/*
 * Gives each test an empty folder of its own under the system's temporary folder, makes it the
 * working directory, and afterwards goes back and removes it. The file helpers work on that folder
 * by its full path, and the printers turn values into readable test messages.
 */
#include "work_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

void WorkFolderTest::SetUp()
{
    previous_ = std::filesystem::current_path();
    std::mt19937 random { std::random_device {}() };
    for (int tries = 0; tries < 100 && folder_.empty(); ++tries) {
        const auto candidate
            = std::filesystem::temp_directory_path() / ("storage_tests." + std::to_string(random()));
        // False means the name is already taken, so a folder left by another run is never reused;
        // the next round draws a new number.
        if (std::filesystem::create_directory(candidate))
            folder_ = candidate;
    }
    // On failure this leaves SetUp with folder_ empty, which TearDown checks before it removes
    // anything.
    ASSERT_FALSE(folder_.empty()) << "no fresh folder in " << std::filesystem::temp_directory_path();
    std::filesystem::current_path(folder_);
}

void WorkFolderTest::TearDown()
{
    // Leaves the folder before removing it, as Windows does not delete a process's working
    // directory.
    std::filesystem::current_path(previous_);
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void WorkFolderTest::PutFile(const std::filesystem::path& name, const std::string& bytes) const
{
    std::ofstream file(folder_ / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << name;
}

std::string WorkFolderTest::ReadFile(const std::filesystem::path& name) const
{
    std::ifstream file(folder_ / name, std::ios::binary);
    // An empty file gives an empty string, so it can be told from a missing one.
    return file.is_open() ? std::string(std::istreambuf_iterator<char>(file), {}) : "<missing>";
}

std::vector<std::string> WorkFolderTest::Files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    // The order of a directory_iterator is unspecified, so tests can compare the list only once it
    // is sorted.
    std::sort(names.begin(), names.end());
    return names;
}

void PrintTo(SaveOutcome outcome, std::ostream* os)
{
    switch (outcome) {
    case SaveOutcome::Done:
        *os << "Done";
        return;
    case SaveOutcome::CreateRefused:
        *os << "CreateRefused";
        return;
    case SaveOutcome::CreateFailed:
        *os << "CreateFailed";
        return;
    case SaveOutcome::WriteNoRoom:
        *os << "WriteNoRoom";
        return;
    case SaveOutcome::WriteFailed:
        *os << "WriteFailed";
        return;
    }
    *os << "SaveOutcome(" << static_cast<int>(outcome) << ")";
}

std::string Utf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}
