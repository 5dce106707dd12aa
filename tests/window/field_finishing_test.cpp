// Finishing a number field: typed text, Enter, and what the field, the record
// and the field's check box end with.
#include <QCheckBox>
#include <QTest>

#include "number_text.h"

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

using FieldFinishingTest = WindowTest;

struct FieldCase {
    const char* field;
    bool bigDrum;
    const char* typed;
    const char* shown;
    std::int32_t ViewerSettings::*value;
};

TEST_F(FieldFinishingTest, EachFieldIsHeldToItsRange)
{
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
    StartWindow();
    ClickBox(form_->CheckBox3); // the volume field
    for (const auto& c : cases) {
        const std::string name = c.field;
        // The lamp and return fields are free outside fixed-interval mode,
        // the interval field inside it.
        if ((name == "Edit5") != form_->CheckBox4->isChecked())
            ClickBox(form_->CheckBox4);
        if (name == "Edit3" && form_->CheckBox5->isChecked())
            ClickBox(form_->CheckBox5);
        if (name == "Edit4" && !form_->CheckBox2->isChecked())
            ClickBox(form_->CheckBox2);
        ClickBox(c.bigDrum ? form_->RadioButton2 : form_->RadioButton1);

        auto* field = form_->findChild<EditField*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field && field->isEnabled()) << c.field;
        TypeAndEnter(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), c.shown) << c.field << " given \"" << c.typed << "\"";
        EXPECT_EQ(IntegerToText(form_->ViewerSettings.*c.value), c.shown) << c.field;
    }
}

TEST_F(FieldFinishingTest, ZeroAndEnterInTheLampDelayLeavesTheBoxTickedAndDisabled)
{
    PutConfig(FixtureBytes("config_defaults.txt"));
    StartWindow();
    ASSERT_FALSE(form_->CheckBox5->isChecked());
    ASSERT_EQ(form_->ViewerSettings.LampOffDelay, 60);

    // Enter ticks CheckBox5, whose Validize disables the focused Edit3,
    // which finishes Edit3 once more inside it.
    TypeAndEnter(form_->Edit3, QStringLiteral("0"));
    EXPECT_EQ(form_->ViewerSettings.LampOffDelay, 0);
    EXPECT_EQ(form_->Edit3->text(), "0");
    EXPECT_FALSE(form_->Edit3->isEnabled());
    EXPECT_FALSE(form_->Label7->isEnabled());
    EXPECT_TRUE(form_->CheckBox5->isChecked());
    EXPECT_FALSE(form_->CheckBox5->isEnabled());

    // Until the next Validize.
    ClickBox(form_->CheckBox3);
    EXPECT_TRUE(form_->CheckBox5->isEnabled());
}

TEST_F(FieldFinishingTest, LampDelayAboveZeroFreesTheLampBox)
{
    PutConfig(FixtureBytes("config_defaults.txt"));
    StartWindow();
    TypeAndEnter(form_->Edit3, QStringLiteral("400"));
    EXPECT_EQ(form_->ViewerSettings.LampOffDelay, 300);
    EXPECT_FALSE(form_->CheckBox5->isChecked());
    EXPECT_TRUE(form_->CheckBox5->isEnabled());
}

TEST_F(FieldFinishingTest, ReturnDelayTicksAndUnticksItsBox)
{
    PutConfig(FixtureBytes("config_defaults.txt"));
    StartWindow();
    ClickBox(form_->CheckBox2);
    TypeAndEnter(form_->Edit4, QStringLiteral("45"));
    EXPECT_TRUE(form_->CheckBox2->isChecked());
    EXPECT_EQ(form_->ViewerSettings.ReturnToFirst, 45);
    EXPECT_EQ(form_->Edit4->text(), "45");

    TypeAndEnter(form_->Edit4, QStringLiteral("0"));
    EXPECT_FALSE(form_->CheckBox2->isChecked());
    EXPECT_EQ(form_->ViewerSettings.ReturnToFirst, 0);
    EXPECT_FALSE(form_->Edit4->isEnabled());
}

TEST_F(FieldFinishingTest, IntervalFieldAlwaysDisablesTheReturnBox)
{
    StartWindow();
    ASSERT_TRUE(form_->CheckBox4->isChecked());
    TypeAndEnter(form_->Edit5, QStringLiteral("60"));
    EXPECT_EQ(form_->ViewerSettings.FixedInterval, 60);
    EXPECT_FALSE(form_->CheckBox2->isEnabled());
}

} // namespace
