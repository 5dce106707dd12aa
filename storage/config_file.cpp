#include "config_file.h"

#include <optional>
#include <system_error>

#include "card_file.h"
#include "durable_replace.h"
#include "file_source.h"
#include "in_place_rewrite.h"
#include "path_status.h"

namespace {

// The file a link names, or `path` itself when it is no link or names
// nothing yet.
std::filesystem::path FollowLinks(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical;
}

// Whether new bytes may take the place of what is at `target`: nothing yet,
// or a regular file that this process may change. A write-protected file
// keeps its protection, even where its folder would let a new copy through.
// Where nothing can be told, the file operations find out for themselves.
bool MayReplace(const std::filesystem::path& target)
{
    if (!target.has_filename())
        return false;
    switch (KindAt(target)) {
    case PathKind::Nothing:
    case PathKind::Unknown:
        return true;
    case PathKind::File:
        return !IsWriteProtected(target);
    default:
        return false;
    }
}

} // namespace

bool NamesExistingFile(const std::filesystem::path& path)
{
    return !path.empty() && KindAt(path) == PathKind::File;
}

ConfigFileRead ReadConfigFile(const std::filesystem::path& path)
{
    ConfigFileRead read;
    // One pass with the viewer's line ends and, for a file without any CR,
    // a second from the start with LF line ends.
    const auto pass = [&path, &read](LineEnds ends) -> std::optional<ValueLinesRead> {
        read.valueLines.clear();
        FileSource source(path);
        if (!source.IsOpen()) {
            read.outcome = ReadOutcome::CannotOpen;
            return std::nullopt;
        }
        const ValueLinesRead lines = ReadValueLines(
            source, [&read](char key, std::string_view text) { read.valueLines.push_back({ key, std::string(text) }); },
            ends);
        if (source.Failed()) {
            read.outcome = ReadOutcome::ReadFailed;
            read.valueLines.clear();
            return std::nullopt;
        }
        read.outcome = ReadOutcome::Read;
        read.separatorFound = lines.separatorFound;
        return lines;
    };
    const std::optional<ValueLinesRead> first = pass(LineEnds::CrOrCrLf);
    if (first && ReadsAgainWithLf(*first) && pass(LineEnds::Lf) && read.separatorFound)
        read.lineEnds = LineEnds::Lf;
    return read;
}

SaveOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = FollowLinks(path);
    if (!MayReplace(target))
        return SaveOutcome::CreateFailed;

    const SaveOutcome replaced = ReplaceWithSyncedCopy(target, bytes);
    if (replaced != SaveOutcome::CreateRefused && replaced != SaveOutcome::WriteNoRoom)
        return replaced;
    // No copy could take the file's place: the file itself takes the bytes,
    // or the save fails as the copy did.
    return RewriteInPlace(target, bytes).value_or(replaced);
}
