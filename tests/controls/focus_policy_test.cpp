// Where the keyboard focus goes: a click on any button finishes the field
// being edited even under a style that keeps buttons out of click focus, as
// macOS does; Tab enters the radio pair at the ticked button and the arrow
// keys move between the two.
#include <QApplication>
#include <QCheckBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <ostream>

#include "edit_field.h"
#include "error_report.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

// The macOS style's focus policy for buttons, check boxes and radio
// buttons: Tab focus only, so a click takes no focus.
class TabFocusOnlyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Answers the one hint that decides a button's focus policy and passes the others on to the
    // wrapped style, so the window otherwise looks and behaves as usual.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Button_FocusPolicy)
            return Qt::TabFocus;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Runs the window under the forced policy. A button asks the style for its focus policy when it is
// constructed, so the style has to be in place before StartWindow creates the window.
class MacFocusPolicyTest : public WindowTest {
protected:
    void SetUp() override
    {
        QApplication::setStyle(new TabFocusOnlyStyle(QStyleFactory::create(styleName_)));
        // A fresh button shows whether the style took effect. If it did not, the clicks below
        // would pass on the platform's own click focus and prove nothing.
        QPushButton probe;
        ASSERT_EQ(probe.focusPolicy(), Qt::TabFocus) << "the style's focus policy is not forced";
    }

    void TearDown() override
    {
        // The window's own tear-down comes first, still under the forced style; then the
        // application gets its former style back.
        WindowTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(styleName_));
    }

    // Initialised when the fixture is constructed, before SetUp changes the style, so it holds the
    // name to go back to.
    const QString styleName_ = QApplication::style()->name();
};

// `field` and `clicked` are object names that the test looks up in the window.
struct ClickCase {
    const char* field;
    const char* typed;
    const char* clicked;
    // What the window holds after the click.
    WindowState after;
    // The config.txt after the click, or nothing written.
    const char* file;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.field << " then " << c.clicked;
}

// Each row shows traces of both handlers or of their order. In the first, the saved file holds
// A=7, so the typed 7 was stored before Button2 wrote it. With CheckBox1, the 99 has become 30 and
// FadeInOut is 0, so the click did not swallow either handler. With CheckBox4, the typed 2 does
// not survive: the click's 0 comes last.
const ClickCase kClicks[] = {
    // "New config.txt", 7 typed for the slides, "Save Config.txt".
    { "Edit2", "7", "Button2", { { "AmountOfSlides", "7" }, { "Label6.text", "Saved" } },
        "[A=7]\r\n[B=1]\r\n[C=0]\r\n[D=0]\r\n[E=5]\r\n[F=1]\r\n[H=25]\r\n" },
    { "Edit6", "99", "Button2", { { "AudioVolume", "30" }, { "Edit6.text", "30" } },
        "[A=10]\r\n[B=1]\r\n[C=0]\r\n[D=0]\r\n[E=5]\r\n[F=1]\r\n[H=30]\r\n" },
    { "Edit6", "99", "CheckBox1", { { "AudioVolume", "30" }, { "FadeInOut", "0" } }, nullptr },
    { "Edit5", "2", "CheckBox4", { { "FixedInterval", "0" }, { "Edit5.text", "0" } }, nullptr },
    { "Edit6", "99", "RadioButton2", { { "AudioVolume", "30" }, { "DrumSize", "21" } }, nullptr },
    { "Edit2", "3", "Button4", { { "AmountOfSlides", "3" }, { "Edit2.text", "3" } }, nullptr },
};

class ClickTest : public MacFocusPolicyTest, public ::testing::WithParamInterface<ClickCase> { };

TEST_P(ClickTest, AClickFinishesTheFieldBeforeItsHandlerRuns)
{
    const ClickCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The preparing clicks come before the typing, since under test is exactly that such a click
    // finishes the field.
    QTest::mouseClick(form_->Button3, Qt::LeftButton); // "New config.txt"
    ClickBox(form_->CheckBox3); // the volume field
    auto* field = form_->findChild<EditField*>(QString::fromLatin1(c.field));
    auto* clicked = form_->findChild<QAbstractButton*>(QString::fromLatin1(c.clicked));
    ASSERT_TRUE(field && field->isEnabled() && clicked);
    TypeInto(field, QString::fromLatin1(c.typed));

    // A push button is clicked in its middle, where mouseClick aims when given no position. Check
    // boxes and radio buttons go through the fixture's ClickBox.
    if (qobject_cast<QPushButton*>(clicked))
        QTest::mouseClick(clicked, Qt::LeftButton);
    else
        ClickBox(clicked);

    EXPECT_TRUE(StateHas(StateOf(*form_), c.after));
    // Button4 is the one button here that closes the window, so the expected visibility is false
    // for it and true for the others.
    EXPECT_EQ(form_->isVisible(), clicked != form_->Button4);
    // Asked of the form and not of the application, because after Button4 the window is hidden and
    // the application may have no focus widget, while the form still remembers its own.
    EXPECT_EQ(form_->focusWidget(), clicked);
    // A row without a file expects that none exists: finishing a field and pressing "New
    // config.txt" must not write one by themselves.
    EXPECT_EQ(ReadWorkFile(QStringLiteral("config.txt")), c.file ? ConfigWithValues(c.file) : "<missing>");
}

