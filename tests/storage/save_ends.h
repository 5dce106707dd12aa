#pragma once

// What the save matrices of each system (save_fault_matrix_test.cpp on
// Linux, save_fault_matrix_windows_test.cpp) expect of a save under a fault:
// the bytes config.txt holds afterwards, and the words the window reports the
// outcome with.
#include <algorithm>
#include <ostream>
#include <string>

#include "fixture_file.h"
#include "save_outcome.h"

// The file the tests start from, and what the save writes, with the volume
// as the only difference. One more digit makes the file one byte longer.
inline std::string WithVolume(const char* volume)
{
    return ConfigWithValues(WrittenFixtureLines(volume));
}

// Which of the two files is the longer one: a rewrite in place has to cut
// the file when the bytes written are the shorter ones.
enum class NewFile { Shorter, Longer };

inline const char* OldVolume(NewFile length)
{
    return length == NewFile::Shorter ? "30" : "5";
}

inline const char* NewVolume(NewFile length)
{
    return length == NewFile::Shorter ? "5" : "30";
}

// What config.txt holds after a save that failed or was ended.
enum class Holds {
    Old,
    New,
    // The new bytes, then the old ones beyond their end: stopped between
    // writing a shorter file in place and cutting it to length.
    NewOverOld,
    // The old bytes, then the new ones beyond their end: stopped between
    // putting the old bytes back over longer new ones and cutting the file.
    OldOverNew,
};

inline std::string HeldBytes(Holds holds, const std::string& old, const std::string& saved)
{
    const std::size_t shorter = std::min(saved.size(), old.size());
    switch (holds) {
    case Holds::Old:
        return old;
    case Holds::New:
        return saved;
    case Holds::NewOverOld:
        return saved + old.substr(shorter);
    case Holds::OldOverNew:
        return old + saved.substr(shorter);
    }
    return old;
}

// How a save under a fault ends.
enum class Ends {
    Saved, // new bytes, Done
    CreateFailedOld, // old bytes, an outcome reported as "Unable to create file"
    WriteFailedOld, // old bytes, an outcome reported as "Unable to write file"
    WriteFailedNew, // new bytes (only the last sync failed), reported as "Unable to write file"
    // The old bytes put back over longer new ones, but the file never cut to
    // their length: a card that writes, but cuts no file. Reported as
    // "Unable to write file".
    WriteFailedOldOverNew,
};

inline Holds HoldsAfter(Ends ends)
{
    switch (ends) {
    case Ends::Saved:
    case Ends::WriteFailedNew:
        return Holds::New;
    case Ends::CreateFailedOld:
    case Ends::WriteFailedOld:
        return Holds::Old;
    case Ends::WriteFailedOldOverNew:
        return Holds::OldOverNew;
    }
    return Holds::Old;
}

// How the window reports an outcome: as saved, or with "Unable to create
// file" or "Unable to write file" (window/file_commands.cpp).
enum class Reported { Saved, UnableToCreate, UnableToWrite };

inline void PrintTo(Reported reported, std::ostream* os)
{
    *os << (reported == Reported::Saved ? "Saved"
                : reported == Reported::UnableToCreate ? "Unable to create file"
                                                       : "Unable to write file");
}

inline Reported ReportOf(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::Done:
        return Reported::Saved;
    case SaveOutcome::CreateRefused:
    case SaveOutcome::CreateFailed:
        return Reported::UnableToCreate;
    case SaveOutcome::WriteNoRoom:
    case SaveOutcome::WriteFailed:
        return Reported::UnableToWrite;
    }
    return Reported::UnableToWrite;
}

inline Reported ReportOf(Ends ends)
{
    switch (ends) {
    case Ends::Saved:
        return Reported::Saved;
    case Ends::CreateFailedOld:
        return Reported::UnableToCreate;
    case Ends::WriteFailedOld:
    case Ends::WriteFailedNew:
    case Ends::WriteFailedOldOverNew:
        return Reported::UnableToWrite;
    }
    return Reported::UnableToWrite;
}

constexpr Ends S = Ends::Saved;
constexpr Ends CO = Ends::CreateFailedOld;
constexpr Ends WO = Ends::WriteFailedOld;
constexpr Ends WN = Ends::WriteFailedNew;
constexpr Ends WON = Ends::WriteFailedOldOverNew;
