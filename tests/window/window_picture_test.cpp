// Saves a picture of the window as a build artefact, so its look can be
// reviewed, and checks the window's frame.
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "window_fixture.h"

namespace {

TEST_F(WindowTest, WindowHasItsCaptionSizeAndFocusAndSavesItsPicture)
{
    StartWindow();
    EXPECT_EQ(form_->objectName(), "Form1");
    EXPECT_EQ(form_->windowTitle(), "3D slide rotary viewer configuration 1.0");
    EXPECT_EQ(form_->size(), QSize(738, 281));
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1);

    const QPixmap picture = form_->grab();
    EXPECT_TRUE(picture.save(QStringLiteral(WINDOW_PICTURE)));
}

} // namespace
