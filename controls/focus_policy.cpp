#include "focus_policy.h"

#include <QAbstractButton>
#include <QEvent>

#include "radio_button.h"

namespace {

void AllowClickFocus(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::FocusPolicy(button->focusPolicy() | Qt::ClickFocus));
}

// Keeps Tab on the ticked radio button of the window, or on the first one
// while none is ticked. Qt moves the Tab stop itself to whichever button
// last had the focus, ticked or not, so the stop is set again whenever a
// button changes state or the focus leaves one.
class RadioTabStop : public QObject {
public:
    explicit RadioTabStop(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        for (RadioButton* radio : Radios()) {
            connect(radio, &QAbstractButton::toggled, this, &RadioTabStop::Update);
            radio->installEventFilter(this);
        }
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            Update();
        return QObject::eventFilter(watched, event);
    }

private:
    // Looked up each time: a button being destroyed is no longer found.
    QList<RadioButton*> Radios() const
    {
        return window_->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly);
    }

    void Update()
    {
        const QList<RadioButton*> radios = Radios();
        RadioButton* stop = radios.isEmpty() ? nullptr : radios.constFirst();
        for (RadioButton* radio : radios)
            if (radio->isChecked())
                stop = radio;
        for (RadioButton* radio : radios) {
            const Qt::FocusPolicy policy = radio->focusPolicy();
            radio->setFocusPolicy(
                Qt::FocusPolicy(radio == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
        }
    }

    QWidget* window_;
};

} // namespace

void ApplyFocusPolicy(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        AllowClickFocus(button);
    new RadioTabStop(window);
}
