#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "track_source.h"

// Tracks as the tests make them: the corpus in tests/fixtures/audio, tags put
// in front of its files, and sources that count or fail the reads.

// The bytes of tests/fixtures/audio/`name`.
std::string AudioFixture(const std::string& name);

// An ID3v2.4 tag holding a cover picture of `pictureBytes` bytes (with the
// footer that its flags then announce). The picture holds the MP3 stream of
// kStreamInPictures over and over, so that a reader that went into the tag
// would find a stream there, of that file's rate.
std::string Id3v2Tag(std::size_t pictureBytes, bool footer = false);
inline const char* const kStreamInPictures = "mono_8000_mpeg25_8k.mp3";

// A track held in memory. `sizeFails`: its size cannot be told; `failingRead`:
// the read of that number (1 for the first) and all after it fail.
class MemoryTrack : public TrackSource {
public:
    explicit MemoryTrack(std::string bytes, bool sizeFails = false, int failingRead = 0);

    std::optional<std::int64_t> Size() override;
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity) override;

    int Reads() const { return reads_; }
    std::int64_t BytesRead() const { return bytesRead_; }

private:
    std::string bytes_;
    bool sizeFails_;
    int failingRead_;
    int reads_ = 0;
    std::int64_t bytesRead_ = 0;
};

// A fresh folder in the system's temporary folder, removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `bytes` as the file `name` in the folder and returns its path.
    std::filesystem::path Put(const std::filesystem::path& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};
