// The window's handlers rely on a few toolkit behaviours that Qt does not
// give by itself: editing-done on every Enter and focus loss, a nested run
// when the focused field is disabled, labels that finish editing, and radio
// buttons that untick the other one first.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

using EventLayerTest = WindowTest;

// Edit6 finishing puts AudioVolume back to the field's number, so a changed
// record value shows whether the handler ran, even on an unchanged text.
void EnableVolumeField(TForm1& form)
{
    ClickBox(form.CheckBox3);
    ASSERT_TRUE(form.Edit6->isEnabled());
}

TEST_F(EventLayerTest, EnterRunsEditingDoneEvenWhenTheTextIsUnchanged)
{
    StartWindow();
    EnableVolumeField(*form_);
    TypeAndEnter(form_->Edit6, QStringLiteral("12"));
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 12);

    form_->ViewerSettings.AudioVolume = 99;
    QTest::keyClick(form_->Edit6, Qt::Key_Return);
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 12);
    EXPECT_TRUE(form_->Edit6->hasFocus());
}

TEST_F(EventLayerTest, LosingTheFocusRunsEditingDoneEvenWhenTheTextIsUnchanged)
{
    StartWindow();
    EnableVolumeField(*form_);
    QTest::mouseClick(form_->Edit6, Qt::LeftButton);
    form_->ViewerSettings.AudioVolume = 99;
    QTest::keyClick(form_->Edit6, Qt::Key_Tab);
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 25);
    EXPECT_FALSE(form_->Edit6->hasFocus());

    TypeInto(form_->Edit6, QStringLiteral("31"));
    QTest::mouseClick(form_->Edit2, Qt::LeftButton);
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 30);
    EXPECT_EQ(form_->Edit6->text(), "30");
}

TEST_F(EventLayerTest, DisablingTheFocusedFieldRunsItsHandlerAndFocusesNoControl)
{
    StartWindow();
    EnableVolumeField(*form_);
    TypeInto(form_->Edit6, QStringLiteral("7"));
    form_->Edit6->setEnabled(false);
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 7);
    EXPECT_EQ(form_->focusWidget(), nullptr);
}

TEST_F(EventLayerTest, PressOnAnEnabledLabelOrPictureFinishesEditingAndKeepsTheFocus)
{
    StartWindow();
    EnableVolumeField(*form_);
    for (QWidget* passive : std::vector<QWidget*> { form_->Label3, form_->Image1 }) {
        TypeInto(form_->Edit6, QStringLiteral("40"));
        QTest::mouseClick(passive, Qt::LeftButton);
        EXPECT_EQ(form_->ViewerSettings.AudioVolume, 30) << passive->objectName().toStdString();
        EXPECT_TRUE(form_->Edit6->hasFocus());
    }

    // A disabled label takes no press.
    TypeInto(form_->Edit6, QStringLiteral("3"));
    ASSERT_FALSE(form_->Label5->isEnabled());
    QTest::mouseClick(form_->Label5, Qt::LeftButton);
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 30);
}

TEST_F(EventLayerTest, PushButtonTakesTheFocusBeforeItsClickHandlerRuns)
{
    StartWindow();
    QTest::mouseClick(form_->Button3, Qt::LeftButton); // New config.txt
    TypeInto(form_->Edit2, QStringLiteral("7"));
    QTest::mouseClick(form_->Button2, Qt::LeftButton); // Save
    EXPECT_EQ(form_->Label6->text(), "Saved");
    EXPECT_NE(ReadWorkFile(QStringLiteral("config.txt")).find("[A=7]\r\n"), std::string::npos);
}

TEST_F(EventLayerTest, TickingFromCodeRunsTheChangeHandlerOnlyOnARealChange)
{
    StartWindow();
    ClickBox(form_->CheckBox4); // leave fixed-interval mode, so CheckBox2 is free
    ASSERT_FALSE(form_->CheckBox2->isChecked());
    form_->CheckBox2->setChecked(true);
    EXPECT_EQ(form_->ViewerSettings.ReturnToFirst, 10);

    // Already ticked: its handler would turn the 0 into 10 again.
    form_->ViewerSettings.ReturnToFirst = 0;
    form_->CheckBox2->setChecked(true);
    EXPECT_EQ(form_->ViewerSettings.ReturnToFirst, 0);
}

TEST_F(EventLayerTest, RadioButtonsUntickTheOtherFirstAndNeverRefuseAnUntick)
{
    StartWindow();
    std::vector<std::string> order;
    for (RadioButton* radio : { form_->RadioButton1, form_->RadioButton2 })
        QObject::connect(radio, &QAbstractButton::toggled, [&order, radio](bool ticked) {
            order.push_back(radio->objectName().toStdString() + (ticked ? " ticked" : " unticked"));
        });
    ASSERT_TRUE(form_->RadioButton1->isChecked());

    form_->RadioButton2->SetTicked(true);
    EXPECT_EQ(order, (std::vector<std::string> { "RadioButton1 unticked", "RadioButton2 ticked" }));
    EXPECT_EQ(form_->ViewerSettings.DrumSize, 21);

    order.clear();
    ClickBox(form_->RadioButton2); // already ticked: nothing happens
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(form_->RadioButton2->isChecked());

    ClickBox(form_->RadioButton1);
    EXPECT_EQ(order, (std::vector<std::string> { "RadioButton2 unticked", "RadioButton1 ticked" }));
    EXPECT_EQ(form_->ViewerSettings.DrumSize, 10);

    form_->RadioButton1->SetTicked(false);
    EXPECT_FALSE(form_->RadioButton1->isChecked());
    EXPECT_FALSE(form_->RadioButton2->isChecked());
}

} // namespace
