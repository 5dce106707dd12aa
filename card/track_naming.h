#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The name a track gets on the card: "NNNN REMARK.mp3", NNNN the slide as
// four digits, REMARK what the user knows the track by. Names are UTF-8.

// The most UTF-16 units a name may have on a FAT or exFAT card (and on
// Windows): 255.
inline constexpr std::size_t kLongestName = 255;

// A remark as the card can hold it: each character FAT forbids in a name
// (\ / : * ? " < > | and control characters) becomes '_', blanks at either
// end go, and it is cut, at a whole character, to `room` UTF-16 units.
std::string CardRemark(std::string_view remark, std::size_t room = kLongestName);

// The remark a file brings from the computer: its base name (the name less
// its extension) less a leading track number of one to three digits and its
// separator: "Rijksmuseum" for "03 - Rijksmuseum.mp3", "03. Canal.mp3" and
// "3 Canal.mp3" alike; "1984 Olympics" keeps its year.
std::string RemarkOfSource(std::string_view sourceFileName);

// "0007 Canal tour.mp3" for slide 7 and the remark "Canal tour"; "0007.mp3"
// for no remark. The remark is made fit for the card (CardRemark) and cut so
// that the whole name stays within kLongestName UTF-16 units.
std::string TrackFileName(std::int32_t slide, std::string_view remark);

// The number of UTF-16 units the UTF-8 text takes.
std::size_t Utf16Length(std::string_view utf8);
