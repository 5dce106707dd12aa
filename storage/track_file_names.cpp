/*
 * Builds the names of tracks and of the operations' hidden files, and reads them back. The slide's
 * digits have a fixed width, so the readers find each part by its position, and they check the
 * length before they index. The builders check nothing and rely on their callers for well-formed
 * digits and names. The ASCII pieces are widened to the system's own characters before they are
 * joined to a name.
 */
#include "track_file_names.h"

#include <cstdio>
#include <type_traits>

#include "card_file.h"

namespace {

using NativeChar = std::filesystem::path::value_type;
using NativeString = std::filesystem::path::string_type;

constexpr std::size_t kDigits = 4;
constexpr std::string_view kCopyStart = ".copy-";
constexpr std::string_view kCopyEnd = ".part";
constexpr std::size_t kCopyLetters = 6;
constexpr std::string_view kBetweenStart = ".swap-";
constexpr std::string_view kMp3 = ".mp3";

// ASCII text in the system's own characters.
NativeString Native(std::string_view ascii)
{
    return NativeString(ascii.begin(), ascii.end());
}

bool IsDigit(NativeChar c)
{
    return c >= '0' && c <= '9';
}

bool IsLetterOrDigit(NativeChar c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

NativeChar LowerAscii(NativeChar c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<NativeChar>(c - 'A' + 'a') : c;
}

bool StartsWith(NativeName name, std::string_view ascii)
{
    if (name.size() < ascii.size())
        return false;
    for (std::size_t i = 0; i < ascii.size(); ++i)
        if (name[i] != static_cast<NativeChar>(ascii[i]))
            return false;
    return true;
}

// Only the name's units are folded, so `lowerAscii` must already be in lower case.
bool EndsWithAnyCase(NativeName name, std::string_view lowerAscii)
{
    if (name.size() < lowerAscii.size())
        return false;
    const NativeName end = name.substr(name.size() - lowerAscii.size());
    for (std::size_t i = 0; i < lowerAscii.size(); ++i)
        if (LowerAscii(end[i]) != static_cast<NativeChar>(lowerAscii[i]))
            return false;
    return true;
}

// The four digits at `at` in `name`, or nothing.
std::optional<std::string> DigitsAt(NativeName name, std::size_t at)
{
    if (name.size() < at + kDigits)
        return std::nullopt;
    std::string digits;
    for (std::size_t i = at; i < at + kDigits; ++i) {
        if (!IsDigit(name[i]))
            return std::nullopt;
        digits += static_cast<char>(name[i]);
    }
    return digits;
}

} // namespace

std::string SlideDigits(std::int32_t slide)
{
    char digits[16];
    // Four is the least width, not the most: 12345 would give five digits, which StartsWithDigits
    // never matches.
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(slide));
    return digits;
}

bool StartsWithDigits(const std::filesystem::path& name, std::string_view digits)
{
    return digits.size() == kDigits && DigitsAt(name.native(), 0) == digits;
}

std::optional<std::string> DigitsOf(const std::filesystem::path& name)
{
    return DigitsAt(name.native(), 0);
}

std::filesystem::path WithDigits(const std::filesystem::path& name, std::string_view digits)
{
    // A name shorter than four units makes substr throw std::out_of_range.
    return Native(digits) + name.native().substr(kDigits);
}

std::filesystem::path NameOnSlide(std::string_view digits, const std::filesystem::path& rest)
{
    return Native(digits) + rest.native();
}

std::filesystem::path PartialCopyName()
{
    // Nothing here looks for the name in the folder: PartialCopy tries another when it is taken.
    return Native(kCopyStart) + Native(RandomLettersAndDigits(kCopyLetters)) + Native(kCopyEnd);
}

bool IsPartialCopyName(NativeName name)
{
    // The exact length, 6 + 6 + 5 = 17 units, is tested first, which keeps the substr and the loop
    // in range.
    if (name.size() != kCopyStart.size() + kCopyLetters + kCopyEnd.size() || !StartsWith(name, kCopyStart)
        || !StartsWith(name.substr(kCopyStart.size() + kCopyLetters), kCopyEnd))
        return false;
    for (std::size_t i = kCopyStart.size(); i < kCopyStart.size() + kCopyLetters; ++i)
        if (!IsLetterOrDigit(name[i]))
            return false;
    return true;
}

std::filesystem::path BetweenSlidesName(
    const std::filesystem::path& trackName, std::string_view fromDigits, std::string_view toDigits)
{
    NativeString name = Native(kBetweenStart);
    name += Native(fromDigits);
    name += static_cast<NativeChar>('-');
    name += Native(toDigits);
    // The track's own digits are cut off without being compared with `fromDigits`.
    name += trackName.native().substr(kDigits);
    return name;
}

std::optional<BetweenSlides> ReadBetweenSlidesName(NativeName name)
{
    // ".swap-" FROM "-" TO REST, REST ending in .mp3
    const std::size_t toAt = kBetweenStart.size() + kDigits + 1;
    // For ".swap-0003-0004 x.mp3" toAt is 11 and restAt 15, so at least 19 units are needed; the
    // ending then cannot overlap the digits.
    const std::size_t restAt = toAt + kDigits;
    if (!StartsWith(name, kBetweenStart) || name.size() < restAt + kMp3.size()
        || name[toAt - 1] != static_cast<NativeChar>('-') || !EndsWithAnyCase(name, kMp3))
        return std::nullopt;
    std::optional<std::string> from = DigitsAt(name, kBetweenStart.size());
    std::optional<std::string> to = DigitsAt(name, toAt);
    if (!from || !to)
        return std::nullopt;
    return BetweenSlides { std::move(*from), std::move(*to), NativeString(name.substr(restAt)) };
}

std::optional<std::string> TrackDigits(NativeName name)
{
    // "0003.mp3", eight units, is the shortest name that passes; a hidden name fails at its dot.
    if (name.size() < kDigits + kMp3.size() || !EndsWithAnyCase(name, kMp3))
        return std::nullopt;
    return DigitsAt(name, 0);
}

bool CouldBeOneName(const std::filesystem::path& a, const std::filesystem::path& b)
{
    using Unit = std::make_unsigned_t<std::filesystem::path::value_type>;
    const auto& x = a.native();
    const auto& y = b.native();
    if (x.size() != y.size())
        return false;
    const auto lower = [](Unit unit) { return unit >= 'A' && unit <= 'Z' ? unit - 'A' + 'a' : unit; };
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Unsigned, or a byte beyond ASCII could be negative as a char and pass for less than
        // 0x80.
        const Unit c = static_cast<Unit>(x[i]);
        const Unit d = static_cast<Unit>(y[i]);
        // Differing units rule the names out only when both are ASCII and are not one letter in
        // two cases. A unit beyond ASCII on either side passes, so the answer leans to true;
        // RemoveReplaced then keeps the old track if the new name is not listed.
        if (c != d && c < 0x80 && d < 0x80 && lower(c) != lower(d))
            return false;
    }
    return true;
}
