#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "card_tracks.h"

// What putting tracks on the card, and moving them between slides, comes to:
// which file goes to which slide under which name, and what that takes away.
// Decided before anything is touched, so that nothing is copied when a file
// is refused or does not fit.

// A file on the computer that the user chose to add.
struct ChosenFile {
    std::filesystem::path path;
    std::string name; // its file name, UTF-8
    std::uint64_t bytes = 0;
    bool mp3Audio = false;
};

struct PlannedCopy {
    std::int32_t slide = 0;
    std::filesystem::path source;
    std::string cardName; // "0003 Canal tour.mp3"
    std::uint64_t bytes = 0;
};

struct AdditionPlan {
    // The files that hold no MP3 audio: they are refused, and nothing is
    // copied.
    std::vector<std::string> notMp3;
    // More files than slides that can take them: how many can; nothing is
    // copied.
    bool tooManyFiles = false;
    std::size_t slidesThatCanTake = 0;
    // In slide order, one file a slide, when nothing is refused.
    std::vector<PlannedCopy> copies;
    // The slides whose tracks the copies replace: the user confirms first.
    std::vector<std::int32_t> slidesReplaced;

    bool Refused() const { return !notMp3.empty() || tooManyFiles; }
    std::uint64_t Bytes() const;
};

// The files go to `selectedSlide` and the slides after it, one file a
// slide; with no slide selected (0), to the slides without a track, in
// order. Each is named TrackFileName of its slide and the remark its own
// name brings (RemarkOfSource).
AdditionPlan PlanAddition(
    const CardTracks& card, std::int32_t selectedSlide, const std::vector<ChosenFile>& sources);

// The row of a slide in a list of the slides, as the card check sees it.
// "ready", "no track", "not MP3 audio", "cannot be read", or "2 tracks".
std::string SlideStateText(const SlideTracks& slide);
// The remarks of the slide's tracks: "Canal tour" for "0001 Canal tour.mp3",
// "" for "0001.mp3"; several joined by ", ".
std::string RemarksText(const SlideTracks& slide);
// "m:ss" for a slide with one track of MP3 audio whose length is known; "".
std::string LengthColumnText(const SlideTracks& slide);
// "Not played: 0013 extra.mp3, 0014 x.mp3": tracks of slides beyond those the
// viewer shows; "" when there are none.
std::string NotPlayedText(const CardTracks& card);
