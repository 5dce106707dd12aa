// The keys of the four commands: each does what a click on its button does,
// finishing the field being edited first, and nothing while its button is
// disabled or a dialog is open. The buttons' tooltips name the keys.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <ostream>

#include "edit_field.h"
#include "error_report.h"
#include "window_fixture.h"

namespace {

// The keys on Linux and Windows.
const QKeyCombination kOpen = Qt::CTRL | Qt::Key_O;
const QKeyCombination kSave = Qt::CTRL | Qt::Key_S;
const QKeyCombination kNew = Qt::CTRL | Qt::Key_N;
const QKeyCombination kQuit = Qt::CTRL | Qt::Key_Q;

// The button is a pointer to member because the table outlives any one window: each test applies
// it to the form it has just started.
struct Command {
    const char* name;
    QKeyCombination key;
    QPushButton* TForm1::*button;
};

// The key cases below pick their command by index, so a change of order here has to be made there
// too.
const Command kCommands[] = {
    { "Open", kOpen, &TForm1::Button1 },
    { "Save", kSave, &TForm1::Button2 },
    { "New", kNew, &TForm1::Button3 },
    { "Quit", kQuit, &TForm1::Button4 },
};

void Press(QWidget* target, QKeyCombination key)
{
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

class ShortcutsTest : public WindowTest {
protected:
    // An ASSERT that fails in a helper ends only the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartNextToTheDefaults()
    {
        ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes("config_defaults.txt")));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
    }

    // With the volume field enabled and "99" typed into it, not yet finished.
    void StartTypingTheVolume()
    {
        ASSERT_NO_FATAL_FAILURE(StartNextToTheDefaults());
        ClickBox(form_->CheckBox3);
        TypeInto(form_->Edit6, QStringLiteral("99"));
        // Typing alone leaves the record at 25. Finishing the field brings 99 down to 30, so a 30
        // seen later proves that the field was finished.
        ASSERT_EQ(form_->ViewerSettings.AudioVolume, 25);
    }
};

struct KeyCase {
    Command command;
    // What the window holds after the key, beyond the finished volume field.
    WindowState after;
    // The value lines of config.txt after the key.
    std::string file;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.command.name;
}

// Differs from the default lines in two places: F is 1 because CheckBox3 was ticked, and H is 30
// from the finished field. A save that ran before the field was finished would write H=25.
const std::string kSavedLines = "[A=10]\r\n[B=1]\r\n[C=60]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n";

// Only Save may change the file. The other rows expect the default lines, so a stray write by
// Open, New or Quit fails the test.
const KeyCase kKeys[] = {
    { kCommands[0], { { "NewConfig", "0" }, { "Label6.text", "Loaded" } }, DefaultFixtureLines() },
    { kCommands[1], { { "NewConfig", "0" }, { "Label6.text", "Saved" } }, kSavedLines },
    { kCommands[2], { { "NewConfig", "1" }, { "ConfigPath", "config.txt" }, { "Label6.text", "Loaded" } },
        DefaultFixtureLines() },
    { kCommands[3], { { "NewConfig", "0" } }, DefaultFixtureLines() },
};

class KeyTest : public ShortcutsTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyTest, FinishesTheFieldThenDoesWhatItsButtonDoes)
{
    const KeyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTypingTheVolume());
    // The dialog of "Load Config.txt" comes up after the field was finished.
    std::string dialogSawVolume = "no dialog";
    if (c.command.key == kOpen)
        AnswerNextModal([&](QWidget* modal) {
            // Read while the dialog is still up: a check made after it closed could not tell
            // whether the field was finished before or after it opened.
            dialogSawVolume = std::to_string(form_->ViewerSettings.AudioVolume);
            if (qobject_cast<QFileDialog*>(modal))
                qobject_cast<QFileDialog*>(modal)->reject();
            else
                FailAndClose(modal, "came instead of the open-file dialog");
        });

    // The key goes to the field being edited, not to the button, as it would when the user is
    // still typing.
    Press(form_->Edit6, c.command.key);

    WindowState expected = c.after;
    expected.insert({ { "AudioVolume", "30" }, { "Edit6.text", "30" } });
    EXPECT_TRUE(StateHas(StateOf(*form_), expected));
    EXPECT_EQ(form_->isVisible(), c.command.key != kQuit);
    EXPECT_EQ(ReadWorkFile(QStringLiteral("config.txt")), ConfigWithValues(c.file));
    // As after a click, the button has the focus.
    EXPECT_EQ(form_->focusWidget(), form_.get()->*c.command.button);
    if (c.command.key == kOpen) {
        // The text "no dialog" would still be here if the key had opened nothing, so this also
        // proves that the dialog came.
        EXPECT_EQ(dialogSawVolume, "30");
    }
}

