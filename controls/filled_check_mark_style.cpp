#include "filled_check_mark_style.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// Half of `width`, square to the line from `a` to `b`, to the same hand of
// every line.
QPointF Sideways(QPointF a, QPointF b, qreal width)
{
    const QPointF along = b - a;
    const qreal length = std::sqrt(QPointF::dotProduct(along, along));
    if (length == 0)
        return {};
    return QPointF(-along.y(), along.x()) * (width / 2 / length);
}

// The same length along the line whose sideways offset is `side`.
QPointF Along(QPointF side)
{
    return { side.y(), -side.x() };
}

// Fusion's tick (its geometry as Qt 6 draws it) on the box in `option.rect`.
void DrawTick(const QStyleOptionButton& option, QPainter* painter)
{
    const QRect box = option.rect.adjusted(0, 0, -1, -1);
    if (box.isEmpty())
        return;
    const qreal dpi = QCoreApplication::testAttribute(Qt::AA_Use96Dpi) ? 96 : option.fontMetrics.fontDpi();
    const qreal scale = dpi / 96;
    const qreal size = box.height();
    const qreal padding = 1 + box.width() * 0.13;
    const qreal penWidth = std::min(std::max(1.5 * scale, 0.13 * size), 0.20 * size);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5 - 0.8 * scale, 0.5 + 0.5 * scale);
    const QPointF origin = box.topLeft();
    painter->fillPath(TickOutline(origin + QPointF(padding + size * 0.11, size * 0.47),
                          origin + QPointF(size * 0.5, size - padding), origin + QPointF(size - padding, padding),
                          penWidth),
        option.palette.text().color().darker(120));
    painter->restore();
}

} // namespace

QPainterPath TickOutline(QPointF from, QPointF corner, QPointF to, qreal width)
{
    const QPointF side1 = Sideways(from, corner, width);
    const QPointF side2 = Sideways(corner, to, width);
    // Square caps: half the width beyond each end.
    const QPointF start = from - Along(side1);
    const QPointF end = to + Along(side2);
    // On the side the line turns to, the two edges cross: that side runs
    // through the corner itself. The other side is cut straight across.
    const bool turnsToSide = QPointF::dotProduct(to - corner, side1) > 0;

    // One outline, as the stroker draws it: pieces laid over each other
    // would have their coverage added up along shared edges, and drawn
    // darker there.
    QPolygonF outline { from - side1, corner - side1 };
    if (!turnsToSide)
        outline << corner;
    outline << corner - side2 << to - side2 << end - side2 << end + side2 << to + side2 << corner + side2;
    if (turnsToSide)
        outline << corner;
    outline << corner + side1 << from + side1 << start + side1 << start - side1;

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

FilledCheckMarkStyle::FilledCheckMarkStyle(QStyle* fusion)
    : QProxyStyle(fusion)
{
}

void FilledCheckMarkStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != PE_IndicatorCheckBox || !box || !(box->state & State_On) || (box->state & State_NoChange)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion draws the box as it does for an empty one, then the tick on it.
    QStyleOptionButton empty = *box;
    empty.state = (empty.state & ~State_On) | State_Off;
    QProxyStyle::drawPrimitive(element, &empty, painter, widget);
    DrawTick(*box, painter);
}

void FillFusionCheckMarks()
{
    QStyle* style = QApplication::style();
    if (style && style->name() == QLatin1String("fusion"))
        QApplication::setStyle(new FilledCheckMarkStyle(style));
}
