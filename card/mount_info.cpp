#include "mount_info.h"

#include <array>
#include <charconv>
#include <system_error>
#include <utility>

namespace {

// The next field of a line whose fields are separated by single spaces;
// none at the line's end.
std::optional<std::string_view> NextField(std::string_view& rest)
{
    if (rest.empty())
        return std::nullopt;
    const std::size_t space = rest.find(' ');
    const std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// Whether field[at] starts an escape: a backslash and three octal digits, at most 377.
bool IsEscapeAt(std::string_view field, std::size_t at)
{
    return field[at] == '\\' && at + 3 < field.size() && field[at + 1] >= '0' && field[at + 1] <= '3'
        && IsOctalDigit(field[at + 2]) && IsOctalDigit(field[at + 3]);
}

// The kernel writes a space, tab, newline or backslash in a path or name
// as a backslash and three octal digits. Anything else is kept as it is.
std::string Unescaped(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (IsEscapeAt(field, at)) {
            text += static_cast<char>(
                (field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0'));
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

bool ParseUnsigned(std::string_view text, unsigned& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool ParseDevice(std::string_view field, unsigned& major, unsigned& minor)
{
    const std::size_t colon = field.find(':');
    return colon != std::string_view::npos && ParseUnsigned(field.substr(0, colon), major)
        && ParseUnsigned(field.substr(colon + 1), minor);
}

} // namespace

std::optional<MountInfoLine> ParseMountInfoLine(std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    std::string_view rest = line;
    // Mount id, parent id, major:minor, root, mount point, mount options.
    std::array<std::string_view, 6> head;
    for (std::string_view& field : head) {
        const auto next = NextField(rest);
        if (!next)
            return std::nullopt;
        field = *next;
    }
    MountInfoLine mount;
    if (!ParseDevice(head[2], mount.major, mount.minor) || head[4].empty())
        return std::nullopt;
    // The optional fields ("shared:1", "master:2"...), as many as there are, end at "-".
    for (;;) {
        const auto field = NextField(rest);
        if (!field)
            return std::nullopt;
        if (*field == "-")
            break;
    }
    const auto type = NextField(rest);
    const auto source = NextField(rest);
    if (!source || type->empty())
        return std::nullopt;
    mount.mountPoint = Unescaped(head[4]);
    mount.type = Unescaped(*type);
    mount.source = Unescaped(*source);
    return mount;
}

bool MountPointHolds(std::string_view mountPoint, std::string_view path)
{
    if (!path.starts_with(mountPoint))
        return false;
    return path.size() == mountPoint.size() || mountPoint.ends_with('/') || path[mountPoint.size()] == '/';
}

MountChoice::MountChoice(unsigned major, unsigned minor, std::string canonicalPath)
    : major_(major)
    , minor_(minor)
    , path_(std::move(canonicalPath))
{
}

void MountChoice::Consider(MountInfoLine line)
{
    Rank rank;
    rank.sameDevice = line.major == major_ && line.minor == minor_;
    if (MountPointHolds(line.mountPoint, path_))
        rank.heldBy = static_cast<long long>(line.mountPoint.size());
    if (!rank.sameDevice && rank.heldBy < 0)
        return;
    if (chosen_ && rank < chosenRank_)
        return;
    chosen_ = std::move(line);
    chosenRank_ = rank;
}
