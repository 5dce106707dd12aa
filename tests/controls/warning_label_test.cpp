// The warning label: the program's own sign beside the text, exactly when it
// warns, and a text that stays as set.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "warning_label.h"

namespace {

// The label drawn on a white ground.
QImage Drawn(WarningLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

// Whether the sign's amber shows where the sign stands.
bool ShowsTheSign(const QImage& image)
{
    const QColor middle = image.pixelColor(8, 10);
    return middle.red() > 200 && middle.green() > 120 && middle.blue() < 90;
}

TEST(WarningLabelTest, ShowsTheSignExactlyWhenItWarns)
{
    QWidget window;
    WarningLabel label(&window);
    label.setGeometry(0, 0, 256, 58);
    label.setText(QStringLiteral("MP3 tracks: 10 of 12 found, none for slides 5, 7"));
    window.show();

    EXPECT_FALSE(ShowsTheSign(Drawn(label)));
    label.SetWarning(true);
    EXPECT_TRUE(ShowsTheSign(Drawn(label)));
    EXPECT_TRUE(label.IsWarning());
    EXPECT_EQ(label.text(), QStringLiteral("MP3 tracks: 10 of 12 found, none for slides 5, 7"));
    label.SetWarning(false);
    EXPECT_FALSE(ShowsTheSign(Drawn(label)));
}

} // namespace
