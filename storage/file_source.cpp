/*
 * Adapts ExistingFile to ByteSource; one failed read ends the input for good.
 */
#include "file_source.h"

FileSource::FileSource(const std::filesystem::path& path)
    : file_(path, ExistingFile::Access::Read)
{
}

std::size_t FileSource::ReadSome(char* buffer, std::size_t capacity)
{
    std::size_t read = 0;
    if (failed_ || !IsOpen())
        return 0;
    failed_ = file_.ReadSome(buffer, capacity, read) != FileReadOutcome::Read;
    // The failing call still returns whatever count file_ set.
    return read;
}
