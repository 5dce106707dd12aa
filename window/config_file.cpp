#include "config_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "byte_source.h"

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
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses (a full card) fails here:
    // Qt 6.4's commit() does not notice a failed flush of its own buffer and
    // would replace the old file with a short one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteOutcome::CannotCreate;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        file.cancelWriting(); // the new file is removed when `file` goes
        return WriteOutcome::CannotWrite;
    }
    if (!file.commit())
        return WriteOutcome::CannotWrite;
    return WriteOutcome::Written;
}
