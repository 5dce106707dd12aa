#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

#include <fstream>
#include <iterator>

bool WindowTest::ChangeToWorkDir()
{
    return workDir_.isValid() && QDir::setCurrent(workDir_.path());
}

void WindowTest::TearDown()
{
    form_.reset();
    QDir::setCurrent(previousDir_);
}

void WindowTest::PutConfig(const std::string& bytes, const QString& name)
{
    QFile file(WorkPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

void WindowTest::StartWindow()
{
    ASSERT_TRUE(changedDir_);
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

std::string WindowTest::ReadWorkFile(const QString& name) const
{
    QFile file(WorkPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

std::string ConfigWithValues(const std::string& valueLines)
{
    return "Configuration of 3D rotary viewer of Vandrel.\r\n\r\n"
           "-----------------Change settings below this line. Warning! only change the value, not the "
           "character----------------\r\n"
        + valueLines;
}

std::string FixtureBytes(const std::string& name)
{
    std::ifstream file(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void ClickBox(QAbstractButton* box)
{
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
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}
