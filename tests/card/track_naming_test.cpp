// The names tracks get on the card: the rule alone, on names.
#include "track_naming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TrackNaming, TheRemarkIsTheSourcesNameLessItsTrackNumber)
{
    const struct {
        const char* source;
        const char* remark;
    } cases[] = {
        { "Canal tour.mp3", "Canal tour" },
        { "03 - Rijksmuseum.mp3", "Rijksmuseum" },
        { "03. Canal.mp3", "Canal" },
        { "03 Canal.mp3", "Canal" },
        { "3 Canal.MP3", "Canal" },
        { "103_Dam square.mp3", "Dam square" },
        { "1984 Olympics.mp3", "1984 Olympics" }, // four digits: a year, not a track number
        { "03Canal.mp3", "03Canal" }, // no separator: part of the name
        { "03.mp3", "03" },
        { "Intro", "Intro" },
        { "  spaced  .mp3", "spaced" },
        { "archive.tar.mp3", "archive.tar" },
        { ".hidden.mp3", ".hidden" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemarkOfSource(c.source), c.remark) << c.source;
}

TEST(TrackNaming, ANameIsFourDigitsTheRemarkAndMp3)
{
    const struct {
        int slide;
        std::string remark;
        std::string name;
    } cases[] = {
        { 1, "Canal tour", "0001 Canal tour.mp3" },
        { 21, "", "0021.mp3" },
        { 7, "   ", "0007.mp3" },
        { 3, "What? A:B \"quote\" <x>|y*z/w\\v", "0003 What_ A_B _quote_ _x__y_z_w_v.mp3" },
        { 4, std::string("tab\there\x7f"), "0004 tab_here_.mp3" },
        { 5, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "0005 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackFileName(c.slide, c.remark), c.name) << c.remark;
}

TEST(TrackNaming, ALongNameIsCutToTheCardsLimitAtAWholeCharacter)
{
    // 250 letters, then 250 three-byte letters, then 250 emoji (two UTF-16 units each).
    for (const std::string& unit : { std::string("a"), std::string("\xe2\x82\xac"), std::string("\xf0\x9f\x8e\xb5") }) {
        std::string remark;
        for (int i = 0; i < 250; ++i)
            remark += unit;
        const std::string name = TrackFileName(12, remark);
        EXPECT_LE(Utf16Length(name), kLongestName) << unit;
        EXPECT_GE(Utf16Length(name), kLongestName - 1) << unit;
        EXPECT_TRUE(name.starts_with("0012 ")) << name;
        EXPECT_TRUE(name.ends_with(unit + ".mp3")) << "cut inside a character: " << name;
    }
    // A cut that would end in a blank drops it.
    EXPECT_EQ(TrackFileName(1, std::string(245, 'x') + " tail"), "0001 " + std::string(245, 'x') + ".mp3");
}

} // namespace
