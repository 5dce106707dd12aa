#pragma once

#include <cstddef>
#include <filesystem>

#include "byte_source.h"
#include "card_file.h"

// A file opened for reading only, while other programs may read and write it,
// handed to the settings reader in the blocks it asks for, its bytes exactly as
// they are.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::filesystem::path& path);

    bool IsOpen() const { return file_.Opened() == OpenOutcome::Opened; }
    // Nothing more once a read fails: the reader stops there, as at the end,
    // and Failed() tells the two apart.
    std::size_t ReadSome(char* buffer, std::size_t capacity) override;
    bool Failed() const { return failed_; }

private:
    ExistingFile file_;
    bool failed_ = false;
};
