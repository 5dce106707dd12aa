// The check boxes' tick filled as an outline looks as Fusion's stroked one:
// the same pixels at every size and pixel ratio, and whatever else Fusion
// draws is left exactly as it was.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "filled_check_mark_style.h"

namespace {

// `element` (a check box's indicator unless said) of `size` pixels, drawn by
// `style` in `state` on a window-coloured ground at the given pixel ratio.
QImage Indicator(const QStyle& style, int size, qreal ratio, QStyle::State state,
    QStyle::PrimitiveElement element = QStyle::PE_IndicatorCheckBox)
{
    // The picture is four pixels larger than the indicator and the indicator starts at 2, so a
    // stroke that spills over its edge is compared as well. The size is in device pixels: a
    // 13-pixel box at ratio 1.5 gives 17 * 1.5 = 25.5, which QSize rounds to 26.
    QImage image(QSize(size + 4, size + 4) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the option's rectangle stays in logical pixels and
    // the painter scales it.
    image.setDevicePixelRatio(ratio);
    QStyleOptionButton option;
    option.rect = QRect(2, 2, size, size);
    option.state = state;
    // The palette comes from the style under test and not from the application, so the result does
    // not depend on the desktop's colours.
    option.palette = style.standardPalette();
    image.fill(option.palette.window().color());
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

// The largest difference in any colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    // The loops run over the size of `a`, so `b` must be at least as large. The tests here make
    // both pictures with the same helper, size and ratio.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

// `path` filled in black on white, antialiased, at the given pixel ratio.
QImage Filled(const QPainterPath& path, qreal ratio)
{
    // The outlines tested below reach at most about 22.4 with their caps, so a 24-pixel square
    // holds them whole and no difference is lost by clipping.
    QImage image(QSize(24, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return image;
}

TEST(TickOutlineTest, CoversWhatQtsStrokerCovers)
{
    struct Case {
        const char* name;
        QPointF from, corner, to;
        qreal width;
    };
    // The second and fourth lines turn the opposite way from the first and third. That puts the
    // cut-off corner on the other side of the line, so an outline that handles one direction of
    // turn alone fails here.
    for (const Case& line : {
             Case { "Fusion's tick", { 4.12, 6.11 }, { 6.5, 10.31 }, { 10.31, 2.69 }, 1.69 },
             Case { "turning the other way", { 10.31, 6.11 }, { 6.5, 10.31 }, { 4.12, 2.69 }, 1.69 },
             Case { "a sharp turn", { 3.2, 3.5 }, { 12.7, 18.1 }, { 19.4, 2.2 }, 3.0 },
             Case { "a wide turn, upwards", { 2.5, 15.0 }, { 11.3, 9.6 }, { 21.0, 8.2 }, 2.4 },
         }) {
        SCOPED_TRACE(line.name);
        QPainterPath path(line.from);
        path.lineTo(line.corner);
        path.lineTo(line.to);
        QPainterPathStroker stroker;
        stroker.setWidth(line.width);
        // A square cap reaches half the width past each end, 0.845 for the width of 1.69, and a
        // bevel join cuts the outer corner flat. TickOutline has to reproduce both, since a
        // difference of 0 is demanded.
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::BevelJoin);
        // At 1.5 the edges fall on other fractions of a pixel than at 1.0, so a small error in the
        // outline that antialiasing hides at one ratio can show at the other.
        for (const qreal ratio : { 1.0, 1.5 })
            EXPECT_EQ(LargestDifference(Filled(TickOutline(line.from, line.corner, line.to, line.width), ratio),
                          Filled(stroker.createStroke(path), ratio)),
                0);
    }
}

class FilledCheckMarkStyleTest : public testing::Test {
protected:
    // The reference and the style under test each get their own Fusion object: the pointer deletes
    // the first, so the wrapper must not be built on it.
    std::unique_ptr<QStyle> fusion_ { QStyleFactory::create(QStringLiteral("fusion")) };
    FilledCheckMarkStyle filled_ { QStyleFactory::create(QStringLiteral("fusion")) };
};

TEST_F(FilledCheckMarkStyleTest, TicksAsFusionDoesAtEverySizeAndRatio)
{
    const QStyle::State ticked = QStyle::State_Enabled | QStyle::State_On;
    for (const int size : { 9, 13, 14, 16, 20, 28, 40 }) {
        for (const qreal ratio : { 1.0, 1.25, 1.5, 2.0 }) {
            // Ticked, ticked while pressed, and ticked but disabled: the last has State_On without
            // State_Enabled.
            for (const QStyle::State state : { ticked, ticked | QStyle::State_Sunken, QStyle::State(QStyle::State_On) }) {
                SCOPED_TRACE(std::to_string(size) + " px at " + std::to_string(ratio) + ", state "
                    + std::to_string(int(state)));
                const QImage stroked = Indicator(*fusion_, size, ratio, state);
                const QImage filled = Indicator(filled_, size, ratio, state);
                EXPECT_EQ(LargestDifference(stroked, filled), 0);
                // And a tick there is: the box's middle is darker than when empty.
                const QImage empty = Indicator(*fusion_, size, ratio, state & ~QStyle::State_On);
                // Without this check the comparison above would also pass if both styles drew no
                // tick at all. One colour channel has to differ by more than 64 of 255 somewhere.
                EXPECT_GT(LargestDifference(filled, empty), 64);
            }
        }
    }
}

TEST_F(FilledCheckMarkStyleTest, DrawsEverythingElseAsFusionDoes)
{
    // These are the neighbours of the ticked box: the same element in its two other states, and
    // another element in the ticked state. A style that looked at the element alone, or at the
    // state alone, would change one of them.
    struct Case {
        const char* name;
        QStyle::PrimitiveElement element;
        QStyle::State state;
    };
    for (const Case& drawn : {
             Case { "empty box", QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_Off },
             Case { "partly ticked box", QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_NoChange },
             Case { "ticked radio button", QStyle::PE_IndicatorRadioButton, QStyle::State_Enabled | QStyle::State_On },
         }) {
        SCOPED_TRACE(drawn.name);
        // QImage's own comparison is enough here, because the expected difference is none and its
        // size is of no interest.
        EXPECT_EQ(Indicator(*fusion_, 16, 1, drawn.state, drawn.element),
            Indicator(filled_, 16, 1, drawn.state, drawn.element));
    }
}

TEST(FillFusionCheckMarksTest, TakesOverFusionAlone)
{
    // The style is remembered by name, because setStyle deletes the style it replaces and a
    // pointer kept here would dangle.
    const QString styleBefore = QApplication::style()->name();
    const auto takesOver = [](const char* name) {
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(name)));
        const QStyle* style = QApplication::style();
        FillFusionCheckMarks();
        // Both halves are needed for a takeover: the application's style is another object than
        // before the call, and it is of the filling kind. For "windows" the first half is already
        // false when the style is left alone.
        return QApplication::style() != style
            && dynamic_cast<const FilledCheckMarkStyle*>(QApplication::style()) != nullptr;
    };
    const bool tookWindows = takesOver("windows");
    const bool tookFusion = takesOver("fusion");
    // The style belongs to the whole application, so it is put back before the results are judged
    // and later tests start from the one they expect.
    QApplication::setStyle(QStyleFactory::create(styleBefore));
    EXPECT_FALSE(tookWindows) << "the Windows style";
    EXPECT_TRUE(tookFusion) << "Fusion";
}

} // namespace
