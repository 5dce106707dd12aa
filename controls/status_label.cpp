#include "status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Screen readers read out a notification when it shows (Orca does so for
// AT-SPI's "showing" state; a label's text change they read only while it has
// the focus, which a status never has). Qt 6.4 passes neither an alert event
// nor live-region attributes on to AT-SPI, so the status is a notification.
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(StatusLabel* status)
        : QAccessibleWidget(status, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* status = static_cast<const StatusLabel*>(widget());
        if (t == QAccessible::Name && status->accessibleName().isEmpty())
            return status->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* StatusFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(StatusLabel::staticMetaObject.className()))
        return new StatusAccessible(static_cast<StatusLabel*>(object));
    return nullptr;
}

} // namespace

StatusLabel::StatusLabel(const QString& text, QWidget* parent)
    : PassiveLabel(parent)
{
    static const bool installed = (QAccessible::installFactory(StatusFactory), true);
    (void)installed;
    // Set here, not by QLabel's constructor, so that the first accessible
    // interface asked for (by the text's change event) is this class's.
    setText(text);
}

void StatusLabel::Announce()
{
    // Before the window first shows, showing it announces every control.
    if (!isVisible())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#if defined(Q_OS_WIN)
    // UI Automation: Qt raises a value change that carries a text as a
    // notification, which Narrator and NVDA read out.
    QAccessibleValueChangeEvent said(this, text());
    QAccessible::updateAccessibility(&said);
#endif
}
