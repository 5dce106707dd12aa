#pragma once

#include "passive_label.h"

// A label that can say its text is a warning: the style's warning icon then
// stands beside the text, which itself stays exactly as set (screen readers
// read it as the label's name). The text wraps within the label's width.
class WarningLabel : public PassiveLabel {
    Q_OBJECT

public:
    explicit WarningLabel(QWidget* parent);

    void SetWarning(bool warning);
    bool IsWarning() const { return warning_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool warning_ = false;
};
