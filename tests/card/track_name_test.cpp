// What a file's name says of it as a slide's track: the rule alone, on
// names, with no file system.
#include "track_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests compare these texts rather than the enum values, so that a failed case prints a
// readable verdict. Give a new verdict a text of its own: two verdicts that shared one would pass
// for each other.
const char* VerdictName(TrackNameVerdict verdict)
{
    switch (verdict) {
    case TrackNameVerdict::Track:
        return "Track";
    case TrackNameVerdict::NotMeant:
        return "NotMeant";
    case TrackNameVerdict::Hidden:
        return "Hidden";
    case TrackNameVerdict::ControlCharacter:
        return "ControlCharacter";
    case TrackNameVerdict::NoFourDigits:
        return "NoFourDigits";
    case TrackNameVerdict::NotMp3:
        return "NotMp3";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

TEST(TrackName, TellsTracksFromWhatLooksMeantAndFromTheRest)
{
    using V = TrackNameVerdict;
    // The number is 0 for everything but a track, yet "0000.mp3" is a track with number 0, so the
    // verdict tells whether a name counts and the number does not. Four digits or a sound file's
    // ending make a name look meant: "2019 trip.txt" is NotMp3 and "Canal tour.WAV" is
    // NoFourDigits, while "notes.txt" has neither and is NotMeant. A leading dot gives Hidden only
    // where the rest looks meant, which ".DS_Store" does not.
    const struct {
        std::string name;
        TrackNameVerdict verdict;
        int number;
    } cases[] = {
        { "0001.mp3", V::Track, 1 },
        { "0001 Welcome.mp3", V::Track, 1 },
        { "0002.MP3", V::Track, 2 },
        { "0003 x.Mp3", V::Track, 3 },
        { "0004-x.mP3", V::Track, 4 },
        { "00012.mp3", V::Track, 1 }, // the fifth digit is a remark
        { "0021 caf\xc3\xa9.mp3", V::Track, 21 },
        { "0000.mp3", V::Track, 0 },
        { "9999 last.mp3", V::Track, 9999 },
        { "0001 a.mp3 ", V::NotMp3, 0 },
        { "1.mp3", V::NoFourDigits, 0 },
        { "01 intro.mp3", V::NoFourDigits, 0 },
        { "001.mp3", V::NoFourDigits, 0 },
        { "Intro.mp3", V::NoFourDigits, 0 },
        { " 0001.mp3", V::NoFourDigits, 0 },
        { "a0001.mp3", V::NoFourDigits, 0 },
        { "Canal tour.WAV", V::NoFourDigits, 0 },
        { "0003 narration.wav", V::NotMp3, 0 },
        { "0003 x.m4a", V::NotMp3, 0 },
        { "0001.mp3.txt", V::NotMp3, 0 },
        { "0001 xmp3", V::NotMp3, 0 },
        { "0001", V::NotMp3, 0 },
        { "2019 trip.txt", V::NotMp3, 0 },
        { "._0001.mp3", V::Hidden, 0 },
        { "._0001 a.mp3", V::Hidden, 0 },
        { ".0001 hidden.mp3", V::Hidden, 0 },
        { ".intro.mp3", V::Hidden, 0 },
        { std::string("0001 a\nb.mp3"), V::ControlCharacter, 0 },
        { std::string("0001\t.mp3"), V::ControlCharacter, 0 },
        { std::string("0001 \x7f.mp3"), V::ControlCharacter, 0 },
        { "notes.txt", V::NotMeant, 0 },
        { "Thumbs.db", V::NotMeant, 0 },
        { ".DS_Store", V::NotMeant, 0 },
        { "MP3", V::NotMeant, 0 },
        { "config.txt", V::NotMeant, 0 },
        { "mp3", V::NotMeant, 0 },
    };
    for (const auto& c : cases) {
        const TrackName read = ReadTrackName(c.name);
        EXPECT_STREQ(VerdictName(read.verdict), VerdictName(c.verdict)) << '"' << c.name << '"';
        EXPECT_EQ(read.number, c.number) << '"' << c.name << '"';
    }
}

TEST(TrackName, TheRemarkIsWhatLiesBetweenTheDigitsAndMp3)
{
    // Blanks are dropped at both ends of the remark but kept inside it. Only four digits are taken
    // off, so "00012.mp3" leaves "2", and a name without the digits, such as "x.mp3", has no
    // remark.
    const struct {
        const char* name;
        const char* remark;
    } cases[] = {
        { "0001 Canal tour.mp3", "Canal tour" },
        { "0001.mp3", "" },
        { "0001   .mp3", "" },
        { "0001-x.MP3", "-x" },
        { "00012.mp3", "2" },
        { "0001  two  blanks  .mp3", "two  blanks" },
        { "x.mp3", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackRemark(c.name), c.remark) << c.name;
}

} // namespace
