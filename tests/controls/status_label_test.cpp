// The status as a screen reader meets it: a notification named by the
// status text, which follows every load and save. (That each load and save
// is announced is seen from outside, over AT-SPI: tests/e2e.)
#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

namespace {

using StatusLabelTest = WindowTest;

QString StatusName(TForm1& form)
{
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(form.Label6);
    return status ? status->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

TEST_F(StatusLabelTest, TheStatusIsANotificationNamedByItsText)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(form_->Label6);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->role(), QAccessible::Notification);
    EXPECT_EQ(StatusName(*form_), "Not loaded");

    QTest::mouseClick(form_->Button2, Qt::LeftButton); // no file to save to
    EXPECT_EQ(StatusName(*form_), "Not saved");
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    EXPECT_EQ(StatusName(*form_), "Saved");
    EXPECT_EQ(form_->Label6->text(), "Saved");
}

TEST_F(StatusLabelTest, ALoadedFileShowsInTheStatusAtStartUp)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=12]\r\n")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    EXPECT_EQ(StatusName(*form_), "Loaded");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Label6)->role(), QAccessible::Notification);
}

} // namespace
