// What a screen reader gets from the window: a window named by its caption,
// each field named after its label, the pictures described, and the tab
// order of the design.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <vector>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

using AccessibilityTest = WindowTest;

// One control, looked up by its object name, with the role and the name it must report to a screen
// reader.
struct Announced {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

TEST_F(AccessibilityTest, ControlsAreAnnouncedByNameAndRole)
{
    StartWindow();
    const Announced expected[] = {
        { "Edit1", QAccessible::EditableText, "Configuration file" },
        { "Edit2", QAccessible::EditableText, "Amount of slides in drum:" },
        { "Edit3", QAccessible::EditableText, "Turn off lamp after x seconds:" },
        { "Edit4", QAccessible::EditableText, "Return to first slide in seconds" },
        { "Edit5", QAccessible::EditableText, "Fixed interval slide exchange seconds?" },
        { "Edit6", QAccessible::EditableText, "Audio Volume" },
        { "Button2", QAccessible::Button, "Save Config.txt" },
        { "CheckBox5", QAccessible::CheckBox, "lamp is alway's on" },
        { "RadioButton2", QAccessible::RadioButton, "21-slide rotary viewer" },
        { "Image1", QAccessible::Graphic, "10-slide rotary viewer" },
        { "Image2", QAccessible::Graphic, "21-slide rotary viewer" },
        { "Image3", QAccessible::Graphic, "Not saved" },
        { "Image4", QAccessible::Graphic, "Saved" },
    };
    for (const auto& e : expected) {
        // The lookup uses the object name, so renaming a control stops the test here, with the
        // missing name in the message, before the null pointer is used.
        auto* control = form_->findChild<QWidget*>(QString::fromLatin1(e.control));
        ASSERT_TRUE(control) << e.control;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible) << e.control;
        EXPECT_EQ(accessible->role(), e.role) << e.control;
        // Blanks around a name are ignored, but the rest must match to the letter, including the
        // spelling "alway's".
        EXPECT_EQ(accessible->text(QAccessible::Name).trimmed(), e.name) << e.control;
    }
    // The pictures need a description besides their name. Its wording is free; it just may not be
    // empty.
    for (QWidget* picture : { form_->Image1, form_->Image2, form_->Image3, form_->Image4 })
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Description).isEmpty())
            << picture->objectName().toStdString();
}

TEST_F(AccessibilityTest, TheWindowIsAWindowNamedByItsCaption)
{
    StartWindow();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "3D slide rotary viewer configuration 1.0");
    // Counts the window's accessible children, labels and pictures included, so adding or removing
    // a control changes this number.
    EXPECT_EQ(window->childCount(), 30);
}

TEST_F(AccessibilityTest, TabVisitsTheControlsInTheDesignsOrder)
{
    StartWindow();
    // This is the order of the focus chain, not of the stops a user makes. Edit1 is listed
    // although Tab skips it while it is disabled, and both radio buttons are listed although Tab
    // stops at the ticked one.
    const QStringList design = { "Button1", "Edit1", "Button2", "RadioButton1", "RadioButton2", "Edit2",
        "CheckBox1", "Edit3", "CheckBox2", "Edit4", "Edit5", "CheckBox3", "CheckBox4", "CheckBox5", "Edit6",
        "Button3", "Button4", "TracksButton" };
    QStringList chain;
    QWidget* control = form_->Button1;
    // The chain is a ring, so the walk ends when it is back at Button1. The test stands at the end
    // of the loop because it would be false at the start and the walk would visit nothing.
    do {
        // The chain also links widgets that take no focus, such as the window itself; these are
        // left out.
        if (control->focusPolicy() != Qt::NoFocus)
            chain << control->objectName();
        control = control->nextInFocusChain();
    } while (control != form_->Button1);
    EXPECT_EQ(chain, design);
}

} // namespace
