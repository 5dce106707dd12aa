#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the udev database notes for a device (/run/udev/data/bMAJOR:MINOR for
// a block device): lines such as "E:ID_FS_TYPE=exfat", the properties udev
// found when it probed the device, among others.

// The type of the file system on the device ("vfat", "exfat", "ntfs"...):
// the value of the record's ID_FS_TYPE property. None where the record has
// none, or an empty one.
std::optional<std::string> FileSystemTypeInUdevRecord(std::string_view record);
