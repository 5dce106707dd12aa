/*
 * Feeds a config file's value lines to a handler, and writes the file in up to two attempts.
 * Reading wraps the open QFile in a ByteSource for ReadValueLines to draw on. Writing turns to
 * RewriteInPlace only when ReplaceWithSyncedCopy reports a refused copy or no room for one.
 */
#include "config_file.h"

#include <QFile>
#include <QFileInfo>

#include "byte_source.h"
#include "durable_replace.h"
#include "in_place_rewrite.h"

namespace {

class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(QFile& file)
        : file_(file)
    {
    }

    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        const qint64 read = file_.read(buffer, static_cast<qint64>(capacity));
        // QFile gives -1 on an error and 0 at the end; both become 0, as the count returned is
        // unsigned.
        return read > 0 ? static_cast<std::size_t>(read) : 0;
    }

private:
    QFile& file_;
};

} // namespace

bool NamesExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

ReadOutcome ReadConfigFile(const QString& path, const ValueLineHandler& handler)
{
    QFile file(path);
    // Unbuffered: the reader has its own block buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ReadOutcome::CannotOpen;
    FileByteSource source(file);
    ReadValueLines(source, handler);
    return ReadOutcome::Read;
}

WriteOutcome WriteConfigFile(const QString& path, std::string_view bytes)
{
    // A link is followed: the file it names is the one replaced.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a file that does not exist yet; the path as given then names
    // the file to create.
    const QString target = canonical.isEmpty() ? path : canonical;

    const ReplaceOutcome replaced = ReplaceWithSyncedCopy(target, bytes);
    switch (replaced) {
    case ReplaceOutcome::Replaced:
        return WriteOutcome::Written;
    case ReplaceOutcome::CannotCreate:
        return WriteOutcome::CannotCreate;
    case ReplaceOutcome::CannotWrite:
        return WriteOutcome::CannotWrite;
    // Both outcomes leave the old file untouched, so a second attempt can still start from it.
    case ReplaceOutcome::CopyRefused:
    case ReplaceOutcome::NoRoomForCopy:
        break;
    }
    switch (RewriteInPlace(target, bytes)) {
    case RewriteOutcome::Rewritten:
        return WriteOutcome::Written;
    case RewriteOutcome::CannotWrite:
        return WriteOutcome::CannotWrite;
    case RewriteOutcome::NotPossible:
        break;
    }
    // With no rewrite possible, the first attempt's reason decides: CopyRefused gives
    // CannotCreate, NoRoomForCopy gives CannotWrite.
    return replaced == ReplaceOutcome::CopyRefused ? WriteOutcome::CannotCreate : WriteOutcome::CannotWrite;
}
