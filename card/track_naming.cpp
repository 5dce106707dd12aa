/*
 * Builds the name a track gets on the card from a slide number and the name of the source file.
 * RemarkOfSource strips the extension and a short track number, and TrackFileName passes the
 * remark through CardRemark and puts number and extension around it. Text is walked as UTF-8 but
 * measured in UTF-16 units, the measure of the length limit. No state is kept between calls.
 */
#include "track_naming.h"

#include <cstdio>

#include "ascii.h"

namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|";
constexpr std::string_view kExtension = ".mp3";
constexpr std::size_t kNumberAndBlank = 5; // "0007 "

// The length in bytes of the UTF-8 character that starts with `lead`; a byte
// that starts none counts as one.
std::size_t CharacterBytes(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    return 1;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t bytes = CharacterBytes(static_cast<unsigned char>(utf8[i]));
        // A character of four UTF-8 bytes takes a surrogate pair in UTF-16, which is two units;
        // shorter ones take one.
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

std::string CardRemark(std::string_view remark, std::size_t room)
{
    std::string fit;
    std::size_t units = 0;
    const std::string_view trimmed = Trimmed(remark);
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto lead = static_cast<unsigned char>(trimmed[i]);
        // Text that ends inside a character leaves fewer bytes than its lead promises, so the step
        // is held to what is left.
        const std::size_t bytes = std::min(CharacterBytes(lead), trimmed.size() - i);
        const std::size_t charUnits = bytes == 4 ? 2 : 1;
        // The whole character must fit. With room 3, "ab " uses 3 units and an emoji would need 2
        // more, so the text ends there and the final trim gives "ab".
        if (units + charUnits > room)
            break;
        units += charUnits;
        if (lead < 0x20 || lead == 0x7f || kForbidden.find(trimmed[i]) != std::string_view::npos)
            fit += '_';
        else
            fit.append(trimmed.substr(i, bytes));
        i += bytes;
    }
    // A cut may leave a blank at the end.
    return std::string(Trimmed(fit));
}

std::string RemarkOfSource(std::string_view sourceFileName)
{
    std::string_view base = sourceFileName;
    // A dot at position 0 does not start an extension, so ".mp3" stays whole instead of leaving an
    // empty base.
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    std::size_t digits = 0;
    while (digits < base.size() && IsAsciiDigit(base[digits]))
        ++digits;
    // A number is dropped only when something follows it. "12.mp3" keeps "12", and the four digits
    // of "1984 Olympics" are too many to be a track number.
    if (digits >= 1 && digits <= 3 && digits < base.size()) {
        std::string_view rest = base.substr(digits);
        const std::size_t separator = rest.find_first_not_of(" -._");
        // For "03 - Canal" the rest is " - Canal" and the separator ends at 3, leaving "Canal". In
        // "3rd act" it ends at 0, so the 3 belongs to the text and stays; a rest made only of
        // separators also leaves the base as it was.
        if (separator != 0 && separator != std::string_view::npos)
            base = rest.substr(separator);
    }
    return std::string(Trimmed(base));
}

std::string TrackFileName(std::int32_t slide, std::string_view remark)
{
    char number[16];
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(slide));
    // The remark gets 255 - 5 - 4 = 246 units, which leaves room for "0007 " and ".mp3".
    const std::string fit = CardRemark(remark, kLongestName - kNumberAndBlank - kExtension.size());
    return std::string(number) + (fit.empty() ? "" : " " + fit) + std::string(kExtension);
}
