#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// A folder's entries streamed by name, as the system lists them: no path is
// built for an entry, and an entry is looked at further only when asked.
// Each operating system gives its own (folder_listing_posix.cpp,
// folder_listing_windows.cpp). Nothing here throws but std::bad_alloc.

// A name in the system's own characters: bytes on POSIX systems, UTF-16 on
// Windows.
using NativeName = std::basic_string_view<std::filesystem::path::value_type>;

// One entry, valid only during the call that is given it.
class FolderEntry {
public:
    struct Native;
    explicit FolderEntry(const Native& native)
        : native_(native)
    {
    }

    NativeName Name() const;
    // The size of the regular file the entry is, or that it links to; none
    // for anything else, for a dangling or looping link, or for an entry gone
    // since it was listed.
    std::optional<std::uintmax_t> RegularFileSize() const;
    // Whether the entry is a folder, or links to one.
    bool IsFolder() const;

private:
    const Native& native_;
};

using FolderEntryVisit = std::function<void(const FolderEntry&)>;

// Calls `visit` for each entry of `folder` but "." and "..", in the order the
// system lists them. False when the folder cannot be opened or cannot be
// listed to the end; `visit` may have been called for some entries then.
bool ListFolder(const std::filesystem::path& folder, const FolderEntryVisit& visit);
