#pragma once

#include <filesystem>
#include <string>

// A card for a test, Linux only: a FAT or exFAT file system made in an image
// file in a fresh temporary folder and mounted through FUSE, as root
// (card_image.sh does the work). The card is unmounted, its loop device
// detached and the folder removed when the MountedCard goes, and, should the
// test process be killed first (as CTest kills a test that runs out of time),
// by a guard process that waits for the process to end.
//
// In a fixture's SetUp:
//     MountCardOrSkip(card_, CardFormat::ExFat);
// and in the test, files go under card_.Root().

enum class CardFormat { Fat32, Fat16, ExFat };

class MountedCard {
public:
    enum class Outcome {
        Mounted,
        // This machine cannot mount a card: no /dev/fuse, no loop devices,
        // not root, or a tool missing.
        Unavailable,
        Failed,
    };

    MountedCard() = default;
    ~MountedCard();
    MountedCard(const MountedCard&) = delete;
    MountedCard& operator=(const MountedCard&) = delete;

    // Makes and mounts a card; once only.
    Outcome Mount(CardFormat format);
    // Why the card is not mounted.
    const std::string& Message() const { return message_; }

    // The mount point: the card's top folder, where config.txt goes.
    const std::filesystem::path& Root() const { return root_; }
    // The image file, which holds the card's bytes.
    const std::filesystem::path& Image() const { return image_; }

    // Unmounts the card and detaches its loop device, leaving the image to
    // be looked at (fsck.vfat -n, fsck.exfat -n).
    void Unmount();
    // Unmounts the card, detaches its loop device and removes the folder
    // with the image, as the destructor does. A second call does nothing.
    void Remove();

private:
    std::filesystem::path folder_;
    std::filesystem::path root_;
    std::filesystem::path image_;
    std::string message_;
    int guard_ = -1; // the pipe's end whose closing tells the guard to clean up
};

// For a fixture's SetUp (or a test body, which then ends where
// testing::Test::IsSkipped() or HasFatalFailure()): mounts `card`, or skips
// the test with the reason where this machine cannot, or fails it.
void MountCardOrSkip(MountedCard& card, CardFormat format);

// "fat32", "fat16", "exfat": the formats as card_image.sh names them.
const char* FormatName(CardFormat format);
