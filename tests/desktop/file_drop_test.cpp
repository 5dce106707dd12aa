// Dropping a file on the window: one local file is loaded as if chosen in
// the open-file dialog, wherever on the window it is dropped; anything else
// is refused while it is dragged and never applied.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>

#include "edit_field.h"
#include "passive_label.h"
#include "window_fixture.h"

namespace {

const Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// What the window did with a drag.
struct DragOutcome {
    bool enterAccepted = false;
    bool moveAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Sends what the platform sends while the user drags `data` over the
// window at `at` (in the window's coordinates) and lets go: the window's
// own event handling finds the control there and the one that takes the
// drop. The drop is sent even after a refusal, as a careless platform might.
DragOutcome DragAndDrop(
    TForm1& form, QPoint at, const QMimeData& data, Qt::DropActions actions = kFileManagerActions)
{
    QWindow* window = form.windowHandle();
    DragOutcome outcome;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at + QPoint(1, 1), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    outcome.moveAccepted = move.isAccepted();
    QDropEvent drop(at + QPoint(1, 1), actions, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    if (drop.isAccepted())
        outcome.dropAction = drop.dropAction();
    // Whatever the drop starts runs once the event loop has it.
    QCoreApplication::processEvents();
    return outcome;
}

// The middle of a control, in the window's coordinates.
QPoint Over(const QWidget* control)
{
    return control->geometry().center();
}

std::unique_ptr<QMimeData> Files(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

class FileDropTest : public WindowTest {
protected:
    // The file on the card, in a folder of its own.
    QString PutCardFile(const std::string& valueLines = FixedIntervalCardLines())
    {
        EXPECT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("card")));
        PutConfig(ConfigWithValues(valueLines), QStringLiteral("card/viewer.txt"));
        return WorkPath(QStringLiteral("card/viewer.txt"));
    }
};

TEST_F(FileDropTest, OneFileDroppedAnywhereIsLoadedAsIfChosenInTheDialog)
{
    const QString card = PutCardFile();
    // The window's own background, a field (which takes no text drops of
    // its own), a picture, a label and a button.
    const std::function<QPoint(TForm1&)> places[] = {
        [](TForm1&) { return QPoint(560, 120); },
        [](TForm1& form) { return Over(form.Edit2); },
        [](TForm1& form) { return Over(form.Image1); },
        [](TForm1& form) { return Over(form.Label6); },
        [](TForm1& form) { return Over(form.Button2); },
    };
    for (const auto& place : places) {
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        const QPoint at = place(*form_);
        const QWidget* control = form_->childAt(at);
        const std::string where = control ? control->objectName().toStdString() : "the window";

        const DragOutcome outcome = DragAndDrop(*form_, at, *Files({ card }));

        EXPECT_TRUE(outcome.enterAccepted) << where;
        EXPECT_TRUE(outcome.moveAccepted) << where;
        // Never a move: the file stays where it is.
        EXPECT_EQ(outcome.dropAction, Qt::CopyAction) << where;
        // The path as the dialog gives it, in the system's own form.
        const std::string path = QDir::toNativeSeparators(card).toStdString();
        EXPECT_TRUE(StateHas(StateOf(*form_),
            { { "ConfigPath", path }, { "Edit1.text", path }, { "Label6.text", "Loaded" },
                { "AmountOfSlides", "15" }, { "DrumSize", "21" }, { "FixedInterval", "20" },
                { "AudioVolume", "12" }, { "RadioButton2.ticked", "1" } }))
            << where;
    }
}

TEST_F(FileDropTest, AConfigInTheWorkingDirectoryStillWins)
{
    const QString card = PutCardFile();
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=7]\r\n[H=3]\r\n")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    form_->Edit2->setText(QStringLiteral("9"));

    DragAndDrop(*form_, Over(form_->Image2), *Files({ card }));