INSTANTIATE_TEST_SUITE_P(Window, KeyTest, ::testing::ValuesIn(kKeys),
    [](const auto& info) { return std::string(info.param.command.name); });

TEST_F(ShortcutsTest, AKeyDoesNothingWhileItsButtonIsDisabled)
{
    for (const Command& command : kCommands) {
        // A new window for each command, so a button disabled in one round is enabled again in the
        // next.
        ASSERT_NO_FATAL_FAILURE(StartTypingTheVolume());
        (form_.get()->*command.button)->setEnabled(false);
        // Taken after the button is disabled, so that any difference found later comes from the
        // key alone.
        const WindowState before = StateOf(*form_);

        Press(form_->Edit6, command.key);

        EXPECT_EQ(StateOf(*form_), before) << command.name;
        // Losing the focus would finish the field and turn 99 into 30, so the key must not move
        // it.
        EXPECT_TRUE(form_->Edit6->hasFocus()) << command.name;
        EXPECT_EQ(ReadWorkFile(QStringLiteral("config.txt")), FixtureBytes("config_defaults.txt"));
    }
}

TEST_F(ShortcutsTest, NoKeyWorksWhileADialogIsOpen)
{
    struct Dialog {
        const char* name;
        std::function<void(TForm1&)> open;
    };
    // The two kinds of modal window: one opened by a command, the other by a failure thrown inside
    // a handler.
    const Dialog dialogs[] = {
        { "the open-file dialog", [](TForm1& form) { QTest::mouseClick(form.Button1, Qt::LeftButton); } },
        { "the error report",
            [](TForm1& form) {
                RunHandler(&form, [] { throw CommandFailure(QStringLiteral("Unable to open file \"x\"")); });
            } },
    };
    for (const Dialog& dialog : dialogs) {
        ASSERT_NO_FATAL_FAILURE(StartNextToTheDefaults());
        const WindowState before = StateOf(*form_);
        bool answered = false;
        // Set up before the dialog is opened, because the answer has to run while the dialog is
        // still open.
        AnswerNextModal([&](QWidget* modal) {
            answered = true;
            // Every key, where the keyboard is and to the window beneath.
            for (const Command& command : kCommands) {
                // The focus widget can be null, in which case the key goes to the dialog itself.
                Press(QApplication::focusWidget() ? QApplication::focusWidget() : modal, command.key);
                Press(form_.get(), command.key);
            }
            // A key that closed this dialog or opened another on top of it would change the active
            // modal widget.
            EXPECT_EQ(QApplication::activeModalWidget(), modal) << dialog.name;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->done(QMessageBox::Ok);
            else if (auto* fileDialog = qobject_cast<QFileDialog*>(modal))
                fileDialog->reject();
        });

        dialog.open(*form_);

        EXPECT_TRUE(answered) << dialog.name;
        EXPECT_EQ(StateOf(*form_), before) << dialog.name;
        EXPECT_EQ(ReadWorkFile(QStringLiteral("config.txt")), FixtureBytes("config_defaults.txt"));
    }
}

TEST_F(ShortcutsTest, EachButtonsTooltipNamesItsKey)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The expected text is built from the same key the other tests press, for example "Ctrl+O" for
    // Open on Linux, so tooltip and shortcut cannot drift apart.
    for (const Command& command : kCommands)
        EXPECT_EQ((form_.get()->*command.button)->toolTip(),
            QKeySequence(command.key).toString(QKeySequence::NativeText))
            << command.name;
}

} // namespace
