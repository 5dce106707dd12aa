// Saves a picture of the window as a build artefact, so its look can be
// reviewed, and checks the window's frame. CTest runs it once more at
// twice the scale, as on a high-resolution screen.
#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>

#include "filled_check_mark_style.h"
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

// The program fills Fusion's check marks instead of stroking them: the whole
// window, every box ticked (CheckBox5 is from the start), must look exactly
// as under Fusion itself.
TEST_F(WindowTest, LooksTheSameWithItsCheckMarksFilled)
{
    const QString styleBefore = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    StartWindow();
    for (QCheckBox* box : { form_->CheckBox1, form_->CheckBox2, form_->CheckBox3, form_->CheckBox4 })
        box->setChecked(true);
    const QImage stroked = form_->grab().toImage();

    FillFusionCheckMarks();
    const bool filled = dynamic_cast<FilledCheckMarkStyle*>(QApplication::style()) != nullptr;
    const QImage drawn = form_->grab().toImage();
    QApplication::setStyle(QStyleFactory::create(styleBefore));

    EXPECT_TRUE(filled);
    EXPECT_TRUE(drawn == stroked);
}

} // namespace
