#pragma once

#include <QRadioButton>

// A radio button whose siblings of the same kind form one group, with the
// order of events the window's handlers are written for:
// - SetTicked(true), by code or by a click, first unticks the sibling that is
//   ticked (its toggled signal runs first), then ticks this one;
// - SetTicked(false) unticks this one and ticks nothing, which Qt's
//   auto-exclusive buttons refuse to do;
// - a click on a ticked button does nothing.
// toggled is emitted at once, and only when the state really changes.
class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    RadioButton(const QString& text, QWidget* parent);

    void SetTicked(bool ticked);

protected:
    void nextCheckState() override;
};
