/*
 * Runs the real window in a temporary directory of its own and drives it with simulated mouse and
 * key events. StartWindow creates the form. TakeSteps then performs each step, lets the event loop
 * run in WaitForCardCheck until the card check has ended, and compares a StateOf snapshot with the
 * expected entries through StateHas. Modal windows run an event loop of their own inside the
 * action that opens them, so they are handled from timers: AnswerNextModal must be called before
 * that action, and ModalWatchdog closes what stays open.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Runs as the initializer of changedDir_, so workDir_ and previousDir_ must stay declared before
// that member: previousDir_ has to record the directory before this call changes it.
bool WindowTest::ChangeToWorkDir()
{
    return workDir_.isValid() && QDir::setCurrent(workDir_.path());
}

void WindowTest::TearDown()
{
    // The window goes first, while the directory it was started in is still current. The directory
    // is left before workDir_'s destructor removes it, since Windows does not remove a process's
    // current directory.
    form_.reset();
    QDir::setCurrent(previousDir_);
}

void WindowTest::PutConfig(const std::string& bytes, const QString& name)
{
    QFile file(WorkPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
    // A short write fails too. A failed ASSERT only returns from this function, so a caller that
    // must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

void WindowTest::StartWindow()
{
    ASSERT_TRUE(changedDir_);
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    WaitForCardCheck(*form_);
}

void WindowTest::ExpectPassesInChild(const std::function<void()>& body)
{
    // The "threadsafe" style starts the test program afresh for the child instead of only forking,
    // which matters once Qt has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            form_.reset();
            RemoveWorkDir();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

void WindowTest::RemoveWorkDir()
{
    QDir::setCurrent(previousDir_);
    workDir_.remove();
}

std::string FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    // Opened without QIODevice::Text, so line endings are compared as they are on disk.
    return file.readAll().toStdString();
}

void FailAndClose(QWidget* modal, const std::string& why)
{
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "a " << modal->metaObject()->className() << " titled \""
                  << modal->windowTitle().toStdString() << "\" " << why
                  << (box ? ", saying \"" + box->text().toStdString() + "\"" : std::string());
    // QMessageBox is itself a QDialog, so it has to be tested first, or a message would be
    // rejected instead of ended with OK's code.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->done(QMessageBox::Ok);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void ClickBox(QAbstractButton* box)
{
    // Aims 8 pixels from the left edge, at half the height: (8, 10) in a box 20 high. The centre
    // of a wide box can lie beyond its label, where a click does not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void TypeInto(QLineEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
}

void TypeAndEnter(QLineEdit* field, const QString& text)
{
    TypeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void AnswerNextModal(std::function<void(QWidget* modal)> answer)
{
    // Polls, since the modal window is created inside the handler that the
    // caller's next action runs.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering, as the answer may run an event loop in which another tick
            // would call it again. The timer owns this running lambda, so it is deleted later, not
            // here.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

namespace {

std::string Flag(bool set)
{
    return set ? "1" : "0";
}

} // namespace

WindowState StateOf(const TForm1& form)
{
    const ViewerSettings& record = form.ViewerSettings;
    WindowState state = {
        { "AmountOfSlides", std::to_string(record.AmountOfSlides) },
        { "FadeInOut", std::to_string(record.FadeInOut) },
        { "LampOffDelay", std::to_string(record.LampOffDelay) },
        { "ReturnToFirst", std::to_string(record.ReturnToFirst) },
        { "FixedInterval", std::to_string(record.FixedInterval) },
        { "Mp3Enabled", std::to_string(record.Mp3Enabled) },
        { "AudioVolume", std::to_string(record.AudioVolume) },
        { "DrumSize", std::to_string(record.DrumSize) },
        { "ConfigPath", record.ConfigPath },
        { "NewConfig", Flag(record.NewConfig) },
        { "Loading", Flag(record.Loading) },
    };
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = control->objectName().toStdString();
        // Unnamed widgets would all share the keys ".enabled" and ".visible" and overwrite each
        // other.
        if (name.empty())
            continue;
        state[name + ".enabled"] = Flag(control->isEnabled());
        state[name + ".visible"] = Flag(control->isVisible());
        if (const auto* field = qobject_cast<const QLineEdit*>(control))
            state[name + ".text"] = field->text().toStdString();
        // A label that shows a picture gets no ".text" entry, so expecting one is reported as
        // missing.
        if (const auto* label = qobject_cast<const QLabel*>(control); label && label->pixmap().isNull())
            state[name + ".text"] = label->text().toStdString();
        if (const auto* box = qobject_cast<const QAbstractButton*>(control); box && box->isCheckable())
            state[name + ".ticked"] = Flag(box->isChecked());
    }
    return state;
}

::testing::AssertionResult StateHas(const WindowState& actual, const WindowState& expected)
{
    std::string mismatches;
    // Only the expected entries are looked up, so a test names just what it cares about, and an
    // empty map passes. Differences are gathered rather than stopping at the first: 20 where 12
    // was expected adds AudioVolume: "20", expected "12".
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            mismatches += "\n  " + name + ": missing, expected \"" + value + "\"";
        else if (found->second != value)
            mismatches += "\n  " + name + ": \"" + found->second + "\", expected \"" + value + "\"";
    }
    if (mismatches.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window differs in" << mismatches;
}

void TakeSteps(TForm1& form, const std::vector<UserStep>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const UserStep& step = steps[i];
        const std::string which = "step " + std::to_string(i + 1);
        if (!step.control) {
            WaitForCardCheck(form);
            ASSERT_TRUE(StateHas(StateOf(form), step.after)) << "before " << which;
            continue;
        }
        QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(step.control));
        auto* field = qobject_cast<QLineEdit*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        // A name that matches no control leaves both casts null and fails here, before anything is
        // dereferenced. A disabled control would ignore the input, so it is refused as well.
        ASSERT_TRUE(step.typed ? field && field->isEnabled() : button && button->isEnabled())
            << which << ": " << step.control << " cannot take it";
        if (step.typed)
            TypeAndEnter(field, QString::fromUtf8(step.typed));
        else if (button->isCheckable())
            ClickBox(button);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        WaitForCardCheck(form);
        EXPECT_TRUE(StateHas(StateOf(form), step.after)) << "after " << which << ": " << step.control;
    }
}

void WaitForCardCheck(const TForm1& form)
{
    QElapsedTimer waited;
    waited.start();
    // The time limit turns a check that never ends into a failure instead of a hang.
    while (form.CardCheckPending() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_FALSE(form.CardCheckPending()) << "the card check gave no result within 30 s";
}

ModalWatchdog::ModalWatchdog()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // Counts ticks in a row with the same modal window, starting from 0 when it is first seen,
        // so 50 means about 5 seconds at 100 ms a tick. No modal window resets the count, so
        // `modal` is not null past the test below. seen_ is only compared, as its window may be
        // gone by now.
        ticks_ = modal && modal == seen_ ? ticks_ + 1 : 0;
        seen_ = modal;
        if (ticks_ < 50)
            return;
        FailAndClose(modal, "was left open");
    });
    timer_.start(100);
}
