// Tooltips: the design's texts with their line breaks, on enabled and
// disabled controls alike.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "window_fixture.h"

namespace {

using TooltipTest = WindowTest;

// One row for each control. The rows are checked twice, first for the enabled state and then for
// the tooltip.
struct Tip {
    // The object name that findChild looks up, so renaming a control in the window means renaming
    // it here.
    const char* control;
    // Whether the control is enabled in the window as it starts with no file.
    bool enabled;
    // Compared character for character, so spelling, line breaks and the spaces before them all
    // count. It is read as Latin-1.
    const char* text;
};

// Every tooltip of the window.
const Tip kTips[] = {
    { "Edit1", false,
        "The rotary viewers of Vandrel equiped with an Arduino Nano controller, \n"
        "are to be configured through a config.txt file located on the SD card\n"
        "inside the rotary viewer. Take the SD card out of the viewer and \n"
        "insert it in this computer. When the config.txt is in the same directory \n"
        "as this program, it is automatically loaded. \n"
        "Otherwise press 'Load Config.txt' and browse to the SD card. \n"
        "Do not relocate the config.txt file!" },
    { "Edit2", true,
        "You can have a full drum inside the viewer or less.\n"
        "The viewer will automatically skip empty positions." },
    { "CheckBox1", true,
        "When Enabled, the lamp to illuminate the slide\n"
        "will fade in and oud during slide advance. Turned\n"
        "off will turn the lamp full on and off during slide \n"
        "advances." },
    { "Edit3", false,
        "Lamp turns off after this x seconds when there is \n"
        "no activity from the visitor" },
    { "CheckBox2", false,
        "When set, the viewer will return to the first slide \n"
        "without interaction of the visitor after a given time." },
    { "Edit5", true, "The interval time can be set between 5 and 300 seconds." },
    { "CheckBox3", true,
        "When Enabled, the viewer looks on the micro SD\n"
        "card inside the viewer in the /MP3 folder for tracks.\n"
        "slide 1 is associated to a MP3 track with the \n"
        "file name 0001 xxxx.MP3. Slide 2 with 0002 xxxx.MP3\n"
        "where xxxx stands for optional remarks." },
    { "CheckBox4", true,
        "Enabling fixed slide advance interval allows \n"
        "the visitor to overrule the given time by pressing\n"
        "the frontpanel button faster then the set time." },
    { "CheckBox5", false,
        "When set, the lamp will alway's illuminate the slide.\n"
        "Except when the drum is revolving. " },
    { "Edit6", false,
        "The audio volume can be set in \n"
        "values between 0 and 30 " },
};

// No config.txt is put in place, so the window starts in the fixed-interval mode with audio off.
// That is what disables Edit3, CheckBox2, CheckBox5 and Edit6 and gives the test its disabled
// controls.
TEST_F(TooltipTest, ShowsTheTextWithItsLineBreaksAlsoOnDisabledControls)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // A pass of its own, before a tooltip is shown: a missing control or a changed enabled state
    // ends the test here, since the second loop would otherwise pass without covering disabled
    // controls.
    for (const Tip& tip : kTips) {
        const auto* control = form_->findChild<QWidget*>(QString::fromLatin1(tip.control));
        ASSERT_TRUE(control) << tip.control;
        ASSERT_EQ(control->isEnabled(), tip.enabled) << tip.control;
    }

    for (const Tip& tip : kTips) {
        // Needs no null check, as the first loop has already found each name.
        auto* control = form_->findChild<QWidget*>(QString::fromLatin1(tip.control));
        // What Qt sends the control under a resting mouse.
        const QPoint at = control->rect().center();
        // The event carries the same point twice, in the control's coordinates and in the
        // screen's.
        QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
        // Delivered at once, without the delay of a real hover, so the results can be checked on
        // the next line. sendEvent takes no ownership, which allows an event on the stack.
        QApplication::sendEvent(control, &event);
        EXPECT_TRUE(QToolTip::isVisible()) << tip.control << (tip.enabled ? "" : " (disabled)");
        // The application has one tooltip shared by its widgets. The texts in the table all
        // differ, so one left over from the control before cannot pass for this one's.
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(tip.text)) << tip.control;
        QToolTip::hideText();
    }
}

} // namespace
