/*
 * Tests the exact bytes ConfigFileBytes makes from a ViewerSettings record. Two tests compare them
 * with whole fixture files; the others look at the value lines at the end and at the separator
 * line.
 */
#include "config_writer.h"

#include <gtest/gtest.h>

#include "fixture_file.h"

namespace {

TEST(ConfigFileBytes, MatchesTheHandWrittenFileByteForByte)
{
    ViewerSettings settings;
    settings.AmountOfSlides = 12;
    settings.FadeInOut = 0;
    settings.LampOffDelay = 0;
    settings.ReturnToFirst = 30;
    settings.FixedInterval = 0;
    settings.Mp3Enabled = 1;
    settings.AudioVolume = 30;
    // The seven numbers in the fixture's name are the values set above, in the order of the file's
    // lines.
    EXPECT_EQ(ConfigFileBytes(settings), FixtureBytes("config_12_0_0_30_0_1_30.txt"));
}

TEST(ConfigFileBytes, WritesTheStartValuesOfARecord)
{
    EXPECT_EQ(ConfigFileBytes(ViewerSettings {}), FixtureBytes("config_defaults.txt"));
}

TEST(ConfigFileBytes, WritesValuesAsHeldWithoutLimitsOrState)
{
    ViewerSettings settings;
    settings.AmountOfSlides = -3;
    settings.FadeInOut = 2;
    settings.LampOffDelay = 2147483647;
    settings.ReturnToFirst = INT32_MIN;
    settings.DrumSize = 21;
    settings.ConfigPath = "somewhere/config.txt";
    settings.NewConfig = true;

    // DrumSize, ConfigPath and NewConfig are set but must leave no trace: the seven value lines
    // are the last bytes of the file.
    const std::string bytes = ConfigFileBytes(settings);
    EXPECT_TRUE(bytes.ends_with("[A=-3]\r\n[B=2]\r\n[C=2147483647]\r\n[D=-2147483648]\r\n"
                                "[E=0]\r\n[F=0]\r\n[H=25]\r\n"))
        << bytes;
    EXPECT_EQ(bytes.find("somewhere"), std::string::npos);
}

TEST(ConfigFileBytes, SeparatorLineIs117Bytes)
{
    const std::string bytes = ConfigFileBytes(ViewerSettings {});
    // Finds the first line that begins with a dash; adding 2 steps over the CR LF before it. The
    // end takes in the line's own CR LF, so 117 is 115 characters and 2 bytes of line end.
    const auto start = bytes.find("\r\n-") + 2;
    const auto end = bytes.find("\r\n", start) + 2;
    EXPECT_EQ(end - start, 117u);
    EXPECT_EQ(bytes.substr(start, 18), "-----------------C");
}

} // namespace
