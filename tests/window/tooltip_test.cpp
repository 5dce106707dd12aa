// Tooltips: the design's texts with their line breaks, on enabled and
// disabled controls alike.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "edit_field.h"
#include "window_fixture.h"

namespace {

using TooltipTest = WindowTest;

struct Tip {
    const char* control;
    const char* text;
};

TEST_F(TooltipTest, ShowsTheTextWithItsLineBreaksAlsoOnDisabledControls)
{
    StartWindow();
    const Tip tips[] = {
        { "Edit1",
            "The rotary viewers of Vandrel equiped with an Arduino Nano controller, \n"
            "are to be configured through a config.txt file located on the SD card\n"
            "inside the rotary viewer. Take the SD card out of the viewer and \n"
            "insert it in this computer. When the config.txt is in the same directory \n"
            "as this program, it is automatically loaded. \n"
            "Otherwise press 'Load Config.txt' and browse to the SD card. \n"
            "Do not relocate the config.txt file!" },
        { "Edit5", "The interval time can be set between 5 and 300 seconds." },
        { "CheckBox5",
            "When set, the lamp will alway's illuminate the slide.\n"
            "Except when the drum is revolving. " },
        { "Edit6",
            "The audio volume can be set in \n"
            "values between 0 and 30 " },
    };
    for (const auto& tip : tips) {
        auto* control = form_->findChild<QWidget*>(QString::fromLatin1(tip.control));
        ASSERT_TRUE(control) << tip.control;
        // What Qt sends the control under a resting mouse.
        const QPoint at = control->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &event);
        EXPECT_TRUE(QToolTip::isVisible()) << tip.control << (control->isEnabled() ? "" : " (disabled)");
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(tip.text)) << tip.control;
        QToolTip::hideText();
    }
    EXPECT_FALSE(form_->Edit1->isEnabled());
    EXPECT_FALSE(form_->Edit6->isEnabled());
}

} // namespace
