// The file system type in a record of the udev database.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "udev_record.h"

namespace {

// `type` is empty (nullopt) where the record gives no file system type.
struct RecordCase {
    const char* name;
    std::string record;
    std::optional<std::string> type;
};

// GoogleTest finds this by the type of its argument and uses it to show a case by its name instead
// of its raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class UdevRecordTest : public testing::TestWithParam<RecordCase> { };

TEST_P(UdevRecordTest, GivesTheFileSystemType)
{
    // An optional without a value differs from one that holds an empty string, so for "EmptyType"
    // the function has to return nullopt and not "".
    EXPECT_EQ(FileSystemTypeInUdevRecord(GetParam().record), GetParam().type);
}

// As udev writes /run/udev/data/b8:17 for a card in a USB reader.
const std::string kExFatCard = "S:disk/by-uuid/7BBB-5BB7\n"
                               "S:disk/by-id/usb-Generic_STORAGE_DEVICE_000000000819-0:0-part1\n"
                               "W:3\n"
                               "I:1733400000\n"
                               "E:ID_FS_UUID=7BBB-5BB7\n"
                               "E:ID_FS_UUID_ENC=7BBB-5BB7\n"
                               "E:ID_FS_VERSION=1.0\n"
                               "E:ID_FS_TYPE=exfat\n"
                               "E:ID_FS_USAGE=filesystem\n"
                               "E:ID_PART_ENTRY_TYPE=0x7\n"
                               "G:systemd\n"
                               "Q:systemd\n"
                               "V:1\n";

// The key has to match whole: ID_FS_TYPE_OLD goes on after it, XID_FS_TYPE has a letter before it,
// and neither counts. The last line may lack its newline and still gives "ntfs". Each case's name
// becomes part of its test's name, so names must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, UdevRecordTest,
    testing::Values(RecordCase { "ExFatCard", kExFatCard, "exfat" },
        RecordCase {
            "FatCard", "E:ID_FS_VERSION=FAT32\nE:ID_FS_TYPE=vfat\nE:ID_FS_USAGE=filesystem\n", "vfat" },
        RecordCase { "LastLineWithoutItsNewline", "W:1\nE:ID_FS_TYPE=ntfs", "ntfs" },
        RecordCase { "DeviceUdevDidNotProbe", "S:loop0\nW:1\nE:SYSTEMD_READY=0\nG:systemd\n", std::nullopt },
        RecordCase { "EmptyType", "E:ID_FS_TYPE=\nE:ID_FS_USAGE=filesystem\n", std::nullopt },
        RecordCase { "PropertiesThatOnlyStartAlike",
            "E:ID_FS_TYPE_OLD=vfat\nE:ID_PART_ENTRY_TYPE=0x7\nE:XID_FS_TYPE=vfat\n", std::nullopt },
        RecordCase { "EmptyRecord", "", std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
