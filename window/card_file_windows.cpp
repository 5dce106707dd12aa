// The card's file operations on Windows.
//
// Windows has no unnamed files: the new copy is a named file beside the
// target from the start, removed again on every failure. FlushFileBuffers
// puts the copy's bytes on the disk before it replaces the target, and
// MoveFileExW with MOVEFILE_WRITE_THROUGH returns only once the move itself
// has been flushed to the disk: that is what makes the replacement reach the
// card before "Saved" shows, as syncing the folder does elsewhere.
#include "card_file.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include <windows.h>

namespace {

FileFailure FailureOf(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FileFailure::Refused;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFailure::NoRoom;
    default:
        return FileFailure::Failed;
    }
}

FileFailure LastFailure()
{
    return FailureOf(GetLastError());
}

std::wstring WidePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

FileFailure WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return LastFailure();
        if (written == 0)
            return FileFailure::NoRoom;
        bytes.remove_prefix(written);
    }
    return FileFailure::None;
}

bool SeekTo(HANDLE file, LONGLONG offset)
{
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
}

} // namespace

struct NewCopy::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring target;
    std::wstring copy;
    bool replaced = false;
};

NewCopy::NewCopy(const QString& target)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    const QFileInfo info(target);
    n.target = WidePath(target);
    for (int tries = 0; tries < 100; ++tries) {
        const std::wstring copy = WidePath(QDir(info.path()).filePath(CopyName(info.fileName())));
        n.file = CreateFileW(
            copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (n.file != INVALID_HANDLE_VALUE) {
            n.copy = copy;
            created_ = FileFailure::None;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            created_ = LastFailure();
            return;
        }
    }
    created_ = FileFailure::Failed;
}

NewCopy::~NewCopy()
{
    Native& n = *native_;
    if (n.file != INVALID_HANDLE_VALUE)
        CloseHandle(n.file);
    if (!n.copy.empty() && !n.replaced)
        DeleteFileW(n.copy.c_str());
}

FileFailure NewCopy::Write(std::string_view bytes)
{
    return WriteAll(native_->file, bytes);
}

FileFailure NewCopy::SyncData()
{
    return FlushFileBuffers(native_->file) ? FileFailure::None : LastFailure();
}

FileFailure NewCopy::ReplaceTarget()
{
    Native& n = *native_;
    const BOOL closed = CloseHandle(n.file);
    n.file = INVALID_HANDLE_VALUE;
    if (!closed)
        return LastFailure();
    if (!MoveFileExW(n.copy.c_str(), n.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const FileFailure failure = LastFailure();
        // The copy may have been moved and only the flush have failed.
        if (GetFileAttributesW(n.copy.c_str()) == INVALID_FILE_ATTRIBUTES) {
            n.replaced = true;
            return FileFailure::Failed;
        }
        return failure;
    }
    n.replaced = true;
    return FileFailure::None;
}

struct FileInPlace::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileInPlace::FileInPlace(const QString& path)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    n.file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (n.file == INVALID_HANDLE_VALUE) {
        opened_ = LastFailure();
        return;
    }
    opened_ = GetFileType(n.file) == FILE_TYPE_DISK ? FileFailure::None : FileFailure::Failed;
}

FileInPlace::~FileInPlace()
{
    if (native_->file != INVALID_HANDLE_VALUE)
        CloseHandle(native_->file);
}

FileFailure FileInPlace::ReadAll(std::string& bytes, std::size_t limit, bool& tooLarge)
{
    bytes.clear();
    tooLarge = false;
    if (!SeekTo(native_->file, 0))
        return LastFailure();
    char block[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(native_->file, block, sizeof block, &read, nullptr))
            return LastFailure();
        if (read == 0)
            return FileFailure::None;
        if (bytes.size() + read > limit) {
            tooLarge = true;
            return FileFailure::None;
        }
        bytes.append(block, read);
    }
}

FileFailure FileInPlace::WriteFromStart(std::string_view bytes)
{
    HANDLE file = native_->file;
    if (!SeekTo(file, 0))
        return LastFailure();
    if (const FileFailure written = WriteAll(file, bytes); written != FileFailure::None)
        return written;
    // The file pointer stands just after the new bytes: cut the file there.
    return SetEndOfFile(file) ? FileFailure::None : LastFailure();
}

FileFailure FileInPlace::SyncData()
{
    return FlushFileBuffers(native_->file) ? FileFailure::None : LastFailure();
}

FileFailure FileInPlace::Close()
{
    const BOOL closed = CloseHandle(native_->file);
    native_->file = INVALID_HANDLE_VALUE;
    return closed ? FileFailure::None : LastFailure();
}
