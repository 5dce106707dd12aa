#pragma once

// The track operations as the fault and crash matrices of each system run
// them (track_fault_matrix_test.cpp on Linux, track_fault_matrix_windows_test.cpp):
// a card's files before, the operation, and every state of the card that the
// operation may leave, whatever fails or ends it, once RecoverLeftovers has
// cleared up. The checks look at files alone, so they hold for any folder,
// whatever file system it is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "track_outcome.h"

// A card's folders and files, by their paths in the card's folder in UTF-8
// with "/" ("MP3/0003 x.mp3"), with their bytes; a folder ends in "/".
struct CardFiles : std::map<std::string, std::string> {
    using map::map;
};
// The paths and the sizes, not the bytes.
void PrintTo(const CardFiles& files, std::ostream* os);

struct TrackScenario {
    const char* name;
    CardFiles before;
    // The files on the computer that the operation copies, by name.
    CardFiles computer;
    TrackOutcome (*run)(const std::filesystem::path& card, const std::filesystem::path& computer);
    // The card once the operation is Done.
    CardFiles after;
    // Whether the operation is Done on a card that never fails; if not, it
    // fails, with `refusal`, and `after` is `before`.
    bool done = true;
    CardTrouble refusal = CardTrouble::None;
    // Other states the card may be left in by an operation that failed or
    // ended part-way, once cleared up.
    std::vector<CardFiles> alsoLeft = {};
};

// A file's name given in UTF-8, as the system names it.
std::filesystem::path Utf8Name(const char* utf8);
std::vector<std::filesystem::path> Utf8Names(std::vector<const char*> utf8);

const std::vector<TrackScenario>& TrackScenarios();
const TrackScenario& TrackScenarioNamed(const std::string& name);

// Makes the files in `card` and `computer` as the scenario starts.
void PutScenarioFiles(
    const TrackScenario& scenario, const std::filesystem::path& card, const std::filesystem::path& computer);

// The card's folders and files, hidden ones too.
CardFiles ReadCardFiles(const std::filesystem::path& card);

// Whether a file's name is a hidden name of the track operations' own.
bool IsOwnHiddenName(const std::string& path);

// Right after the operation: every file the card shows is one of the states
// the scenario allows, no track shows under two names, and hidden files are
// the operation's own: a copy on its way, or a track of the card between
// two slides. `leftovers` are those the outcome names.
::testing::AssertionResult KeepsEveryTrack(const TrackScenario& scenario, const CardFiles& card);

// Once cleared up: the card is exactly one of the states the scenario allows.
::testing::AssertionResult IsAllowedEnd(const TrackScenario& scenario, const CardFiles& card);

// The hidden files of the operations' own on the card, as paths.
std::vector<std::string> OwnHiddenFiles(const CardFiles& card);

void PrintTo(CardTrouble trouble, std::ostream* os);
void PrintTo(TrackResult result, std::ostream* os);
void PrintTo(TrackStep step, std::ostream* os);
