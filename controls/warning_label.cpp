#include "warning_label.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include "picture.h"

namespace {

// The icon's size and the room it takes left of the text.
constexpr int kIconSize = 16;
constexpr int kIconRoom = kIconSize + 4;

} // namespace

WarningLabel::WarningLabel(QWidget* parent)
    : PassiveLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WarningLabel::SetWarning(bool warning)
{
    if (warning == warning_)
        return;
    warning_ = warning;
    // The icon stands left of the text, in a margin of its own (an indent
    // would move top-aligned text down as well).
    setContentsMargins(warning ? kIconRoom : 0, 0, 0, 0);
    update();
}

void WarningLabel::setVisible(bool visible)
{
    PassiveLabel::setVisible(visible);
    // Qt asks for the picture of a label shown in a window on screen by a
    // posted event. Shown just before the window's first picture (the card
    // check's answer at start), the label is drawn with the window, but that
    // event can wait for the next one from the display, and then has the
    // label drawn a second time on its own. Handled at once, it only marks
    // the label's part of the window, which the window's next picture draws.
    if (visible)
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
}

void WarningLabel::paintEvent(QPaintEvent* event)
{
    PassiveLabel::paintEvent(event);
    if (!warning_)
        return;
    if (sign_.isNull())
        sign_ = LoadPicture(QStringLiteral("warning"), devicePixelRatioF());
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawPixmap(QRect(0, 0, kIconSize, kIconSize), sign_);
}

void WarningLabel::Announce()
{
    if (!isVisible())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
