#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// The bytes of a file in tests/fixtures, read in binary mode: the fixtures
// are byte-exact config.txt files.
inline std::string FixtureBytes(const std::string& name)
{
    std::ifstream file(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The bytes the program writes for these value lines (each followed by
// CR LF): its header and separator, then the lines.
inline std::string ConfigWithValues(const std::string& valueLines)
{
    const std::string written = FixtureBytes("config_defaults.txt");
    return written.substr(0, written.find("[A=")) + valueLines;
}

// The value lines of config_defaults.txt, the record's start values: A=10,
// B=1, C=60, D=0, E=0, F=0, H=25.
inline std::string DefaultFixtureLines()
{
    return "[A=10]\r\n[B=1]\r\n[C=60]\r\n[D=0]\r\n[E=0]\r\n[F=0]\r\n[H=25]\r\n";
}

// The value lines of a card with a fixed interval: 15 slides (so the
// 21-slide drum), no fading, the lamp off after 60 s, the return after 30 s,
// an interval of 20 s, audio on at volume 12.
inline std::string FixedIntervalCardLines()
{
    return "[A=15]\r\n[B=0]\r\n[C=60]\r\n[D=30]\r\n[E=20]\r\n[F=1]\r\n[H=12]\r\n";
}

// The value lines of config_12_0_0_30_0_1_30.txt, the file most tests start
// from (A=12, B=0, C=0, D=30, E=0, F=1), with the volume H given.
inline std::string WrittenFixtureLines(const std::string& volume = "30")
{
    return "[A=12]\r\n[B=0]\r\n[C=0]\r\n[D=30]\r\n[E=0]\r\n[F=1]\r\n[H=" + volume + "]\r\n";
}
