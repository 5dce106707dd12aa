/*
 * Goes through the record line by line and returns the value of the first E:ID_FS_TYPE= line that
 * has one, passing over an empty value.
 */
#include "udev_record.h"

std::optional<std::string> FileSystemTypeInUdevRecord(std::string_view record)
{
    constexpr std::string_view kProperty = "E:ID_FS_TYPE=";
    while (!record.empty()) {
        const std::size_t end = record.find('\n');
        const std::string_view line = record.substr(0, end);
        // A last line without a newline leaves the record empty, which ends the loop.
        record = end == std::string_view::npos ? std::string_view() : record.substr(end + 1);
        if (line.starts_with(kProperty) && line.size() > kProperty.size())
            return std::string(line.substr(kProperty.size()));
    }
    return std::nullopt;
}
