#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The file operations a save is made of, one implementation per operating
// system (card_file_posix.cpp, card_file_windows.cpp). Nothing here reports
// to the user; the callers decide what a failure means.

// How an operation failed, as far as a save cares: the folder or the file
// refused the change (no permission, a write-protected card), the card had no
// room, or anything else (a failing card).
enum class FileFailure { None, Refused, NoRoom, Failed };

// A new file beside the file it is to replace. Where the file system allows
// it, the copy has no name until it is put in place, so that a program killed
// meanwhile leaves nothing behind; elsewhere it is named after the target
// (see CopyName). A copy that never took the target's place is removed when
// this object goes.
class NewCopy {
public:
    // Creates the copy; Created() tells whether that worked. The copy gets
    // the target's permissions where the file system keeps them.
    explicit NewCopy(const QString& target);
    ~NewCopy();
    NewCopy(const NewCopy&) = delete;
    NewCopy& operator=(const NewCopy&) = delete;

    FileFailure Created() const { return created_; }
    FileFailure Write(std::string_view bytes);
    // Waits until the copy's bytes are on the disk.
    FileFailure SyncData();
    // Puts the copy in the target's place and waits until that change is on
    // the disk. Refused and NoRoom mean that the target is still as it was;
    // once the target has been replaced, any failure is Failed.
    FileFailure ReplaceTarget();

private:
    struct Native;
    std::unique_ptr<Native> native_;
    FileFailure created_ = FileFailure::Failed;
};

// An existing file, opened for reading and writing where it is: never created,
// never moved.
class FileInPlace {
public:
    explicit FileInPlace(const QString& path);
    ~FileInPlace();
    FileInPlace(const FileInPlace&) = delete;
    FileInPlace& operator=(const FileInPlace&) = delete;

    FileFailure Opened() const { return opened_; }
    // All of the file's bytes, when there are at most `limit` of them;
    // `tooLarge` tells when there are more (and `bytes` is then incomplete).
    FileFailure ReadAll(std::string& bytes, std::size_t limit, bool& tooLarge);
    // Writes `bytes` from the start of the file and cuts it to their length.
    FileFailure WriteFromStart(std::string_view bytes);
    // Waits until the file's bytes and length are on the disk.
    FileFailure SyncData();
    FileFailure Close();

private:
    struct Native;
    std::unique_ptr<Native> native_;
    FileFailure opened_ = FileFailure::Failed;
};

// The name of a named copy of `fileName` ("config.txt.Ab3xYz"): the target's
// name and six random letters or digits, so that it sorts next to the file it
// belongs to.
QString CopyName(const QString& fileName);
