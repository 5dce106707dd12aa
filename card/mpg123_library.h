#pragma once

#include <mpg123.h>

#include <memory>

// The libmpg123 functions the audio check calls: mpg.open_handle is
// mpg123_open_handle, under the name mpg123.h gives it (where it renames a
// function for large files or a newer API, mpg123_open_handle_64 or
// mpg123_param2, that one).
#define SLIDEVIEWER_MPG123_FUNCTIONS(X)                                                                        \
    X(init, mpg123_init)                                                                                       \
    X(new_handle, mpg123_new)                                                                                  \
    X(delete_handle, mpg123_delete)                                                                            \
    X(param, mpg123_param)                                                                                     \
    X(replace_reader_handle, mpg123_replace_reader_handle)                                                     \
    X(open_handle, mpg123_open_handle)                                                                         \
    X(set_filesize, mpg123_set_filesize)                                                                       \
    X(framebyframe_next, mpg123_framebyframe_next)                                                             \
    X(info, mpg123_info)                                                                                       \
    X(framedata, mpg123_framedata)                                                                             \
    X(spf, mpg123_spf)                                                                                         \
    X(length, mpg123_length)

struct Mpg123Functions {
#define SLIDEVIEWER_MPG123_MEMBER(member, function) decltype(&function) member = nullptr;
    SLIDEVIEWER_MPG123_FUNCTIONS(SLIDEVIEWER_MPG123_MEMBER)
#undef SLIDEVIEWER_MPG123_MEMBER
};

// libmpg123, ready for use for as long as the holder keeps it. On Linux it is
// loaded at the first hold and unloaded when the last holder lets go, so that
// a window which checked its tracks at start keeps none of the decoder in
// memory; a check of many tracks holds it across them. Elsewhere the program
// is linked with it. None when it cannot be loaded.
std::shared_ptr<const Mpg123Functions> HoldMpg123();
