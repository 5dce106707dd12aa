/*
 * Sorts a file name into a verdict by its characters alone and, for a track, takes out the slide
 * number and the remark. ReadTrackName first drops names that do not look meant as a track, then
 * runs its checks in a fixed order, and the first that fails gives the verdict. TrackRemark cuts
 * by position only, so it expects a name that already got the verdict Track.
 */
#include "track_name.h"

#include <array>

#include "ascii.h"

namespace {

constexpr std::size_t kDigits = 4;
constexpr std::string_view kMp3 = ".mp3";
// Extensions of audio files that a user may have meant as a slide's track.
constexpr std::array<std::string_view, 7> kAudioExtensions
    = { ".mp3", ".wav", ".m4a", ".aac", ".ogg", ".flac", ".wma" };

// Only the name is lowered, so lowerEnd must be given in lower case or it will not match.
bool EndsWithAnyCase(std::string_view name, std::string_view lowerEnd)
{
    if (name.size() < lowerEnd.size())
        return false;
    const std::string_view end = name.substr(name.size() - lowerEnd.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (AsciiLower(end[i]) != lowerEnd[i])
            return false;
    return true;
}

bool EndsInAudioExtension(std::string_view name)
{
    for (std::string_view extension : kAudioExtensions)
        if (EndsWithAnyCase(name, extension))
            return true;
    return false;
}

bool HasControlCharacter(std::string_view name)
{
    for (const char c : name) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would
        // pass for control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

// A hidden name is meant as a track when what follows its leading dots and
// "_" would be ("._0001 a.mp3", as macOS leaves beside each file it copies).
bool LooksMeant(std::string_view name)
{
    const std::size_t start = name.find_first_not_of("._");
    return (start != std::string_view::npos && IsAsciiDigit(name[start])) || EndsInAudioExtension(name);
}

} // namespace

TrackName ReadTrackName(std::string_view name)
{
    // This also catches the empty name, which has no digit and no extension, so front() below has
    // a character to return.
    if (!LooksMeant(name))
        return {};
    if (name.front() == '.')
        return { TrackNameVerdict::Hidden };
    if (HasControlCharacter(name))
        return { TrackNameVerdict::ControlCharacter };
    // Builds the number from the left: "0012 a.mp3" gives 0, 0, 1, 12. A fifth digit is not read,
    // so "00012.mp3" is slide 1 with the remark "2".
    std::int32_t number = 0;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (i >= name.size() || !IsAsciiDigit(name[i]))
            return { TrackNameVerdict::NoFourDigits };
        number = number * 10 + (name[i] - '0');
    }
    if (name.size() < kDigits + kMp3.size() || !EndsWithAnyCase(name, kMp3))
        return { TrackNameVerdict::NotMp3 };
    return { TrackNameVerdict::Track, number };
}

std::string_view TrackRemark(std::string_view trackName)
{
    if (trackName.size() < kDigits + kMp3.size())
        return {};
    // "0001 Canal tour.mp3" has 19 bytes, so 19 - 4 - 4 = 11 are taken: " Canal tour". The size
    // check above keeps this subtraction from wrapping.
    std::string_view remark = trackName.substr(kDigits, trackName.size() - kDigits - kMp3.size());
    const std::size_t first = remark.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    remark.remove_prefix(first);
    return remark.substr(0, remark.find_last_not_of(' ') + 1);
}
