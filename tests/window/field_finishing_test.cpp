// Finishing a number field: typed text, Enter, and what the field, the record
// and the field's check box end with.
#include <QCheckBox>
#include <QTest>

#include <ostream>

#include "number_text.h"

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

using FieldFinishingTest = WindowTest;

// One row of the range test. `shown` is expected twice, as the field's text and as the record's
// number turned back into text, so it has to be plain decimal: " 007" ends as "7".
struct FieldCase {
    const char* field;
    bool bigDrum;
    const char* typed;
    const char* shown;
    std::int32_t ViewerSettings::*value;
};

TEST_F(FieldFinishingTest, EachFieldIsHeldToItsRange)
{
    // The same 25 in Edit2 ends as 10 without the big drum and as 21 with it. A text that is no
    // number ends at the field's lowest value: "many" gives 1 in Edit2, "12 " with its trailing
    // space gives 5 in Edit5, and the empty text gives 0 in Edit6. "$A" ends as 10 and not 1, so
    // it does count as a number.
    const FieldCase cases[] = {
        { "Edit2", false, "25", "10", &ViewerSettings::AmountOfSlides },
        { "Edit2", true, "25", "21", &ViewerSettings::AmountOfSlides },
        { "Edit2", true, "15", "15", &ViewerSettings::AmountOfSlides },
        { "Edit2", false, "many", "1", &ViewerSettings::AmountOfSlides },
        { "Edit2", false, "$A", "10", &ViewerSettings::AmountOfSlides },
        { "Edit3", false, "400", "300", &ViewerSettings::LampOffDelay },
        { "Edit3", false, " 007", "7", &ViewerSettings::LampOffDelay },
        { "Edit3", false, "-5", "0", &ViewerSettings::LampOffDelay },
        { "Edit4", false, "45", "45", &ViewerSettings::ReturnToFirst },
        { "Edit4", false, "1000", "300", &ViewerSettings::ReturnToFirst },
        { "Edit5", false, "0", "5", &ViewerSettings::FixedInterval },
        { "Edit5", false, "3", "5", &ViewerSettings::FixedInterval },
        { "Edit5", false, "301", "300", &ViewerSettings::FixedInterval },
        { "Edit5", false, "12 ", "5", &ViewerSettings::FixedInterval },
        { "Edit6", false, "31", "30", &ViewerSettings::AudioVolume },
        { "Edit6", false, "-1", "0", &ViewerSettings::AudioVolume },
        { "Edit6", false, "", "0", &ViewerSettings::AudioVolume },
    };
    // One window serves all the rows, so each row meets the boxes as the rows before it left them.
    // A click toggles a box, which is why the loop looks at a box's state before clicking it.
    StartWindow();
    ClickBox(form_->CheckBox3); // the volume field
    for (const auto& c : cases) {
        const std::string name = c.field;
        // The lamp and return fields are free outside fixed-interval mode,
        // the interval field inside it.
        if ((name == "Edit5") != form_->CheckBox4->isChecked())
            ClickBox(form_->CheckBox4);
        // Edit3 is disabled while CheckBox5 is ticked, and a delay of zero ticks that box.
        if (name == "Edit3" && form_->CheckBox5->isChecked())
            ClickBox(form_->CheckBox5);
        if (name == "Edit4" && !form_->CheckBox2->isChecked())
            ClickBox(form_->CheckBox2);
        // The drum has to be chosen before the typing, because it sets the upper limit that Edit2
        // is held to.
        ClickBox(c.bigDrum ? form_->RadioButton2 : form_->RadioButton1);

        // A disabled field takes no input and would keep its old text, so a row that failed to
        // free its field stops the test here.
        auto* field = form_->findChild<EditField*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field && field->isEnabled()) << c.field;
        TypeAndEnter(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), c.shown) << c.field << " given \"" << c.typed << "\"";
        EXPECT_EQ(IntegerToText(form_->ViewerSettings.*c.value), c.shown) << c.field;
    }
}

// Enter in a field, and what the field's check box and the controls that
// follow it end with.
struct EnterCase {
    const char* name;
    // The config.txt the window starts next to, or none.
    const char* startFile;
    std::vector<UserStep> steps;
};

void PrintTo(const EnterCase& c, std::ostream* os)
{
    *os << c.name;
}

// Zero works in opposite ways on the two delays: it ticks the lamp's CheckBox5 but unticks the
// return's CheckBox2. Each row gets a window of its own, so unlike the range test nothing carries
// over from one row to the next.
const EnterCase kEnters[] = {
    { "ZeroLampDelayLeavesTheLampBoxTickedAndDisabled", "config_defaults.txt",
        {
            { nullptr, nullptr, { { "LampOffDelay", "60" }, { "CheckBox5.ticked", "0" } } },
            // Enter ticks CheckBox5, whose Validize disables the focused
            // Edit3, which finishes Edit3 once more inside it.
            { "Edit3", "0",
                { { "LampOffDelay", "0" }, { "Edit3.text", "0" }, { "Edit3.enabled", "0" },
                    { "Label7.enabled", "0" }, { "CheckBox5.ticked", "1" }, { "CheckBox5.enabled", "0" } } },
            // Until the next Validize.
            { "CheckBox3", nullptr, { { "CheckBox5.enabled", "1" } } },
        } },
    { "LampDelayAboveZeroFreesTheLampBox", "config_defaults.txt",
        {
            { "Edit3", "400",
                { { "LampOffDelay", "300" }, { "Edit3.text", "300" }, { "CheckBox5.ticked", "0" },
                    { "CheckBox5.enabled", "1" } } },
        } },
    { "ReturnDelayKeepsItsBoxTicked", "config_defaults.txt",
        {
            { "CheckBox2", nullptr, { { "ReturnToFirst", "10" } } },
            { "Edit4", "45",
                { { "ReturnToFirst", "45" }, { "Edit4.text", "45" }, { "CheckBox2.ticked", "1" },
                    { "Edit4.enabled", "1" } } },
        } },
    { "ZeroReturnDelayUnticksItsBox", "config_defaults.txt",
        {
            { "CheckBox2", nullptr, { { "ReturnToFirst", "10" } } },
            { "Edit4", "0",
                { { "ReturnToFirst", "0" }, { "Edit4.text", "0" }, { "CheckBox2.ticked", "0" },
                    { "Edit4.enabled", "0" } } },
        } },
    // Without a file the window starts in fixed-interval mode.
    { "IntervalFieldLeavesTheReturnBoxDisabled", nullptr,
        {
            { nullptr, nullptr, { { "CheckBox4.ticked", "1" } } },
            { "Edit5", "60",
                { { "FixedInterval", "60" }, { "Edit5.text", "60" }, { "CheckBox2.enabled", "0" } } },
        } },
};

class EnterTest : public FieldFinishingTest, public ::testing::WithParamInterface<EnterCase> { };

TEST_P(EnterTest, SetsTheFieldsBoxAndWhatFollowsIt)
{
    // The file has to be in place before StartWindow, which reads it; a null name leaves the
    // window to its own defaults.
    if (const char* file = GetParam().startFile) {
        ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(file)));
    }
    // A fatal failure inside a helper returns from that helper alone. The macro ends the test as
    // well, before form_ is dereferenced below.
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TakeSteps(*form_, GetParam().steps);
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Window, EnterTest, ::testing::ValuesIn(kEnters),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
