#include "window_fixture.h"

#include <QFile>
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
           "character----------------\r\n" +
           valueLines;
}

std::string FixtureBytes(const std::string& name)
{
    std::ifstream file(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}
