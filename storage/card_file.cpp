// The parts of the file operations that every operating system shares.
#include "card_file.h"

#include <random>

namespace {

// A hundred taken names in a row mean something else is wrong.
constexpr int kNamingTries = 100;

// Enough for a config.txt of a viewer's card in one read.
constexpr std::size_t kReadBlockBytes = 65536;

} // namespace

std::string RandomLettersAndDigits(std::size_t count)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += kLetters[letter(random)];
    return letters;
}

std::filesystem::path CopyName(const std::filesystem::path& fileName)
{
    std::filesystem::path name = fileName;
    name += ".";
    name += RandomLettersAndDigits(6);
    return name;
}

SaveOutcome NameCopy(const std::filesystem::path& targetName, SaveOutcome allTaken, const NameTry& tryName)
{
    for (int tries = 0; tries < kNamingTries; ++tries) {
        if (const std::optional<SaveOutcome> named = tryName(CopyName(targetName)))
            return *named;
    }
    return allTaken;
}

FileReadOutcome ExistingFile::ReadAll(std::string& bytes, std::size_t limit, bool& tooLarge)
{
    bytes.clear();
    tooLarge = false;
    char block[kReadBlockBytes];
    for (;;) {
        std::size_t read = 0;
        if (ReadSome(block, sizeof block, read) != FileReadOutcome::Read)
            return FileReadOutcome::Failed;
        if (read == 0)
            return FileReadOutcome::Read;
        if (bytes.size() + read > limit) {
            tooLarge = true;
            return FileReadOutcome::Read;
        }
        bytes.append(block, read);
    }
}
