// Saves a picture of the window as a build artefact, so its look can be
// reviewed, and checks the window's frame. CTest runs it once more at
// twice the scale, as on a high-resolution screen.
#include <QApplication>
#include <QPixmap>
#include <QPushButton>

#include "passive_label.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, WindowHasItsCaptionSizeAndFocusAndSavesItsPicture)
{
    StartWindow();
    EXPECT_EQ(form_->objectName(), "Form1");
    EXPECT_EQ(form_->windowTitle(), "3D slide rotary viewer configuration 1.0");
    EXPECT_EQ(form_->size(), QSize(738, 281));
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1);

    // Each picture is drawn for the screen's pixel ratio, not scaled up.
    const qreal scale = form_->devicePixelRatioF();
    const QPixmap tick = form_->Image4->pixmap();
    EXPECT_EQ(tick.devicePixelRatio(), scale);
    EXPECT_EQ(tick.size(), QSize(25, 25) * scale);

    const QPixmap picture = form_->grab();
    EXPECT_EQ(picture.size(), QSize(738, 281) * scale);
    const QString name
        = scale == 1 ? QStringLiteral("window.png") : QStringLiteral("window@%1x.png").arg(scale);
    EXPECT_TRUE(picture.save(QStringLiteral(PICTURE_DIR "/") + name));
}

} // namespace
