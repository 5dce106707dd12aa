// The window's handlers rely on a few toolkit behaviours that Qt does not
// give by itself: editing-done on every Enter and focus loss, a nested run
// when the focused field is disabled, labels that finish editing, and radio
// buttons that untick the other one first.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

using EventLayerTest = WindowTest;

// A way of finishing (or not finishing) the editing of the volume field.
struct FinishCase {
    const char* name;
    // Typed into Edit6 after a click into it, or nothing: the text it shows.
    const char* typed;
    std::function<void(TForm1&)> finish;
    // What the window holds afterwards.
    WindowState after;
    // The control that has the focus afterwards, or "nothing".
    const char* focused;
};

void PrintTo(const FinishCase& c, std::ostream* os)
{
    *os << c.name;
}

void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// The handler puts AudioVolume back to the field's number, from 99 before
// each case: so a volume other than 99 shows that it ran, even when the text
// was never changed.
const FinishCase kFinishes[] = {
    { "EnterWithTheTextUnchanged", nullptr, [](TForm1& form) { QTest::keyClick(form.Edit6, Qt::Key_Return); },
        { { "AudioVolume", "25" }, { "Edit6.text", "25" } }, "Edit6" },
    { "EnterWithANewText", "12", [](TForm1& form) { QTest::keyClick(form.Edit6, Qt::Key_Return); },
        { { "AudioVolume", "12" }, { "Edit6.text", "12" } }, "Edit6" },
    { "TabWithTheTextUnchanged", nullptr, [](TForm1& form) { QTest::keyClick(form.Edit6, Qt::Key_Tab); },
        { { "AudioVolume", "25" }, { "Edit6.text", "25" } }, "Button3" },
    { "ClickElsewhereWithTheTextUnchanged", nullptr, [](TForm1& form) { Click(form.Edit2); },
        { { "AudioVolume", "25" }, { "Edit6.text", "25" } }, "Edit2" },
    { "ClickElsewhereWithANewText", "31", [](TForm1& form) { Click(form.Edit2); },
        { { "AudioVolume", "30" }, { "Edit6.text", "30" } }, "Edit2" },
    // The field gives up the focus to no other control.
    { "DisablingTheField", "7", [](TForm1& form) { form.Edit6->setEnabled(false); },
        { { "AudioVolume", "7" }, { "Edit6.text", "7" } }, "nothing" },
    // A label or picture finishes the editing and leaves the field the focus.
    { "PressOnAnEnabledLabel", "40", [](TForm1& form) { Click(form.Label3); },
        { { "AudioVolume", "30" }, { "Edit6.text", "30" } }, "Edit6" },
    { "PressOnAPicture", "40", [](TForm1& form) { Click(form.Image1); },
        { { "AudioVolume", "30" }, { "Edit6.text", "30" } }, "Edit6" },
    // A disabled label takes no press.
    { "PressOnADisabledLabel", "3",
        [](TForm1& form) {
            ASSERT_FALSE(form.Label5->isEnabled());
            Click(form.Label5);
        },
        { { "AudioVolume", "99" }, { "Edit6.text", "3" } }, "Edit6" },
};

class FinishTest : public EventLayerTest, public ::testing::WithParamInterface<FinishCase> { };

TEST_P(FinishTest, RunsTheEditingDoneHandler)
{
    const FinishCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ClickBox(form_->CheckBox3); // the volume field
    ASSERT_TRUE(form_->Edit6->isEnabled());
    if (c.typed)
        TypeInto(form_->Edit6, QString::fromLatin1(c.typed));
    else
        Click(form_->Edit6);
    ASSERT_TRUE(form_->Edit6->hasFocus());
    form_->ViewerSettings.AudioVolume = 99;

    c.finish(*form_);

    EXPECT_TRUE(StateHas(StateOf(*form_), c.after));
    const QWidget* focused = form_->focusWidget();
    EXPECT_EQ(focused ? focused->objectName().toStdString() : "nothing", c.focused);
}

INSTANTIATE_TEST_SUITE_P(Window, FinishTest, ::testing::ValuesIn(kFinishes),
    [](const auto& info) { return std::string(info.param.name); });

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
