// --check on real FAT and exFAT cards, file systems made in image files and
// mounted through FUSE (tests/card/mounted_card.h), as root: the FAT cards
// are ready, the exFAT one is said to be what the viewer cannot read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "check_command.h"
#include "fixture_file.h"
#include "mounted_card.h"
#include "path_text.h"

namespace {

struct RealCardCase {
    CardFormat format;
    int status;
    const char* finding; // a line of the report, or nullptr for none but the tracks
};

void PrintTo(const RealCardCase& c, std::ostream* os)
{
    *os << FormatName(c.format);
}

class RealCardCheckTest : public testing::TestWithParam<RealCardCase> {
protected:
    void SetUp() override { MountCardOrSkip(card_, GetParam().format); }
    MountedCard card_;
};

TEST_P(RealCardCheckTest, SaysWhetherTheViewerReadsTheCard)
{
    std::ofstream(card_.Root() / "config.txt", std::ios::binary)
        << ConfigWithValues("[A=2]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n");
    std::filesystem::create_directory(card_.Root() / "MP3");
    for (const char* name : { "0001 Welcome.mp3", "0002 Canal.mp3" })
        std::ofstream(card_.Root() / "MP3" / name, std::ios::binary) << FixtureBytes("audio/track.mp3");

    const ConsoleAnswer answer = CheckCardAt(QString::fromStdString(PathText(card_.Root())));

    EXPECT_EQ(answer.status, GetParam().status) << answer.out;
    EXPECT_EQ(answer.err, "");
    EXPECT_NE(answer.out.find("\nMP3 tracks: 2 of 2 found\n"), std::string::npos) << answer.out;
    if (GetParam().finding)
        EXPECT_NE(answer.out.find(std::string("\n") + GetParam().finding + "\n"), std::string::npos)
            << answer.out;
    else
        EXPECT_EQ(answer.out.find("The card is formatted"), std::string::npos) << answer.out;
}

INSTANTIATE_TEST_SUITE_P(Cards, RealCardCheckTest,
    testing::Values(RealCardCase { CardFormat::Fat32, kCardReady, nullptr },
        RealCardCase { CardFormat::Fat16, kCardReady, nullptr },
        RealCardCase { CardFormat::ExFat, kCardNeedsAttention,
            "The card is formatted exFAT; the viewer reads FAT32 or FAT16" }),
    [](const auto& info) { return std::string(FormatName(info.param.format)); });

} // namespace
