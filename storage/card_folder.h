#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "track_outcome.h"

// The system calls that the track operations (track_files.h) are made of, on
// one folder of the card. Each operating system gives its own
// (card_folder_posix.cpp, card_folder_windows.cpp). Files are named by their
// names in the folder, as the folder lists them; no call here decides
// anything for the user, and no call is retried.

// errno on POSIX systems, GetLastError() on Windows; 0 for none.
using SystemError = std::uint32_t;

// What a failed system call means for the user.
CardTrouble TroubleOf(SystemError error);
// The system's own text for the error, in UTF-8.
std::string SystemErrorText(SystemError error);
// The error a call gives when the name it was to make is taken, and whether
// an error says that.
SystemError NameTakenError();
bool IsNameTaken(SystemError error);
// Whether the error says that no file has the name.
bool IsNotFound(SystemError error);
// The error of this thread's last failed system call, for calls that tell
// only whether they failed (ListFolder); never 0.
SystemError LastSystemError();

struct MoveResult {
    SystemError error = 0;
    // Whether the file is under its new name: a move may have taken place
    // although the call failed (on Windows, when the move's flush to the disk
    // failed).
    bool moved = false;
};

// A folder on the card, open while the object lives.
class CardFolder {
public:
    explicit CardFolder(const std::filesystem::path& folder);
    ~CardFolder();
    CardFolder(const CardFolder&) = delete;
    CardFolder& operator=(const CardFolder&) = delete;

    // 0 when the folder is open.
    SystemError OpenError() const { return openError_; }
    const std::filesystem::path& Path() const { return path_; }
    // The full path of the file `name` in the folder, for the user to read.
    std::filesystem::path PathOf(const std::filesystem::path& name) const { return path_ / name; }

    // Gives the file `from` the name `to`, in place of any file named `to`.
    MoveResult MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
    // Gives the file `from` the name `to` unless the system finds a file by
    // that name (IsNameTaken()). On a card that ignores letter case, a name
    // that differs from `from` in case only may be found as `from` itself.
    MoveResult MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);
    SystemError Remove(const std::filesystem::path& name);
    // Makes the folder `name` in this one; IsNameTaken() when something is
    // there already.
    SystemError MakeFolder(const std::filesystem::path& name);
    // 0 when `name` is a folder, NameTakenError() when it is something else,
    // or the error that keeps the system from telling.
    SystemError FolderAt(const std::filesystem::path& name);
    // Waits until the changes of the folder's names are on the disk. On
    // Windows every change was written through already, and this does
    // nothing.
    SystemError Sync();

    struct Native;

private:
    friend class NewCardFile;
    std::filesystem::path path_;
    std::unique_ptr<Native> native_;
    SystemError openError_ = 0;
};

// A new file in a card's folder, under a name no file had: written from its
// start, synced and closed. It is never removed here: CardFolder::Remove
// does that.
class NewCardFile {
public:
    NewCardFile(CardFolder& folder, const std::filesystem::path& name);
    ~NewCardFile();
    NewCardFile(const NewCardFile&) = delete;
    NewCardFile& operator=(const NewCardFile&) = delete;

    // 0 when the file was made; IsNameTaken() when the name is taken.
    SystemError CreateError() const { return createError_; }
    SystemError Write(const char* bytes, std::size_t size);
    // Waits until the file's bytes are on the disk.
    SystemError SyncData();
    // Closes the file unless it is closed already.
    SystemError Close();

    struct Native;

private:
    std::unique_ptr<Native> native_;
    SystemError createError_ = 0;
};

// A regular file on the computer, read from its start; other programs may
// read and write it meanwhile.
class SourceFile {
public:
    explicit SourceFile(const std::filesystem::path& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // 0 when the file is open; an error of its own for anything but a
    // regular file.
    SystemError OpenError() const { return openError_; }
    // The next bytes, at most `capacity`, into `buffer`; `read` is 0 at the
    // end of the file.
    SystemError Read(char* buffer, std::size_t capacity, std::size_t& read);

    struct Native;

private:
    std::unique_ptr<Native> native_;
    SystemError openError_ = 0;
};

// The free space of the file system `folder` is on, as this process may use
// it, and the size of its smallest allocation; nothing when the file system
// does not tell (a FUSE file system may say 0 of 0).
struct FolderSpace {
    SystemError error = 0;
    std::optional<std::uint64_t> freeBytes;
    std::uint64_t clusterBytes = 0; // 0: not told
};
FolderSpace FreeSpaceOf(const std::filesystem::path& folder);
