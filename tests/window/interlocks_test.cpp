// The chains of handlers that keep the settings that exclude one another
// consistent, driven by clicks as a user makes them.
#include <QCheckBox>
#include <QTest>

#include <ostream>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

// Starts next to a file with the record's start values: no fixed interval,
// the lamp off after 60 s, no return to the first slide.
class InterlocksTest : public WindowTest {
protected:
    // The file must be in place before the window starts, because the window reads config.txt from
    // the working directory only as it opens. Without it the interval limit would turn 0 into 5,
    // and each chain would begin in the fixed-interval mode.
    void SetUp() override
    {
        PutConfig(FixtureBytes("config_defaults.txt"));
        StartWindow();
        // The clicks toggle, so a chain's first click on CheckBox4 means "tick" only from this
        // state.
        ASSERT_FALSE(form_->CheckBox4->isChecked());
    }

    WindowState State() const { return StateOf(*form_); }
};

// One chain: its steps run in order on the same window, each starting from what the step before
// left. A step names a control, the text to enter or nullptr for a click, and the entries expected
// afterwards.
struct ChainCase {
    const char* name;
    std::vector<UserStep> steps;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ChainCase.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some steps only prepare a value whose change is tested next: the first chain ticks CheckBox2 to
// get a return time of 10, so that the 0 after CheckBox4 shows it was cleared and not merely never
// set.
const ChainCase kChains[] = {
    { "TickingFixedIntervalForcesLampOnAndNoReturn",
        {
            { "CheckBox2", nullptr, { { "ReturnToFirst", "10" } } },
            { "CheckBox4", nullptr,
                { { "FixedInterval", "10" }, { "LampOffDelay", "0" }, { "ReturnToFirst", "0" },
                    { "Edit5.text", "10" }, { "Edit5.enabled", "1" }, { "Label8.enabled", "1" },
                    { "CheckBox2.ticked", "0" }, { "CheckBox2.enabled", "0" }, { "CheckBox5.ticked", "1" },
                    { "CheckBox5.enabled", "0" }, { "Edit3.text", "0" }, { "Edit3.enabled", "0" },
                    { "Label7.enabled", "0" }, { "Edit4.text", "0" }, { "Edit4.enabled", "0" },
                    { "Label5.enabled", "0" } } },
        } },
    { "UntickingFixedIntervalKeepsTheLampOn",
        {
            { "CheckBox4", nullptr, { { "FixedInterval", "10" } } },
            { "CheckBox4", nullptr,
                { { "FixedInterval", "0" }, { "Edit5.text", "0" }, { "Edit5.enabled", "0" },
                    { "CheckBox5.ticked", "1" }, { "CheckBox5.enabled", "1" }, { "CheckBox2.enabled", "1" },
                    { "Edit3.enabled", "0" } } },
            // Unticking "lamp is alway's on" with no delay gives the lamp 5 s.
            { "CheckBox5", nullptr,
                { { "LampOffDelay", "5" }, { "Edit3.text", "5" }, { "Edit3.enabled", "1" },
                    { "Label7.enabled", "1" } } },
        } },
    { "ReturnToFirstGetsTenSecondsAndItsField",
        {
            { "CheckBox2", nullptr,
                { { "ReturnToFirst", "10" }, { "Edit4.text", "10" }, { "Edit4.enabled", "1" },
                    { "Label5.enabled", "1" } } },
            { "CheckBox2", nullptr,
                { { "ReturnToFirst", "0" }, { "Edit4.text", "0" }, { "Edit4.enabled", "0" },
                    { "Label5.enabled", "0" } } },
        } },
    { "VolumeFieldFollowsMp3Audio",
        {
            { "CheckBox3", nullptr,
                { { "Mp3Enabled", "1" }, { "Edit6.enabled", "1" }, { "Label4.enabled", "1" } } },
            { "CheckBox3", nullptr,
                { { "Mp3Enabled", "0" }, { "Edit6.enabled", "0" }, { "Label4.enabled", "0" } } },
        } },
    { "DrumSizeBoundsTheSlides",
        {
            // A bigger drum changes no count.
            { "RadioButton2", nullptr, { { "DrumSize", "21" }, { "AmountOfSlides", "10" } } },
            { "Edit2", "15", { { "AmountOfSlides", "15" } } },
            { "RadioButton1", nullptr,
                { { "DrumSize", "10" }, { "AmountOfSlides", "10" }, { "Edit2.text", "10" } } },
            { "RadioButton2", nullptr, { { "DrumSize", "21" }, { "AmountOfSlides", "10" } } },
        } },
};

class ChainTest : public InterlocksTest, public ::testing::WithParamInterface<ChainCase> { };

TEST_P(ChainTest, EachClickLeavesTheSettingsConsistent)
{
    TakeSteps(*form_, GetParam().steps);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Window, ChainTest, ::testing::ValuesIn(kChains),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterlocksTest, FadeBoxSetsOnlyItsValue)
{
    // The box starts ticked from the file, hence "0" first, then "1". The expected state is a full
    // copy taken before the click with two entries changed, so a side effect on another recorded
    // entry fails the test.
    for (const char* fade : { "0", "1" }) {
        WindowState expected = State();
        expected["FadeInOut"] = fade;
        expected["CheckBox1.ticked"] = fade;
        ClickBox(form_->CheckBox1);
        EXPECT_TRUE(StateHas(State(), expected));
    }
}

TEST_F(InterlocksTest, WhileLoadingOnlyTheUnguardedWorkIsDone)
{
    ClickBox(form_->CheckBox2);
    ASSERT_TRUE(StateHas(State(), { { "ReturnToFirst", "10" } }));
    // Set by hand to hold the window in the state of a load. From here setChecked stands in for
    // clicks; it emits a signal only when the value really changes.
    form_->ViewerSettings.Loading = true;

    // Validize waits: the return field stays enabled.
    form_->CheckBox2->setChecked(false);
    EXPECT_TRUE(
        StateHas(State(), { { "ReturnToFirst", "0" }, { "Edit4.text", "0" }, { "Edit4.enabled", "1" } }));

    // CheckBox1 was ticked and CheckBox3 was not, so both calls are real changes. Both values
    // reach the record, but Edit6 stays disabled.
    form_->CheckBox1->setChecked(false);
    form_->CheckBox3->setChecked(true);
    EXPECT_TRUE(StateHas(State(), { { "FadeInOut", "0" }, { "Mp3Enabled", "1" }, { "Edit6.enabled", "0" } }));

    // Ticking these three is guarded: the interval stays 0 instead of becoming 10, the return
    // stays 0 instead of 10, and the lamp keeps the file's 60 s.
    form_->CheckBox4->setChecked(true);
    form_->CheckBox2->setChecked(true);
    form_->CheckBox5->setChecked(true);
    EXPECT_TRUE(
        StateHas(State(), { { "FixedInterval", "0" }, { "ReturnToFirst", "0" }, { "LampOffDelay", "60" } }));
}

TEST_F(InterlocksTest, ValidizeTicksFixedIntervalWhenTheRecordHasOne)
{
    // Written straight into the record, so CheckBox4 is still unticked. The 30 must survive the
    // ticking, although a click on that box gives 10, while the return time and the lamp's 60 s
    // both go to 0.
    form_->ViewerSettings.FixedInterval = 30;
    ClickBox(form_->CheckBox2);
    form_->Validize();
    EXPECT_TRUE(StateHas(State(),
        { { "CheckBox4.ticked", "1" }, { "FixedInterval", "30" }, { "ReturnToFirst", "0" },
            { "LampOffDelay", "0" },
            // Validize only disables it.
            { "Edit1.text", "config.txt" }, { "Edit1.enabled", "0" } }));
}

} // namespace
