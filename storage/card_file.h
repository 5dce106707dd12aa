#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "save_outcome.h"

// The file operations that reading and saving are made of. Each operating
// system gives its own (card_file_posix.cpp, card_file_windows.cpp); what
// they share is in card_file.cpp. Nothing here reports to the user: a failure
// of a save's step comes back as what it means for the save, a failure to
// open or read an existing file as just that.

// What came of opening an existing file.
enum class OpenOutcome {
    Opened,
    // Nothing is open: there is no regular file, the system refused it (no
    // permission, a write-protected card, a file that another program holds),
    // or the card failed.
    Failed,
};

// What came of reading an open file.
enum class FileReadOutcome {
    // The bytes asked for, or fewer, or none at the end of the file.
    Read,
    Failed,
};

// A new file beside the file it is to replace. Where the file system allows
// it, the copy has no name until it is put in place, so that a program killed
// meanwhile leaves nothing behind; elsewhere it is named after the target
// (see CopyName). A copy that never took the target's place is removed when
// this object goes.
class NewCopy {
public:
    // Creates the copy; Created() tells whether that worked. The copy gets
    // the target's permissions where the file system keeps them (on Windows,
    // its attributes and access rights).
    explicit NewCopy(const std::filesystem::path& target);
    ~NewCopy();
    NewCopy(const NewCopy&) = delete;
    NewCopy& operator=(const NewCopy&) = delete;

    SaveOutcome Created() const { return created_; }
    SaveOutcome Write(std::string_view bytes);
    // Waits until the copy's bytes are on the disk.
    SaveOutcome SyncData();
    // Puts the copy in the target's place and waits until that change is on
    // the disk. WriteNoRoom means that the target is still as it was.
    SaveOutcome ReplaceTarget();

private:
    struct Native;
    std::unique_ptr<Native> native_;
    SaveOutcome created_ = SaveOutcome::CreateFailed;
};

// An existing regular file, opened where it is: never created, never moved.
class ExistingFile {
public:
    enum class Access {
        // Reading only; other programs may read and write the file meanwhile.
        Read,
        // Reading and writing; on Windows no other program may open the
        // file meanwhile.
        ReadWrite,
    };

    ExistingFile(const std::filesystem::path& path, Access access);
    ~ExistingFile();
    ExistingFile(const ExistingFile&) = delete;
    ExistingFile& operator=(const ExistingFile&) = delete;

    OpenOutcome Opened() const { return opened_; }
    // Reads the next bytes, at most `capacity` of them, into `buffer`; `read`
    // tells how many, 0 at the end of the file.
    FileReadOutcome ReadSome(char* buffer, std::size_t capacity, std::size_t& read);
    // All of the file's bytes, from where reading stands, when there are at
    // most `limit` of them; `tooLarge` tells when there are more (and `bytes`
    // is then incomplete).
    FileReadOutcome ReadAll(std::string& bytes, std::size_t limit, bool& tooLarge);
    // Writes `bytes` from the start of the file and cuts it to their length.
    SaveOutcome WriteFromStart(std::string_view bytes);
    // Waits until the file's bytes and length are on the disk.
    SaveOutcome SyncData();
    SaveOutcome Close();

private:
    struct Native;
    std::unique_ptr<Native> native_;
    OpenOutcome opened_ = OpenOutcome::Failed;
};

// Whether the system refuses this process a change of the file at `path`: the
// file's write protection, or a read-only file system. A missing file is not.
bool IsWriteProtected(const std::filesystem::path& path);

// The name of a named copy of `fileName` ("config.txt.Ab3xYz"): the target's
// name and six random letters or digits, so that it sorts next to the file it
// belongs to.
std::filesystem::path CopyName(const std::filesystem::path& fileName);

// `count` random ASCII letters and digits, for names that no other file is
// likely to have.
std::string RandomLettersAndDigits(std::size_t count);

// One try at giving a copy the name `copyName`: what came of it, or nothing
// when a file of that name is there already.
using NameTry = std::function<std::optional<SaveOutcome>(const std::filesystem::path& copyName)>;

// Gives a copy of the file `targetName` a name of its own: tries names made by
// CopyName until one is free, and returns the outcome of the last try, or
// `allTaken` when every name tried was taken.
SaveOutcome NameCopy(const std::filesystem::path& targetName, SaveOutcome allTaken, const NameTry& tryName);
