#pragma once

#include <cstddef>
#include <cstdint>

// How the window's pictures are compiled in (NAME.argb, NAME@2x.argb): the
// width and the height, each a 32-bit little-endian number, then the pixels
// row by row from the top, each a premultiplied ARGB colour as a 32-bit
// little-endian word (bytes B, G, R, A). That is the very form Qt paints
// from on a little-endian machine, so a picture is shown from where it lies
// in the program, with nothing to decode and no copy to make.
namespace PictureFormat {

constexpr std::size_t kHeaderSize = 8;
// Far larger than any picture of the window; it keeps the sizes' product in
// range.
constexpr std::uint32_t kLargestSide = 4096;

} // namespace PictureFormat
