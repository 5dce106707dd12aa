// The chains of handlers that keep the settings that exclude one another
// consistent, driven by clicks as a user makes them.
#include <QCheckBox>
#include <QTest>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

// Starts next to a file with the record's start values: no fixed interval,
// the lamp off after 60 s, no return to the first slide.
class InterlocksTest : public WindowTest {
protected:
    void SetUp() override
    {
        PutConfig(FixtureBytes("config_defaults.txt"));
        StartWindow();
        ASSERT_FALSE(form_->CheckBox4->isChecked());
    }

    const ViewerSettings& Settings() const { return form_->ViewerSettings; }
};

TEST_F(InterlocksTest, TickingFixedIntervalForcesLampOnAndNoReturn)
{
    ClickBox(form_->CheckBox2);
    ASSERT_EQ(Settings().ReturnToFirst, 10);

    ClickBox(form_->CheckBox4);
    EXPECT_EQ(Settings().FixedInterval, 10);
    EXPECT_EQ(Settings().LampOffDelay, 0);
    EXPECT_EQ(Settings().ReturnToFirst, 0);
    EXPECT_EQ(form_->Edit5->text(), "10");
    EXPECT_TRUE(form_->Edit5->isEnabled());
    EXPECT_TRUE(form_->Label8->isEnabled());
    EXPECT_FALSE(form_->CheckBox2->isChecked());
    EXPECT_FALSE(form_->CheckBox2->isEnabled());
    EXPECT_TRUE(form_->CheckBox5->isChecked());
    EXPECT_FALSE(form_->CheckBox5->isEnabled());
    EXPECT_EQ(form_->Edit3->text(), "0");
    EXPECT_EQ(form_->Edit4->text(), "0");
    for (QWidget* control : { static_cast<QWidget*>(form_->Edit3), static_cast<QWidget*>(form_->Edit4),
             static_cast<QWidget*>(form_->Label5), static_cast<QWidget*>(form_->Label7) })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(InterlocksTest, UntickingFixedIntervalKeepsTheLampOn)
{
    ClickBox(form_->CheckBox4);
    ClickBox(form_->CheckBox4);
    EXPECT_EQ(Settings().FixedInterval, 0);
    EXPECT_EQ(form_->Edit5->text(), "0");
    EXPECT_FALSE(form_->Edit5->isEnabled());
    EXPECT_TRUE(form_->CheckBox5->isChecked());
    EXPECT_TRUE(form_->CheckBox5->isEnabled());
    EXPECT_TRUE(form_->CheckBox2->isEnabled());
    EXPECT_FALSE(form_->Edit3->isEnabled());

    // Unticking "lamp is alway's on" with no delay gives the lamp 5 s.
    ClickBox(form_->CheckBox5);
    EXPECT_EQ(Settings().LampOffDelay, 5);
    EXPECT_EQ(form_->Edit3->text(), "5");
    EXPECT_TRUE(form_->Edit3->isEnabled());
    EXPECT_TRUE(form_->Label7->isEnabled());
}

TEST_F(InterlocksTest, ReturnToFirstGetsTenSecondsAndItsField)
{
    ClickBox(form_->CheckBox2);
    EXPECT_EQ(Settings().ReturnToFirst, 10);
    EXPECT_EQ(form_->Edit4->text(), "10");
    EXPECT_TRUE(form_->Edit4->isEnabled());
    EXPECT_TRUE(form_->Label5->isEnabled());

    ClickBox(form_->CheckBox2);
    EXPECT_EQ(Settings().ReturnToFirst, 0);
    EXPECT_EQ(form_->Edit4->text(), "0");
    EXPECT_FALSE(form_->Edit4->isEnabled());
}

TEST_F(InterlocksTest, VolumeFieldFollowsMp3Audio)
{
    for (bool ticked : { true, false }) {
        ClickBox(form_->CheckBox3);
        EXPECT_EQ(Settings().Mp3Enabled, ticked ? 1 : 0);
        EXPECT_EQ(form_->Edit6->isEnabled(), ticked);
        EXPECT_EQ(form_->Label4->isEnabled(), ticked);
    }
}

TEST_F(InterlocksTest, FadeBoxSetsOnlyItsValue)
{
    ClickBox(form_->CheckBox1);
    EXPECT_EQ(Settings().FadeInOut, 0);
    ClickBox(form_->CheckBox1);
    EXPECT_EQ(Settings().FadeInOut, 1);
}

TEST_F(InterlocksTest, DrumSizeBoundsTheSlides)
{
    ClickBox(form_->RadioButton2);
    EXPECT_EQ(Settings().DrumSize, 21);
    EXPECT_EQ(Settings().AmountOfSlides, 10); // a bigger drum changes no count

    TypeAndEnter(form_->Edit2, QStringLiteral("15"));
    ASSERT_EQ(Settings().AmountOfSlides, 15);
    ClickBox(form_->RadioButton1);
    EXPECT_EQ(Settings().DrumSize, 10);
    EXPECT_EQ(Settings().AmountOfSlides, 10);
    EXPECT_EQ(form_->Edit2->text(), "10");

    ClickBox(form_->RadioButton2);
    EXPECT_EQ(Settings().AmountOfSlides, 10);
}

TEST_F(InterlocksTest, WhileLoadingOnlyTheUnguardedWorkIsDone)
{
    ClickBox(form_->CheckBox2);
    ASSERT_EQ(Settings().ReturnToFirst, 10);
    form_->ViewerSettings.Loading = true;

    form_->CheckBox2->setChecked(false);
    EXPECT_EQ(Settings().ReturnToFirst, 0);
    EXPECT_EQ(form_->Edit4->text(), "0");
    EXPECT_TRUE(form_->Edit4->isEnabled()); // Validize waits

    form_->CheckBox1->setChecked(false);
    form_->CheckBox3->setChecked(true);
    EXPECT_EQ(Settings().FadeInOut, 0);
    EXPECT_EQ(Settings().Mp3Enabled, 1);
    EXPECT_FALSE(form_->Edit6->isEnabled());

    form_->CheckBox4->setChecked(true);
    form_->CheckBox2->setChecked(true);
    form_->CheckBox5->setChecked(true);
    EXPECT_EQ(Settings().FixedInterval, 0);
    EXPECT_EQ(Settings().ReturnToFirst, 0);
    EXPECT_EQ(Settings().LampOffDelay, 60);
}

TEST_F(InterlocksTest, ValidizeTicksFixedIntervalWhenTheRecordHasOne)
{
    form_->ViewerSettings.FixedInterval = 30;
    ClickBox(form_->CheckBox2);
    form_->Validize();
    EXPECT_TRUE(form_->CheckBox4->isChecked());
    EXPECT_EQ(Settings().FixedInterval, 30);
    EXPECT_EQ(Settings().ReturnToFirst, 0);
    EXPECT_EQ(Settings().LampOffDelay, 0);
    EXPECT_EQ(form_->Edit1->text(), "config.txt"); // Validize only disables it
    EXPECT_FALSE(form_->Edit1->isEnabled());
}

} // namespace
