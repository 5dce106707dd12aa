#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QProxyStyle>

// The Fusion style with its check boxes' tick filled as an outline instead of
// stroked with a wide pen: the same pixels, without Qt's path stroker, whose
// joins and lengths bring the math library's trigonometry in (a fifth of a
// MiB resident, for the window's first picture). Every other style, and
// everything else Fusion draws, is left as it is.
class FilledCheckMarkStyle : public QProxyStyle {
public:
    // Takes `fusion` over, as a proxy style does.
    explicit FilledCheckMarkStyle(QStyle* fusion);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

// The area a pen of `width`, with square caps and bevelled joins, covers along
// the lines from `from` through `corner` to `to`: the one outline Qt's stroker
// gives for such a pen, to be filled by winding.
QPainterPath TickOutline(QPointF from, QPointF corner, QPointF to, qreal width);

// Puts FilledCheckMarkStyle over the application's style when that is Fusion.
void FillFusionCheckMarks();