    EXPECT_TRUE(StateHas(StateOf(*form_),
        { { "ConfigPath", "config.txt" }, { "Edit1.text", "config.txt" }, { "AmountOfSlides", "7" },
            { "Edit2.text", "7" }, { "AudioVolume", "3" } }));
}

TEST_F(FileDropTest, TheFieldBeingEditedIsFinishedBeforeTheFileIsApplied)
{
    // The file turns the fixed interval off, which disables its field: had
    // the field kept the focus, disabling it would finish it once more on
    // the file's "0" and put the interval back to 5.
    const QString card = PutCardFile(DefaultFixtureLines());
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_TRUE(form_->CheckBox4->isChecked());
    TypeInto(form_->Edit5, QStringLiteral("40"));

    DragAndDrop(*form_, Over(form_->Image1), *Files({ card }));

    EXPECT_TRUE(StateHas(StateOf(*form_),
        { { "FixedInterval", "0" }, { "Edit5.text", "0" }, { "Edit5.enabled", "0" },
            { "CheckBox4.ticked", "0" }, { "LampOffDelay", "60" }, { "Label6.text", "Loaded" } }));
    EXPECT_EQ(form_->focusWidget(), form_->Button1);
}

struct RefusedCase {
    const char* name;
    std::function<std::unique_ptr<QMimeData>(const QString& card, const QString& folder)> data;
    Qt::DropActions actions;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusedCase kRefused[] = {
    { "TwoFiles",
        [](const QString& card, const QString&) {
            return Files({ card, card + QStringLiteral("2") });
        },
        kFileManagerActions },
    { "AFolder", [](const QString&, const QString& folder) { return Files({ folder }); },
        kFileManagerActions },
    { "ARemoteAddress",
        [](const QString&, const QString&) {
            auto data = std::make_unique<QMimeData>();
            data->setUrls({ QUrl(QStringLiteral("https://example.com/card/config.txt")) });
            return data;
        },
        kFileManagerActions },
    { "TextNamingAFile",
        [](const QString& card, const QString&) {
            auto data = std::make_unique<QMimeData>();
            data->setText(card);
            return data;
        },
        kFileManagerActions },
    { "AFileThatIsGone",
        [](const QString& card, const QString&) { return Files({ card + QStringLiteral(".gone") }); },
        kFileManagerActions },
    // A move would have the dragging program delete the file.
    { "AFileOfferedOnlyToMove", [](const QString& card, const QString&) { return Files({ card }); },
        Qt::MoveAction },
};

class RefusedDropTest : public FileDropTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedDropTest, IsRefusedWhileDraggedAndNeverApplied)
{
    const QString card = PutCardFile();
    PutConfig(ConfigWithValues(FixedIntervalCardLines()), QStringLiteral("card/viewer.txt2"));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    const WindowState before = StateOf(*form_);
    const auto data = GetParam().data(card, WorkPath(QStringLiteral("card")));

    for (const QPoint at : { QPoint(560, 120), Over(form_->Edit2) }) {
        const DragOutcome outcome = DragAndDrop(*form_, at, *data, GetParam().actions);
        EXPECT_FALSE(outcome.enterAccepted);
        EXPECT_FALSE(outcome.moveAccepted);
        EXPECT_EQ(outcome.dropAction, Qt::IgnoreAction);
    }
    EXPECT_EQ(StateOf(*form_), before);
}

INSTANTIATE_TEST_SUITE_P(Window, RefusedDropTest, ::testing::ValuesIn(kRefused),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDropTest, NothingIsTakenWhileADialogIsOpen)
{
    const QString card = PutCardFile();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    const WindowState before = StateOf(*form_);
    DragOutcome outcome;
    AnswerNextModal([&](QWidget* modal) {
        outcome = DragAndDrop(*form_, Over(form_->Image1), *Files({ card }));
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            dialog->reject();
        else
            FailAndClose(modal, "came instead of the open-file dialog");
    });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);

    EXPECT_FALSE(outcome.enterAccepted);
    EXPECT_EQ(outcome.dropAction, Qt::IgnoreAction);
    EXPECT_EQ(StateOf(*form_), before);
}

} // namespace
