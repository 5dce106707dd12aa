/*
 * Tests how a key letter and its text end up in a field of ViewerSettings. Fields turns a record
 * into an array, so that one comparison covers the field that should change and those that should
 * not. The parameterized test stores one line at a time; the last test sends a record through
 * ConfigFileBytes, ReadValueLines and StoreValueLine and expects the same values back.
 */
#include "value_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "config_reader.h"
#include "config_writer.h"

namespace {

// The seven fields of a record, in the file's order.
std::array<std::int32_t, kValueLineCount> Fields(const ViewerSettings& settings)
{
    // The order must stay A, B, C, D, E, F, H: StoreCase gives a field by its index here, so H is
    // 6.
    return { settings.AmountOfSlides, settings.FadeInOut, settings.LampOffDelay, settings.ReturnToFirst,
        settings.FixedInterval, settings.Mp3Enabled, settings.AudioVolume };
}

class BytesSource : public ByteSource {
public:
    explicit BytesSource(std::string bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        // At the end nothing is left, so the result is 0, which tells the reader to stop.
        const std::size_t n = std::min(capacity, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

struct StoreCase {
    char key;
    const char* text;
    std::size_t field; // in Fields(); kValueLineCount: none
    std::int32_t stored;
};

class StoreValueLineTest : public ::testing::TestWithParam<StoreCase> { };

TEST_P(StoreValueLineTest, StoresTheNumberReadInTheKeysFieldOnly)
{
    const StoreCase& c = GetParam();
    ViewerSettings settings;
    // Starts from the untouched record and changes one entry at most, so a value stored in a wrong
    // field shows up as a difference.
    auto expected = Fields(settings);
    if (c.field < expected.size())
        expected[c.field] = c.stored;

    // The result tells whether the key names a setting, not whether the text was a number: 'A'
    // with "twelve" stores 0 and still returns true.
    EXPECT_EQ(StoreValueLine(settings, c.key, c.text), c.field < expected.size());
    EXPECT_EQ(Fields(settings), expected);
    // Storing the amount of slides must leave the drum size alone; it is not part of Fields, so it
    // is checked by itself.
    EXPECT_EQ(settings.DrumSize, ViewerSettings {}.DrumSize);
}

INSTANTIATE_TEST_SUITE_P(Keys, StoreValueLineTest,
    ::testing::Values(
        // Values as read: no field's limit applies.
        StoreCase { 'A', "12", 0, 12 }, StoreCase { 'B', "0", 1, 0 }, StoreCase { 'C', "100000", 2, 100000 },
        StoreCase { 'D', "-5", 3, -5 }, StoreCase { 'E', "$1E", 4, 30 }, StoreCase { 'F', "7", 5, 7 },
        StoreCase { 'H', "99", 6, 99 },
        // A text that is no number is 0, as the window reads it.
        StoreCase { 'A', "twelve", 0, 0 },
        // Letters that name no setting: no G, and keys are capitals.
        StoreCase { 'G', "3", kValueLineCount, 0 }, StoreCase { 'a', "3", kValueLineCount, 0 },
        StoreCase { '[', "3", kValueLineCount, 0 }));

TEST(ValueKeys, ReadBackWhatTheWriterWroteIntoEveryField)
{
    // The seven values all differ, so two fields exchanged on the way would be noticed.
    ViewerSettings written;
    written.AmountOfSlides = 17;
    written.FadeInOut = 0;
    written.LampOffDelay = 45;
    written.ReturnToFirst = 120;
    written.FixedInterval = 9;
    written.Mp3Enabled = 1;
    written.AudioVolume = 3;

    BytesSource source(ConfigFileBytes(written));
    ViewerSettings read;
    std::string keys;
    ReadValueLines(source, [&](char key, std::string_view text) {
        EXPECT_TRUE(StoreValueLine(read, key, text)) << key;
        keys += key;
    });

    EXPECT_EQ(Fields(read), Fields(written));
    // The keys as they came from the file must equal the keys of kValueKeys in sequence, so a
    // reordered table fails even when the values come back right.
    std::string tableKeys;
    for (const ValueKey& valueKey : kValueKeys)
        tableKeys += valueKey.key;
    EXPECT_EQ(keys, tableKeys) << "the table is in the file's order";
}

} // namespace