// Gives names such as "Edit6ThenCheckBox1". They must be unique within the suite, so a second row
// with the same field and button would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(Window, ClickTest, ::testing::ValuesIn(kClicks),
    [](const auto& info) { return std::string(info.param.field) + "Then" + info.param.clicked; });

using RadioTabTest = WindowTest;

// Sends the key to whatever really has the keyboard focus, as a user's key press would go, so a
// run of calls follows the focus through the window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    QTest::keyClick(focused, key, modifiers);
}

std::string Focused()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName().toStdString() : "nothing";
}

struct DrumCase {
    const char* slides;
    const char* ticked;
    const char* unticked;
};

// For 21 slides the walk is Button1, Button2, RadioButton2, Edit2 and back by RadioButton2 to
// Button2: the pair counts as one stop in both directions.
TEST_F(RadioTabTest, TabAndShiftTabEnterThePairAtTheTickedButton)
{
    const DrumCase drums[]
        = { { "10", "RadioButton1", "RadioButton2" }, { "21", "RadioButton2", "RadioButton1" } };
    for (const DrumCase& drum : drums) {
        // The file has to be there before the window starts, because the start reads it and ticks
        // the button that matches the number of slides.
        ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=" + std::string(drum.slides) + "]\r\n")));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        ASSERT_EQ(Focused(), "Button1");

        // Button1, (Edit1 is disabled), Button2, the pair, Edit2.
        const char* const forward[] = { "Button2", drum.ticked, "Edit2" };
        for (const char* expected : forward) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(Focused(), expected) << drum.slides << " slides, forward";
        }
        const char* const backward[] = { drum.ticked, "Button2" };
        for (const char* expected : backward) {
            // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are sent.
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), expected) << drum.slides << " slides, backward";
        }
        // Passing through the pair must move the focus without ticking the other button.
        EXPECT_EQ(form_->findChild<RadioButton*>(QString::fromLatin1(drum.unticked))->isChecked(), false);
    }
}

TEST_F(RadioTabTest, ArrowsMoveBetweenTheButtonsAndTabFollowsTheTick)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "RadioButton1");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused;
        const char* drum;
    };
    // Each step starts where the one before it ended, so the order matters. Right both moves the
    // focus and ticks, which turns the drum to 21; leaving with Tab and coming back then has to
    // land on RadioButton2.
    const Step steps[] = {
        { Qt::Key_Right, Qt::NoModifier, "RadioButton2", "21" },
        { Qt::Key_Tab, Qt::NoModifier, "Edit2", "21" },
        { Qt::Key_Backtab, Qt::ShiftModifier, "RadioButton2", "21" },
        { Qt::Key_Left, Qt::NoModifier, "RadioButton1", "10" },
        { Qt::Key_Backtab, Qt::ShiftModifier, "Button2", "10" },
        { Qt::Key_Tab, Qt::NoModifier, "RadioButton1", "10" },
    };
    for (const Step& step : steps) {
        Press(step.key, step.modifiers);
        EXPECT_EQ(Focused(), step.focused) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(std::to_string(form_->ViewerSettings.DrumSize), step.drum);
    }
}

TEST_F(RadioTabTest, ALoadThatChangesTheDrumMovesTheTabStop)
{
    // RadioButton1 had the focus, then a 21-slide file is read.
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=15]\r\n"), QStringLiteral("card.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // Makes RadioButton1 the last button of the pair to have had the focus; the Tab then leaves
    // the pair, so the load changes the tick from outside it.
    ClickBox(form_->RadioButton1);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "Edit2");

    RunHandler(form_.get(), [this] { form_->LoadChosenFile(WorkPath(QStringLiteral("card.txt"))); });
    ASSERT_TRUE(form_->RadioButton2->isChecked());

    // Going back must reach the button the load has ticked, not the one that was focused last.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "RadioButton2");
}

} // namespace
