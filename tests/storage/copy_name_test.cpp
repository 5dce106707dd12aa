// The names of named copies (FAT and exFAT cards, Windows): the target's name
// and six random letters or digits, tried until one is free.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "card_file.h"
#include "utf8_path.h"
#include "work_folder.h"

namespace {

const std::regex kCopyOfConfig("config\\.txt\\.[A-Za-z0-9]{6}");

TEST(CopyNameTest, IsTheTargetsNameAndSixRandomLettersOrDigits)
{
    std::set<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = CopyName("config.txt").string();
        EXPECT_TRUE(std::regex_match(name, kCopyOfConfig)) << name;
        names.insert(name);
    }
    // Among 62^6 names, a repeat in a thousand would mean they are not random.
    EXPECT_EQ(names.size(), 1000u);
}

TEST(CopyNameTest, KeepsATargetNameBeyondAscii)
{
    const std::string target = Utf8(u8"Größe Ω 日本.txt");
    const std::string name = Utf8(CopyName(PathFromUtf8(target)).u8string());
    EXPECT_EQ(name.size(), target.size() + 7);
    EXPECT_EQ(name.substr(0, target.size() + 1), target + ".");
}

// How the names tried for a copy fare: `taken` of them are taken, then the
// next try ends with `last` (nothing: every name is taken).
struct NamingCase {
    const char* name;
    int taken;
    std::optional<SaveOutcome> last;
    int tries;
    SaveOutcome outcome;
};

void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.name;
}

const NamingCase kNamings[] = {
    { "FirstNameFree", 0, SaveOutcome::Done, 1, SaveOutcome::Done },
    { "TakenNamesAreSkipped", 3, SaveOutcome::Done, 4, SaveOutcome::Done },
    { "AFailureEndsTheNaming", 2, SaveOutcome::CreateRefused, 3, SaveOutcome::CreateRefused },
    // Given up after a hundred names, with the outcome the caller names.
    { "EveryNameTaken", 1000, std::nullopt, 100, SaveOutcome::WriteFailed },
};

class NameCopyTest : public ::testing::TestWithParam<NamingCase> { };

TEST_P(NameCopyTest, TriesFreshNamesUntilOneIsFree)
{
    const NamingCase& naming = GetParam();
    std::vector<std::string> tried;
    const SaveOutcome outcome = NameCopy("config.txt", SaveOutcome::WriteFailed,
        [&](const std::filesystem::path& name) -> std::optional<SaveOutcome> {
            tried.push_back(name.string());
            if (static_cast<int>(tried.size()) <= naming.taken)
                return std::nullopt;
            return naming.last;
        });

    EXPECT_EQ(outcome, naming.outcome);
    EXPECT_EQ(static_cast<int>(tried.size()), naming.tries);
    EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()).size(), tried.size());
    for (const std::string& name : tried)
        EXPECT_TRUE(std::regex_match(name, kCopyOfConfig)) << name;
}

INSTANTIATE_TEST_SUITE_P(Storage, NameCopyTest, ::testing::ValuesIn(kNamings),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
