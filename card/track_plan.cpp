/*
 * Works out which chosen file goes to which slide, and words the state of the slides for a list.
 * PlanAddition collects the files to refuse, then the slides that can take one, and pairs the two
 * by position only when nothing is refused. It changes no files; the caller gets a plan to check
 * with Refused before using its copies. The text functions read the card's tracks and return
 * strings.
 */
#include "track_plan.h"

#include <algorithm>

#include "shown_text.h"
#include "track_name.h"
#include "track_naming.h"

AdditionPlan PlanAddition(
    const CardTracks& card, std::int32_t selectedSlide, const std::vector<ChosenFile>& sources)
{
    AdditionPlan plan;
    for (const ChosenFile& source : sources)
        if (!source.mp3Audio)
            plan.notMp3.push_back(source.name);

    std::vector<std::int32_t> slides;
    const auto slideCount = static_cast<std::int32_t>(card.slides.size());
    // With slide 3 selected out of 5, the slides are 3, 4 and 5, whether or not they have tracks.
    // A number outside 1 to slideCount counts as no selection, and then only slides without a
    // track are taken.
    if (selectedSlide >= 1 && selectedSlide <= slideCount) {
        for (std::int32_t slide = selectedSlide; slide <= slideCount; ++slide)
            slides.push_back(slide);
    } else {
        for (std::int32_t slide = 1; slide <= slideCount; ++slide)
            if (card.slides[static_cast<std::size_t>(slide - 1)].count == 0)
                slides.push_back(slide);
    }
    plan.slidesThatCanTake = slides.size();
    plan.tooManyFiles = sources.size() > slides.size();
    // Must come before the pairing: it ensures there are at least as many slides as sources, so
    // slides[i] below stays in range. The reasons for refusal and the slide count are already
    // filled in.
    if (plan.Refused())
        return plan;

    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::int32_t slide = slides[i];
        const ChosenFile& source = sources[i];
        plan.copies.push_back(
            { slide, source.path, TrackFileName(slide, RemarkOfSource(source.name)), source.bytes });
        // Can hold only when a slide was selected, since the other branch picks slides whose count
        // is 0.
        if (card.slides[static_cast<std::size_t>(slide - 1)].count > 0)
            plan.slidesReplaced.push_back(slide);
    }
    return plan;
}

// A plan that PlanAddition refused has no copies, so its sum is 0.
std::uint64_t AdditionPlan::Bytes() const
{
    std::uint64_t bytes = 0;
    for (const PlannedCopy& copy : copies)
        bytes += copy.bytes;
    return bytes;
}

std::string SlideStateText(const SlideTracks& slide)
{
    // There is no default, so compilers can warn when a state is added without a text here.
    // Several tracks leave the switch for the text that needs the count.
    switch (StateOf(slide)) {
    case SlideState::Ready:
        return "ready";
    case SlideState::NoTrack:
        return "no track";
    case SlideState::NotMp3Audio:
        return "not MP3 audio";
    case SlideState::CannotBeRead:
        return "cannot be read";
    case SlideState::SeveralTracks:
        break;
    }
    return std::to_string(slide.count) + " tracks";
}

std::string RemarksText(const SlideTracks& slide)
{
    std::string text;
    for (const Track& track : slide.tracks) {
        if (!text.empty())
            text += ", ";
        text += ShownName(TrackRemark(track.name));
    }
    return text;
}

std::string LengthColumnText(const SlideTracks& slide)
{
    // The state is tested first, so front() is called only for a slide that is Ready. The length
    // itself may still be unknown, which also gives "".
    if (StateOf(slide) != SlideState::Ready || !slide.tracks.front().audio.lengthMs)
        return {};
    return LengthText(*slide.tracks.front().audio.lengthMs);
}

std::string NotPlayedText(const CardTracks& card)
{
    std::string text;
    for (const NotCounted& file : card.notCounted) {
        // Files left out for another reason are passed over here; TrackDetails lists those kept.
        if (!file.beyondSlides)
            continue;
        text += text.empty() ? "Not played: " : ", ";
        text += ShownName(file.name);
    }
    return text;
}
